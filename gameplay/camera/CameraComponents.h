#pragma once

// Makes the follow camera placeable in templates.
void RegisterCameraComponents();
