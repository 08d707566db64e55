#pragma once

// Makes the boss fight's windows known to the window manager by their class names.
void RegisterBossWindows();
