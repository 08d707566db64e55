#pragma once

// Makes the race HUD, the result and the fail screens known to the window manager.
void RegisterRaceWindows();
