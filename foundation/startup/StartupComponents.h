#pragma once

// Makes Splash, Launch, DontDestroy and the second loader BeginLoad known to scene files.
void RegisterStartupComponents();
