// The game executable: boots the engine headless on the built content and runs frames.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/BootFailure.h"
#include "app/GameBoot.h"
#include "app/GameOptions.h"
#include "app/InputStageFeed.h"
#include "app/WindowRun.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/FolderLock.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "foundation/scenes/LogicSceneBase.h"
#include "foundation/scenes/LogicSceneManager.h"
#include "foundation/startup/StartupHooks.h"

namespace {

namespace fs = std::filesystem;

volatile std::sig_atomic_t stopSignal = 0;

void OnStopSignal(int signal) {
    stopSignal = signal;
}

// SIGINT and SIGTERM end the frame loop, so the run closes its store like any other end.
void CatchStopSignals() {
    struct sigaction action = {};
    action.sa_handler = &OnStopSignal;
    // A second signal is not caught, so a run stuck in its shut-down can still be stopped.
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

std::string Joined(const std::vector<std::string>& list) {
    std::string out;
    for (const auto& s : list) out += (out.empty() ? "" : ", ") + s;
    return out.empty() ? "none" : out;
}

void PrintRoad(engine::Engine& engine) {
    const BootRoad& road = GameRoad();
    const LogicSceneBase* logic = LogicSceneManager::Singleton().GetCurScene();
    std::printf("game: ran %ld frames, %.2f s of game time, %d behaviours\n", engine.GetClock().frameCount,
                engine.GetClock().time, engine.BehaviourCount());
    std::printf("game: scenes loaded: %s\n", Joined(road.scenesLoaded).c_str());
    std::printf("game: windows opened: %s\n", Joined(road.windowsOpened).c_str());
    std::printf("game: tracked: %s\n", Joined(road.trackedEvents).c_str());
    std::printf("game: logic scene: %s\n", logic ? logic->sceneName.c_str() : "none");
}

int Fail(const std::string& sentence) {
    std::fprintf(stderr, "game: %s\n", sentence.c_str());
    return ExitCannotRun;
}

// Saves what is pending and closes the store; every save write is already flushed, so this only
// catches the few values written straight to the store.
void CloseStore() {
    engine::Prefs::Save();
    engine::Prefs::Close();
}

// With autoplay the run ends once the asked levels are finished; a run that cannot finish them
// within its frames (those asked, else ten minutes of frames per level, and per normal level passed
// on the way to the mode) says so and fails.
struct AutoplayRun {
    std::unique_ptr<Autoplay> player;
    long long frames = 0;
    long long perDetour = 0;
    long long Budget() const { return frames + perDetour * player->Detours(); }
};

AutoplayRun StartAutoplay(const GameOptions& o, double frameTime) {
    AutoplayRun run;
    if (!o.autoplay) return run;
    InputStageFeed::Install();
    const Autoplay::Mode mode = Autoplay::ModeNamed(o.mode).value_or(Autoplay::Mode::Normal);
    run.player = std::make_unique<Autoplay>(Autoplay::Options{o.levels, o.watchAds, mode},
                                            [](const Autoplay::Line& line) {
                                                std::printf("%s\n", line.Text().c_str());
                                                std::fflush(stdout);
                                            });
    const long long perLevel = static_cast<long long>(600 / frameTime);
    run.frames = o.framesGiven ? o.FrameCount(frameTime) : perLevel * o.levels;
    run.perDetour = o.framesGiven ? 0 : perLevel;
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    GameOptions o;
    if (const std::optional<int> code = ParseGameOptions(argc, argv, o)) return *code;
    if (!o.logFile.empty() && !engine::Log::SetFile(o.logFile))
        return std::fprintf(stderr, "game: cannot open the log file %s\n", o.logFile.c_str()), ExitUsage;

    std::error_code ec;
    if (!fs::is_directory(o.content, ec))
        return Fail("the content folder '" + o.content +
                    "' does not exist; build it with scripts/build.sh default --target game_assets or pass "
                    "--content DIR");

    // The window opens before anything touches the save, so a run without a display leaves it alone.
    std::unique_ptr<WindowRun> window;
    if (o.WantsWindow()) {
        std::string problem;
        window = WindowRun::Open(o, o.FrameCount(engine::EngineSettings{}.frameTime), problem);
        if (!window) return Fail(problem);
    }

    // One game at a time per save folder: a second one would save over the first one's progress.
    std::unique_ptr<engine::FolderLock> saveLock;
    fs::create_directories(o.saveDir, ec);
    if (fs::is_directory(o.saveDir, ec)) {
        engine::FolderLock::Outcome outcome;
        std::string problem;
        saveLock = engine::FolderLock::Take(o.saveDir, outcome, problem);
        if (outcome == engine::FolderLock::Outcome::Busy)
            return Fail("another game is using the save folder '" + o.saveDir +
                        "'; close it or pass another --save-dir");
        if (!saveLock)
            engine::Log::Warning("game: the save folder '" + o.saveDir + "' cannot be locked (" + problem +
                                 "); playing on without the lock");
    }
    CatchStopSignals();

    engine::Random::Seed(o.seed);
    engine::Application::SetAssetPath(o.content);
    engine::Application::SetSaveFolder(o.saveDir);
    auto engine = std::make_unique<engine::Engine>();
    BootGame();
    std::string bootFailure;
    StartupHooks::bootFailed = [&bootFailure](const std::string& why) {
        if (bootFailure.empty()) bootFailure = why;
    };
    if (!engine::SceneManager::LoadScene(SplashSceneName))
        bootFailure = "the content has no splash scene '" + std::string(SplashSceneName) + "'";

    AutoplayRun autoplay = StartAutoplay(o, engine->Settings().frameTime);
    long long frames = autoplay.player ? autoplay.frames : o.FrameCount(engine->Settings().frameTime);
    // A window to play in stays until it is closed, unless a length was asked.
    if (window && o.window && o.screenshot.empty() && !o.framesGiven && !autoplay.player)
        frames = 1'000'000'000;
    bool windowClosed = false;
    std::optional<int> windowExit;
    for (long long i = 0; i < frames && !stopSignal && bootFailure.empty() && !engine->QuitRequested(); ++i) {
        if (window && !window->BeforeFrame()) {
            windowClosed = true;
            break;
        }
        engine->Tick();
        if (window && (windowExit = window->AfterFrame(i + 1))) break;
        if (autoplay.player) {
            autoplay.player->Step();
            if (autoplay.player->Done()) break;
            frames = autoplay.Budget();
        }
    }

    if (!bootFailure.empty()) {
        // Nothing of a run that could not start is saved.
        engine.reset();
        engine::Prefs::Close();
        return Fail("cannot start: " + bootFailure);
    }
    if (!autoplay.player) PrintRoad(*engine);
    // Read while the game's tables and save still stand.
    const std::string heldBack =
        autoplay.player && !autoplay.player->Done() ? autoplay.player->HeldBack() : "";
    engine.reset();
    CloseStore();
    if (window && window->ScreenshotPending() && !stopSignal && !windowClosed)
        return Fail("the run ended before frame " +
                    std::to_string(o.FrameCount(engine::EngineSettings{}.frameTime)) +
                    ", so no screenshot was written");
    if (windowExit) return *windowExit;
    if (windowClosed) return 0;
    if (autoplay.player && !stopSignal && (!autoplay.player->Done() || !autoplay.player->Stuck().empty())) {
        const Autoplay& player = *autoplay.player;
        const std::string why = !player.Stuck().empty() ? ": " + player.Stuck()
                                                        : " within " + std::to_string(frames) + " frames" +
                                                              (heldBack.empty() ? "" : ": " + heldBack);
        return Fail("autoplay finished " + std::to_string(player.Finished()) + " of " +
                    std::to_string(o.levels) + " " + Autoplay::UnitsOf(player.GetMode()) + why);
    }
    if (stopSignal) {
        std::printf("game: stopped by %s; the save is closed\n", stopSignal == SIGINT ? "SIGINT" : "SIGTERM");
        return 128 + stopSignal;
    }
    return 0;
}
