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
// straight into the window's back buffer and shown by a swap, when a test at opening (and on each
// resize) finds that buffer whole: the frame's size, 8-bit colour, a depth buffer, and pixels that
// read back as drawn even while the window is hidden. Otherwise frames go into an off-screen
// picture of the window's size, copied to the window to be shown, so screenshots come out alike.
class DesktopWindow {
public:
    struct Options {
        int width = 540;
        int height = 960;
        bool hidden = false;
        std::string title = "Car Battle";
        // False: always through the off-screen picture.
        bool inPlace = true;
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
    // What the last Draw sent to GL for the world's solids.
    GlSceneRenderer::SolidsSent SolidsSent() const { return scene->LastSent(); }
    // Whether frames are drawn straight into the window, rather than copied there.
    bool DrawsInPlace() const { return inPlace; }

private:
    DesktopWindow() = default;
    bool MakeFrame(std::string& problem);
    bool WindowBufferWhole();
    // Chooses where the next frames are drawn; false when neither place can hold them.
    bool ChooseFrame(std::string& problem);
    GLuint DrawTarget() const { return inPlace ? 0 : frameBuffer; }
    void Resize(int newWidth, int newHeight);

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GLuint frameBuffer = 0, frameColor = 0, frameDepth = 0;
    int width = 0, height = 0;
    bool inPlaceWanted = true, inPlace = false;
    std::shared_ptr<GlGlyphPages> glyphPages;
    std::unique_ptr<GlSceneRenderer> scene;
    std::unique_ptr<GlUiRenderer> ui;
    std::unique_ptr<SdlEventFeed> feed;
    InputSource* feedSource = nullptr;
};

}  // namespace engine
