#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/GameOptions.h"

class Autoplay;
class WindowRun;
namespace engine {
class Engine;
class FolderLock;
}  // namespace engine

// One run of the game executable, in its steps: open the log, check the content, open the window,
// take the save folder's lock, boot, run the frames, then finish with the exit status. A step that
// cannot go on says why in one sentence on stderr and ends the run.
class GameRun {
public:
    explicit GameRun(GameOptions options);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Every step in order; the process's exit status.
    int Run();

private:
    // The steps before the boot give the exit status when the run ends there, none to go on.
    std::optional<int> OpenLog();
    std::optional<int> CheckContent();
    std::optional<int> OpenWindow();
    std::optional<int> TakeSaveLock();
    void Boot();
    void RunFrames();
    int Finish();
    // With autoplay, the player and its frame budget; else the frames asked.
    void PlanFrames();
    // The exit status of a run that booted, once its engine is gone.
    int ExitStatus(const std::string& heldBack) const;

    GameOptions options;
    std::unique_ptr<WindowRun> window;
    std::unique_ptr<engine::FolderLock> saveLock;
    std::unique_ptr<engine::Engine> engine;
    std::string bootFailure;  // the first reason start-up gave up; empty while it goes on
    std::unique_ptr<Autoplay> player;
    long long frames = 0;          // the frames the run may take (for autoplay, grown by detours)
    long long autoplayFrames = 0;  // autoplay's budget before any detour
    long long perDetour = 0;       // autoplay's extra frames per normal level passed on the way
    bool windowClosed = false;
    std::optional<int> windowExit;  // the window's status once it ended the run
};
