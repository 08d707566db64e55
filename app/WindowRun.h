#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "engine/window/DesktopWindow.h"

struct GameOptions;

// The game in a desktop window: before each frame the window's input goes to the engine, after it
// the world and the interface are drawn and shown, and sounds play on the sound device; with a
// screenshot asked, the frame of that
// number is written as a PNG and the run ends.
class WindowRun {
public:
    // None, with one sentence in `problem`, when no window can be opened.
    static std::unique_ptr<WindowRun> Open(const GameOptions& options, long long screenshotFrame,
                                           std::string& problem);

    // Before a frame: the window's events into the input source. False once the window is closed.
    bool BeforeFrame();
    // After frame `frame` (counted from 1): draws it, and on the screenshot frame writes it. The
    // run's exit status once it is done, none to go on.
    std::optional<int> AfterFrame(long long frame);
    // Whether the screenshot was asked and is still to come.
    bool ScreenshotPending() const { return !screenshot.empty() && !written; }

private:
    WindowRun() = default;
    // Keeps an open window to about 60 frames a second; a hidden one runs as fast as it draws.
    void Pace();

    std::unique_ptr<engine::DesktopWindow> window;
    std::string screenshot;
    long long screenshotFrame = 0;
    bool written = false;
    bool paced = false;
    bool wantsSound = false;           // the sound device is still to be opened
    const void* scaledRoot = nullptr;  // the UI root already given the design size
    std::chrono::steady_clock::time_point nextFrame;
};
