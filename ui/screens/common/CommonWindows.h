#pragma once

// Joins the shared screens (the tutorial overlay) to the window registry; call before the window
// manager initialises.
void RegisterCommonWindows();
