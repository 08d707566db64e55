#pragma once

class BaseWindow;

// Whether a window a late callback still holds is the one on screen: an answer (a video, a timer)
// that arrives after its window closed or was replaced must not act on it.
class WindowLiveness {
public:
    WindowLiveness() = delete;

    // The window is the live instance of its name: opened, not closing, not closed.
    static bool IsLive(const BaseWindow* window);
};
