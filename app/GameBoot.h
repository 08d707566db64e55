#pragma once

#include <string>
#include <vector>

// What a run went through, for the summary and for tests.
struct BootRoad {
    std::vector<std::string> scenesLoaded;
    std::vector<std::string> windowsOpened;
    std::vector<std::string> trackedEvents;  // "event field=value"
};

// Registers every module's components, connects the channel and fills the start-up hooks. Safe to
// call again: later calls refill the hooks and the road starts over.
void BootGame();
// The road since the last BootGame.
BootRoad& GameRoad();
// The name of the first splash scene the engine opens.
inline constexpr const char* SplashSceneName = "Splash";
