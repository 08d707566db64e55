#pragma once

// Joins the settings, pause, prompt and compliance windows with the window registry and installs
// the version prompt's opener in the remote settings. Call before the window manager initialises.
void RegisterSettingsWindows();
