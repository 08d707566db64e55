#pragma once

// Makes the one-life pass's windows known to the window manager by their class names.
void RegisterOneLifeWindows();
