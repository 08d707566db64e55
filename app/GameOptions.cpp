/*
 * Turns the command line into a GameOptions and works out how many frames a run takes.
 * ParseGameOptions describes the options to CLI11, which checks single values and writes them into
 * the caller's struct. Rules that span several options, or need the disk, run after the parse and
 * throw the same kind of error, so one handler prints the reason and picks the exit status.
 */
#include "app/GameOptions.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <CLI/CLI.hpp>

#include "app/BootFailure.h"
#include "engine/core/Engine.h"

namespace {

constexpr long long MaxFrames = 1'000'000'000;  // some 190 days at 60 frames a second
// Keeps the cast in FrameCount far inside its range: at 60 frames a second this is 600,000,000
// frames.
constexpr double MaxSeconds = 1e7;
constexpr int MinWindowSide = 64;
constexpr int MaxWindowSide = 8192;

// strtod takes "nan", "inf" and hex floats; a run length must be a plain finite number in range.
CLI::Validator RunSeconds() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // strtod sets errno on a range error but does not clear it on success, so an old
            // ERANGE would refuse a good number.
            errno = 0;
            char* end = nullptr;
            const double v = std::strtod(text.c_str(), &end);
            // The end pointer must reach the end of the text: "10s" stops at the s and is refused.
            // ERANGE catches 1e999, and isfinite catches "nan" and "inf".
            if (text.empty() || end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(v))
                return "not a number of seconds: " + text;
            if (v < 0 || v > MaxSeconds) return "seconds out of range 0 to 10000000: " + text;
            // CLI11 takes returned text as the error message, so empty text accepts the value.
            return {};
        },
        "SECONDS in [0 - 10000000]");
}

}  // namespace

// The frame time must be above zero. At 60 frames a second, 1 s gives ceil(60 - 0.5) = 60 and
// 0.005 s gives ceil(0.3 - 0.5) = 0. Taking off the half also keeps a rounding error just above 60
// from adding a frame.
long long GameOptions::FrameCount(double frameTime) const {
    // Negative seconds mean the option was not passed, since the validator refuses a negative
    // value.
    if (seconds < 0) return frames;
    // The frames whose end lies within half a frame of the asked time or before it.
    return std::max(0LL, static_cast<long long>(std::ceil(seconds / frameTime - 0.5)));
}

std::optional<int> ParseGameOptions(int argc, const char* const* argv, GameOptions& o) {
    CLI::App app{"Runs the car-battle racing game headless on the built content.", "game"};
    // Applies to options added after this line, so it comes first. Options whose stored default
    // would mean little in the help, such as -1 seconds, set their own default text.
    app.option_defaults()->always_capture_default();
    auto* frames = app.add_option("--frames", o.frames, "frames to run at 60 a second")
                       ->check(CLI::Number)
                       ->check(CLI::Range(0LL, MaxFrames))
                       ->type_name("N");
    auto* seconds =
        app.add_option("--seconds", o.seconds, "seconds of game time to run, in place of a frame count")
            ->check(RunSeconds())
            ->type_name("S")
            ->default_str("none");
    frames->excludes(seconds);
    seconds->excludes(frames);
    // The last one wins, so a wrapper's defaults can be overridden.
    app.add_option("--content", o.content, "the built asset folder")
        ->type_name("DIR")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--save-dir", o.saveDir, "folder of the player's save data; one game at a time uses it")
        ->type_name("DIR")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--seed", o.seed, "seed of the shared random source")->type_name("N");
    app.add_option("--log", o.logFile, "also write every engine log line to FILE")
        ->type_name("FILE")
        ->default_str("none");
    app.add_flag("--autoplay", o.autoplay, "play levels as a player would, one line per finished level");
    app.add_option(
           "--levels", o.levels,
           "with --autoplay, finished levels (fights, stages, throws in the other modes) that end the run")
        ->check(CLI::Range(1, 1'000'000))
        ->type_name("N");
    app.add_flag("--watch-ads", o.watchAds,
                 "with --autoplay, watch the offered videos instead of declining them");

    // The autoplay modes.
    app.add_option("--mode", o.mode,
                   "with --autoplay, what to play: normal levels, boss fights, one-life pass stages or dice "
                   "board throws")
        ->check(CLI::IsMember({"normal", "boss", "onelife", "board"}))
        ->type_name("MODE");

    // The desktop window.
    app.add_flag("--window", o.window,
                 "draw the game in a window and play it with the mouse, touches and keys");
    // The pointer is kept for count() after the parse: an explicit --width 540 cannot be told from
    // the default by its value.
    auto* width = app.add_option("--width", o.width, "with a window, its width in pixels")
                      ->check(CLI::Range(MinWindowSide, MaxWindowSide))
                      ->type_name("PIXELS");
    auto* height = app.add_option("--height", o.height, "with a window, its height in pixels")
                       ->check(CLI::Range(MinWindowSide, MaxWindowSide))
                       ->type_name("PIXELS");
    auto* screenshot =
        app.add_option(
               "--screenshot", o.screenshot,
               "write the last frame (see --frames) to FILE as a PNG and end the run; draws in a hidden "
               "window unless --window is given")
            ->type_name("FILE")
            ->default_str("none");
    try {
        app.parse(argc, argv);
        // Passing --frames 600 leaves the same value as passing nothing, yet GameRun gives
        // autoplay and a playable window their own budget only when no length was asked.
        o.framesGiven = frames->count() > 0 || seconds->count() > 0;
        if ((width->count() > 0 || height->count() > 0) && !o.WantsWindow())
            throw CLI::ValidationError("--width and --height", "need --window or --screenshot");
        // An empty name makes WantsWindow false, so the run would otherwise go on as if no
        // screenshot had been asked for.
        if (screenshot->count() > 0 && o.screenshot.empty())
            throw CLI::ValidationError("--screenshot", "needs a file name");
        // Refuses --frames 0 and also a time that rounds to no frame. The default settings supply
        // the frame time because GameRun creates its engine only later.
        if (!o.screenshot.empty() && o.FrameCount(engine::EngineSettings{}.frameTime) < 1)
            throw CLI::ValidationError("--screenshot", "needs at least one frame to draw");
        // Found out now rather than after the whole run.
        if (const auto folder = std::filesystem::path(o.screenshot).parent_path();
            !o.screenshot.empty() && !folder.empty() && !std::filesystem::is_directory(folder))
            throw CLI::ValidationError("--screenshot", "the folder " + folder.string() + " does not exist");
    } catch (const CLI::ParseError& e) {
        // --help also arrives here as a ParseError, with code 0. CLI11's various failure codes are
        // folded into the one usage status.
        const int code = app.exit(e);
        return code == 0 ? 0 : ExitUsage;
    }
    return std::nullopt;
}
