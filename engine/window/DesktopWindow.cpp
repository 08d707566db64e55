/*
 * Opens an SDL window with an OpenGL 3.3 core context and shows the scene with the interface drawn
 * over it. A frame is drawn either straight into the window's back buffer or into an off-screen
 * framebuffer that Present copies across; ChooseFrame decides this when the window opens and again
 * when its size changes. PumpEvents feeds input and applies resizes, Draw fills the frame,
 * ReadPixels can copy it, and Present shows it. The GL calls rely on the context that Open made
 * current, and the drawing steps share one width and height.
 */
#include "engine/window/DesktopWindow.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSource.h"
#include "engine/render/Screen.h"
#include "engine/ui/Stage.h"

namespace engine {
namespace {

// The screen the engine and the interface lay out for follows the window.
void ApplyScreenSize(int width, int height) {
    if (!Engine::Exists()) return;
    Screen::SetResolution(width, height);
    ui::Stage::SetScreenSize(static_cast<float>(width), static_cast<float>(height));
}

// SDL falls back to drawing nowhere when it finds no display; a window nobody can see is no window,
// unless that driver was asked for by name.
bool OnADisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    const std::string name = driver;
    if (name != "offscreen" && name != "dummy") return true;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // With SDL_VIDEODRIVER set to "offscreen" that driver is accepted; with the variable unset,
    // the same driver counts as having no display.
    return asked && name == asked;
}

}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::Open(const Options& options, std::string& problem) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        problem = std::string("no display to open a window on (") + SDL_GetError() + ")";
        return nullptr;
    }
    if (!OnADisplay()) {
        // No DesktopWindow exists yet whose destructor would balance the successful init, so it is
        // undone by hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        problem = "no display to open a window on (set DISPLAY, or run under xvfb-run -a)";
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // From here on the destructor cleans up, so the failure returns below need no release code,
    // but it must cope with a partly built object.
    std::unique_ptr<DesktopWindow> w(new DesktopWindow());
    const Uint32 flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    w->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 options.width, options.height, flags);
    if (!w->window) {
        problem = std::string("cannot open a window (") + SDL_GetError() + ")";
        return nullptr;
    }
    w->context = SDL_GL_CreateContext(w->window);
    if (!w->context) {
        problem = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window, w->context);
    // A hidden window does not wait for the display's refresh when swapping; a visible one does.
    SDL_GL_SetSwapInterval(options.hidden ? 0 : 1);
    // ChooseFrame works from these members, so they are set before it is called below.
    w->width = options.width;
    w->height = options.height;
    w->inPlaceWanted = options.inPlace;
    // One set of glyph textures for the world's texts and the interface's.
    w->glyphPages = std::make_shared<GlGlyphPages>();
    w->scene = std::make_unique<GlSceneRenderer>(w->glyphPages);
    w->ui = std::make_unique<GlUiRenderer>(w->glyphPages);
    std::string why;
    if (!w->scene->Init(why) || !w->ui->Init(why) || !w->ChooseFrame(why)) {
        problem = "the OpenGL driver cannot run the game's shaders (" + why + ")";
        return nullptr;
    }
    // The interface shows what cameras drew into their targets earlier in the same frame.
    GlSceneRenderer* sceneRenderer = w->scene.get();
    // The lookup holds a raw pointer to the scene renderer, so replacing `scene` later would
    // require setting the lookup again.
    w->ui->SetTargetLookup(
        [sceneRenderer](const RenderTexture* texture) { return sceneRenderer->TargetColor(texture); });
    ApplyScreenSize(w->width, w->height);
    return w;
}

DesktopWindow::~DesktopWindow() {
    // Without a context no GL object was created, and there is nothing to free on that side.
    if (context) {
        // Renderers free their GL objects while the context is still current.
        scene.reset();
        ui.reset();
        glyphPages.reset();
        if (frameBuffer) glDeleteFramebuffers(1, &frameBuffer);
        if (frameColor) glDeleteRenderbuffers(1, &frameColor);
        if (frameDepth) glDeleteRenderbuffers(1, &frameDepth);
        // The context goes after the GL objects and before the window it was made for.
        SDL_GL_DeleteContext(context);
    }
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Tells whether the back buffer can serve as the frame itself: it must match the size, have the
// needed depth and colour bits, and really keep what is drawn. The test overwrites the buffer's
// colour, so it belongs before drawing.
bool DesktopWindow::WindowBufferWhole() {
    int drawableWidth = 0, drawableHeight = 0;
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    // On a high-density display an 800x600 window may have a 1600x1200 drawable; the frame is
    // drawn at window size and would not fill it.
    if (drawableWidth != width || drawableHeight != height) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
    const auto bits = [](GLenum attachment, GLenum what) {
        GLint kind = GL_NONE, size = 0;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &kind);
        // An absent attachment has no sizes to query, so its size stays 0 and fails the comparison
        // below.
        if (kind != GL_NONE) glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, what, &size);
        return size;
    };
    const bool deepEnough = bits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE) == 8 &&
                            bits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE) == 8 &&
                            bits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE) == 8 &&
                            bits(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE) >= 24;
    if (!deepEnough) return false;
    // A window's pixels that nobody sees may belong to nobody: a clear must read back at both corners.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Zeroed so that a failed read leaves black, which does not pass for the clear colour.
    std::uint8_t low[4] = {}, high[4] = {};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, low);
    glReadPixels(width - 1, height - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, high);
    // Empties GL's error flags, so errors raised by this probe are not mistaken for those of later
    // calls.
    while (glGetError() != GL_NO_ERROR) {
    }
    // Alpha is not compared, because Open asks for no alpha bits in the window.
    const auto magenta = [](const std::uint8_t* p) { return p[0] == 255 && p[1] == 0 && p[2] == 255; };
    return magenta(low) && magenta(high);
}

bool DesktopWindow::ChooseFrame(std::string& problem) {
    // Decided afresh at each size, so a resize can switch between the two ways of drawing.
    inPlace = inPlaceWanted && WindowBufferWhole();
    return inPlace || MakeFrame(problem);
}

bool DesktopWindow::MakeFrame(std::string& problem) {
    // The names are made once and kept; on later calls glRenderbufferStorage replaces the old
    // storage with one of the new size.
    if (!frameBuffer) {
        glGenFramebuffers(1, &frameBuffer);
        glGenRenderbuffers(1, &frameColor);
        glGenRenderbuffers(1, &frameDepth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, frameColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, frameDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, frameColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, frameDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        problem = "no off-screen frame of " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    return true;
}

void DesktopWindow::Resize(int newWidth, int newHeight) {
    // A size of 0 cannot back a complete framebuffer, so 0x600 is treated as 1x600.
    newWidth = std::max(newWidth, 1);
    newHeight = std::max(newHeight, 1);
    if (newWidth == width && newHeight == height) return;
    width = newWidth;
    height = newHeight;
    std::string problem;
    // A failure is logged and the new size stays in force, so the screen layout still follows the
    // window.
    if (!ChooseFrame(problem)) Log::Error("DesktopWindow: " + problem);
    ApplyScreenSize(width, height);
}

bool DesktopWindow::PumpEvents(InputSource& source) {
    // A feed is tied to one source, so it is kept between calls and rebuilt when a different
    // source comes in.
    if (!feed || feedSource != &source) {
        feed = std::make_unique<SdlEventFeed>(source);
        feedSource = &source;
    }
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        const SdlEventFeed::Outcome outcome = feed->Feed(e, width, height);
        // The loop goes on after a quit, so the events queued behind it are still delivered.
        if (outcome == SdlEventFeed::Outcome::Quit) open = false;
        // Applied at once, so the events that follow in the same batch are fed with the new size.
        if (outcome == SdlEventFeed::Outcome::Resized) Resize(e.window.data1, e.window.data2);
    }
    return open;
}

void DesktopWindow::Draw(const SceneFrame& frame, const ui::DrawList& list,
                         const std::vector<ui::GlyphPage>& pages) {
    glBindFramebuffer(GL_FRAMEBUFFER, DrawTarget());
    glViewport(0, 0, width, height);
    // glClear obeys the scissor test and the depth mask, so state left by earlier drawing could
    // leave part of the old frame standing.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene->Draw(frame, DrawTarget(), width, height);
    ui->Draw(list, pages, width, height);
}

RgbaImage DesktopWindow::ReadPixels() const {
    // Four bytes a pixel, 1,920,000 for 800x600; widening before multiplying keeps large sizes
    // from overflowing int.
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, DrawTarget());
    // After a swap the back buffer's contents are undefined, so when drawing in place this has to
    // run between Draw and Present.
    if (inPlace) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL delivers the bottom row first, hence the conversion from bottom-up rows.
    RgbaImage image = PngFile::FromBottomUp(width, height, rows);
    // The frame keeps what blending left in alpha; a screenshot is opaque.
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    return image;
}

void DesktopWindow::Present() {
    if (inPlace) {
        SDL_GL_SwapWindow(window);
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameBuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    int drawableWidth = width, drawableHeight = height;
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    // The blit stretches the frame to the drawable, for instance 800x600 onto 1600x1200, with
    // linear filtering to smooth the scaling. Depth is not needed on the window.
    glBlitFramebuffer(0, 0, width, height, 0, 0, drawableWidth, drawableHeight, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    SDL_GL_SwapWindow(window);
}

}  // namespace engine
