#pragma once

// Makes Splash, Launch and DontDestroy known to scene files.
void RegisterStartupComponents();
