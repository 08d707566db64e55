#pragma once

// Makes the car kinds placeable in templates.
void RegisterCarComponents();
