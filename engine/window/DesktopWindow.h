#pragma once

#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/ui/DrawList.h"
#include "engine/window/GlGlyphPages.h"
#include "engine/window/GlSceneRenderer.h"
#include "engine/window/GlUiRenderer.h"
#include "engine/window/PngFile.h"
#include "engine/window/SceneFrame.h"
#include "engine/window/SdlEventFeed.h"

namespace engine {

class InputSource;

// The game's desktop window: an SDL window with an OpenGL 3.3 core context. Each frame is drawn
// into an off-screen picture of the window's size (so a hidden window still yields screenshots)
// and then shown.
class DesktopWindow {
public:
    struct Options {
        int width = 540;
        int height = 960;
        bool hidden = false;
        std::string title = "Car Battle";
    };

    // None, with one sentence in `problem`, when there is no display or no OpenGL 3.3.
    static std::unique_ptr<DesktopWindow> Open(const Options& options, std::string& problem);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Hands the waiting window events to `source`; a resize also resizes the engine's screen.
    // False once the player has closed the window.
    bool PumpEvents(InputSource& source);
    // Draws the world, then the interface over it.
    void Draw(const SceneFrame& scene, const ui::DrawList& ui, const std::vector<ui::GlyphPage>& pages);
    // The last drawn frame.
    RgbaImage ReadPixels() const;
    // Shows the last drawn frame.
    void Present();

    int Width() const { return width; }
    int Height() const { return height; }

private:
    DesktopWindow() = default;
    bool MakeFrame(std::string& problem);
    void Resize(int newWidth, int newHeight);

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GLuint frameBuffer = 0, frameColor = 0, frameDepth = 0;
    int width = 0, height = 0;
    std::shared_ptr<GlGlyphPages> glyphPages;
    std::unique_ptr<GlSceneRenderer> scene;
    std::unique_ptr<GlUiRenderer> ui;
    std::unique_ptr<SdlEventFeed> feed;
    InputSource* feedSource = nullptr;
};

}  // namespace engine
