#pragma once

// Makes the car kinds and the follow camera placeable in templates.
void RegisterCarComponents();
