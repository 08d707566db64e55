// The game executable: boots the engine headless on the built content and runs frames.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/GameBoot.h"
#include "app/InputStageFeed.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "foundation/scenes/LogicSceneBase.h"
#include "foundation/scenes/LogicSceneManager.h"

namespace {

struct Options {
    int frames = 600;
    float seconds = -1;
    std::string content = "assets";
    std::string saveDir = "save";
    std::string logFile;
    unsigned seed = 1;
    bool framesGiven = false;
    bool autoplay = false;
    int levels = 3;
    bool watchAds = false;
};

void PrintHelp() {
    std::puts(
        "usage: game [options]\n"
        "  --frames N      frames to run (default 600)\n"
        "  --seconds S     run S seconds of game time instead of a frame count\n"
        "  --content DIR   the built asset folder\n"
        "  --save-dir DIR  folder of the player's save data\n"
        "  --seed N        seed of the shared random source\n"
        "  --log FILE      write every engine log line to FILE\n"
        "  --autoplay      play levels through the input source, one line per finished level\n"
        "  --levels N      with --autoplay, stop after N finished levels (default 3)\n"
        "  --watch-ads     with --autoplay, watch the offered videos instead of declining them\n"
        "  --help          this text");
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--help" || a == "-h") {
            PrintHelp();
            std::exit(0);
        } else if (a == "--frames" && (v = next())) {
            o.frames = std::atoi(v);
            o.framesGiven = true;
        } else if (a == "--seconds" && (v = next())) {
            o.seconds = static_cast<float>(std::atof(v));
        } else if (a == "--content" && (v = next())) {
            o.content = v;
        } else if (a == "--save-dir" && (v = next())) {
            o.saveDir = v;
        } else if (a == "--seed" && (v = next())) {
            o.seed = static_cast<unsigned>(std::strtoul(v, nullptr, 10));
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--levels" && (v = next())) {
            o.levels = std::atoi(v);
            if (o.levels < 1) {
                std::fprintf(stderr, "game: --levels needs a whole number above 0\n");
                return false;
            }
        } else if (a == "--watch-ads") {
            o.watchAds = true;
        } else if (a == "--log" && (v = next())) {
            o.logFile = v;
        } else {
            std::fprintf(stderr, "game: unknown or incomplete option %s (see --help)\n", a.c_str());
            return false;
        }
    }
    return true;
}

std::string Joined(const std::vector<std::string>& list) {
    std::string out;
    for (const auto& s : list) out += (out.empty() ? "" : ", ") + s;
    return out.empty() ? "none" : out;
}

void PrintRoad() {
    const BootRoad& road = GameRoad();
    const LogicSceneBase* logic = LogicSceneManager::Singleton().GetCurScene();
    std::printf("game: scenes loaded: %s\n", Joined(road.scenesLoaded).c_str());
    std::printf("game: windows opened: %s\n", Joined(road.windowsOpened).c_str());
    std::printf("game: tracked: %s\n", Joined(road.trackedEvents).c_str());
    std::printf("game: logic scene: %s\n", logic ? logic->sceneName.c_str() : "none");
}

// Plays until the asked number of levels is finished; a run that cannot finish them in its frame
// budget (the frame count when given, else ten minutes of frames per level) says so and fails.
int RunAutoplay(engine::Engine& engine, const Options& o) {
    InputStageFeed::Install();
    Autoplay autoplay({o.levels, o.watchAds}, [](const Autoplay::LevelLine& line) {
        std::printf("%s\n", line.Text().c_str());
        std::fflush(stdout);
    });
    const long budget = o.framesGiven ? o.frames : 60L * 600 * o.levels;
    for (long frame = 0; frame < budget && !autoplay.Done(); ++frame) {
        engine.RunFrames(1);
        autoplay.Step();
    }
    if (!autoplay.Done()) {
        std::fprintf(stderr, "game: autoplay finished %d of %d levels within %ld frames\n",
                     autoplay.Finished(), o.levels, budget);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) return 2;
    if (!o.logFile.empty() && !engine::Log::SetFile(o.logFile)) {
        std::fprintf(stderr, "game: cannot open log file %s\n", o.logFile.c_str());
        return 2;
    }
    engine::Random::InitState(o.seed);
    engine::Application::SetAssetPath(o.content);
    engine::Application::SetPersistentDataPath(o.saveDir);
    engine::Engine engine;
    BootGame();
    if (!engine::SceneManager::LoadScene(SplashSceneName)) {
        std::fprintf(stderr, "game: cannot load the splash scene\n");
        return 1;
    }
    if (o.autoplay) return RunAutoplay(engine, o);
    if (o.seconds >= 0)
        engine.RunFor(o.seconds);
    else
        engine.RunFrames(o.frames);
    std::printf("game: ran %ld frames, %.2f s of game time, %d behaviours\n", engine::Time::FrameCount(),
                engine::Time::GetTime(), engine.BehaviourCount());
    PrintRoad();
    return 0;
}
