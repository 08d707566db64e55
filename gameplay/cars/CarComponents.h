#pragma once

// Names the project's physics layers and makes the car kinds placeable in templates.
void RegisterCarComponents();
