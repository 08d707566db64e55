#include "app/GameRun.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

#include "app/Autoplay.h"
#include "app/BootFailure.h"
#include "app/GameBoot.h"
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

// The frames of a screenshot's run, at the engine's own frame time.
long long DefaultFrameCount(const GameOptions& options) {
    return options.FrameCount(engine::EngineSettings{}.frameTime);
}

}  // namespace

GameRun::GameRun(GameOptions options) : options(std::move(options)) {}

GameRun::~GameRun() {
    // The hook reports into this run.
    StartupHooks::bootFailed = {};
}

int GameRun::Run() {
    if (const std::optional<int> exit = OpenLog()) return *exit;
    if (const std::optional<int> exit = CheckContent()) return *exit;
    if (const std::optional<int> exit = OpenWindow()) return *exit;
    if (const std::optional<int> exit = TakeSaveLock()) return *exit;
    Boot();
    RunFrames();
    return Finish();
}

std::optional<int> GameRun::OpenLog() {
    if (options.logFile.empty() || engine::Log::SetFile(options.logFile)) return std::nullopt;
    std::fprintf(stderr, "game: cannot open the log file %s\n", options.logFile.c_str());
    return ExitUsage;
}

std::optional<int> GameRun::CheckContent() {
    std::error_code ec;
    if (fs::is_directory(options.content, ec)) return std::nullopt;
    return Fail("the content folder '" + options.content +
                "' does not exist; build it with scripts/build.sh default --target game_assets or pass "
                "--content DIR");
}

// The window opens before anything touches the save, so a run without a display leaves it alone.
std::optional<int> GameRun::OpenWindow() {
    if (!options.WantsWindow()) return std::nullopt;
    std::string problem;
    window = WindowRun::Open(options, DefaultFrameCount(options), problem);
    if (!window) return Fail(problem);
    return std::nullopt;
}

// One game at a time per save folder: a second one would save over the first one's progress.
std::optional<int> GameRun::TakeSaveLock() {
    std::error_code ec;
    fs::create_directories(options.saveDir, ec);
    if (!fs::is_directory(options.saveDir, ec)) return std::nullopt;
    engine::FolderLock::Outcome outcome;
    std::string problem;
    saveLock = engine::FolderLock::Take(options.saveDir, outcome, problem);
    if (outcome == engine::FolderLock::Outcome::Busy)
        return Fail("another game is using the save folder '" + options.saveDir +
                    "'; close it or pass another --save-dir");
    if (!saveLock)
        engine::Log::Warning("game: the save folder '" + options.saveDir + "' cannot be locked (" + problem +
                             "); playing on without the lock");
    return std::nullopt;
}

void GameRun::Boot() {
    CatchStopSignals();
    engine::Random::Seed(options.seed);
    engine::Application::SetAssetPath(options.content);
    engine::Application::SetSaveFolder(options.saveDir);
    engine = std::make_unique<engine::Engine>();
    BootGame();
    StartupHooks::bootFailed = [this](const std::string& why) {
        if (bootFailure.empty()) bootFailure = why;
    };
    if (!engine::SceneManager::LoadScene(SplashSceneName))
        bootFailure = "the content has no splash scene '" + std::string(SplashSceneName) + "'";
}

// With autoplay the run ends once the asked levels are finished; a run that cannot finish them
// within its frames (those asked, else ten minutes of frames per level, and per normal level passed
// on the way to the mode) says so and fails.
void GameRun::PlanFrames() {
    const double frameTime = engine->Settings().frameTime;
    frames = options.FrameCount(frameTime);
    if (options.autoplay) {
        InputStageFeed::Install();
        const Autoplay::Mode mode = Autoplay::ModeNamed(options.mode).value_or(Autoplay::Mode::Normal);
        player = std::make_unique<Autoplay>(Autoplay::Options{options.levels, options.watchAds, mode},
                                            [](const Autoplay::Line& line) {
                                                std::printf("%s\n", line.Text().c_str());
                                                std::fflush(stdout);
                                            });
        const long long perLevel = static_cast<long long>(600 / frameTime);
        autoplayFrames = options.framesGiven ? frames : perLevel * options.levels;
        perDetour = options.framesGiven ? 0 : perLevel;
        frames = autoplayFrames;
    }
    // A window to play in stays until it is closed, unless a length was asked.
    if (window && options.window && options.screenshot.empty() && !options.framesGiven && !player)
        frames = 1'000'000'000;
}

void GameRun::RunFrames() {
    PlanFrames();
    for (long long i = 0; i < frames && !stopSignal && bootFailure.empty() && !engine->QuitRequested(); ++i) {
        if (window && !window->BeforeFrame()) {
            windowClosed = true;
            break;
        }
        engine->Tick();
        if (window && (windowExit = window->AfterFrame(i + 1))) break;
        if (player) {
            player->Step();
            if (player->Done()) break;
            frames = autoplayFrames + perDetour * player->Detours();
        }
    }
}

int GameRun::Finish() {
    if (!bootFailure.empty()) {
        // Nothing of a run that could not start is saved.
        engine.reset();
        engine::Prefs::Close();
        return Fail("cannot start: " + bootFailure);
    }
    if (!player) PrintRoad(*engine);
    // Read while the game's tables and save still stand.
    const std::string heldBack = player && !player->Done() ? player->HeldBack() : "";
    engine.reset();
    CloseStore();
    return ExitStatus(heldBack);
}

int GameRun::ExitStatus(const std::string& heldBack) const {
    if (window && window->ScreenshotPending() && !stopSignal && !windowClosed)
        return Fail("the run ended before frame " + std::to_string(DefaultFrameCount(options)) +
                    ", so no screenshot was written");
    if (windowExit) return *windowExit;
    if (windowClosed) return 0;
    if (player && !stopSignal && (!player->Done() || !player->Stuck().empty())) {
        const std::string why = !player->Stuck().empty() ? ": " + player->Stuck()
                                                         : " within " + std::to_string(frames) + " frames" +
                                                               (heldBack.empty() ? "" : ": " + heldBack);
        return Fail("autoplay finished " + std::to_string(player->Finished()) + " of " +
                    std::to_string(options.levels) + " " + Autoplay::UnitsOf(player->GetMode()) + why);
    }
    if (stopSignal) {
        std::printf("game: stopped by %s; the save is closed\n", stopSignal == SIGINT ? "SIGINT" : "SIGTERM");
        return 128 + stopSignal;
    }
    return 0;
}
