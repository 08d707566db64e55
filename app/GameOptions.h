#pragma once

#include <optional>
#include <string>

// The command line of the game executable.
struct GameOptions {
    long long frames = 600;
    double seconds = -1;  // when set (>= 0), the run length in seconds in place of frames
    std::string content = "assets";
    std::string saveDir = "save";
    std::string logFile;
    unsigned seed = 1;
    bool framesGiven = false;  // --frames or --seconds was passed
    bool autoplay = false;     // play levels through the input source
    int levels = 3;            // with autoplay, the finished levels that end the run
    bool watchAds = false;     // with autoplay, watch the offered videos

    // With autoplay, what is played: "normal", "boss", "onelife" or "board".
    std::string mode = "normal";

    // The desktop window.
    bool window = false;  // draw the game in a window and take input from it
    int width = 540;      // the window's size in pixels: a phone held upright
    int height = 960;
    std::string screenshot;  // a PNG file for frame `frames`, after which the run ends (implies a window)
    bool WantsWindow() const { return window || !screenshot.empty(); }

    // Frames to run at the given frame time: the frame count, or as many frames as fill the seconds.
    long long FrameCount(double frameTime) const;
};

// Fills `options` from the command line. None to go on; otherwise the exit status (0 after --help,
// 2 after a refused command line, with the reason on stderr).
std::optional<int> ParseGameOptions(int argc, const char* const* argv, GameOptions& options);
