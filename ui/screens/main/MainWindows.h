#pragma once

// Joins the lobby windows (main menu, rank ladder, blueprint and trial-car offers) to the window
// registry; call before the window manager initialises.
void RegisterMainWindows();
