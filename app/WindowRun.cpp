#include "app/WindowRun.h"

#include <cstdio>
#include <thread>

#include "app/BootFailure.h"
#include "app/GameOptions.h"
#include "app/InputStageFeed.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/DeviceAudioOutput.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/RootPanel.h"
#include "engine/ui/Stage.h"
#include "engine/window/SceneWalk.h"

namespace {

constexpr std::chrono::microseconds FramePeriod{16667};
// The phone screen the interface's packages are laid out for; a window of another size scales it.
constexpr float DesignWidth = 750, DesignHeight = 1334;

// The interface's layout follows the window, also when the UI system came after the window.
void KeepScreenSize(const engine::DesktopWindow& window) {
    if (engine::Screen::Width() != window.Width() || engine::Screen::Height() != window.Height())
        engine::Screen::SetResolution(window.Width(), window.Height());
    if (engine::ui::Stage::ScreenWidth() != static_cast<float>(window.Width()) ||
        engine::ui::Stage::ScreenHeight() != static_cast<float>(window.Height()))
        engine::ui::Stage::SetScreenSize(static_cast<float>(window.Width()),
                                         static_cast<float>(window.Height()));
}

}  // namespace

std::unique_ptr<WindowRun> WindowRun::Open(const GameOptions& o, long long frame, std::string& problem) {
    engine::DesktopWindow::Options w;
    w.width = o.width;
    w.height = o.height;
    // A screenshot alone needs no window on the desktop.
    w.hidden = !o.window;
    std::unique_ptr<WindowRun> run(new WindowRun());
    run->window = engine::DesktopWindow::Open(w, problem);
    if (!run->window) return nullptr;
    run->screenshot = o.screenshot;
    run->screenshotFrame = frame;
    run->paced = o.window;
    // Screenshots are silent.
    run->wantsSound = o.window && o.screenshot.empty();
    return run;
}

bool WindowRun::BeforeFrame() {
    if (!engine::Engine::Exists()) return true;
    // Touches reach the interface's buttons through the stage feed, as the phone's would.
    InputStageFeed::Install();
    KeepScreenSize(*window);
    if (engine::ui::RootPanel* root = engine::ui::RootPanel::Get(); root && root != scaledRoot) {
        root->SetUiScale(DesignWidth, DesignHeight);
        scaledRoot = root;
    }
    if (wantsSound) {
        // Without a sound device the game keeps its silent output.
        wantsSound = false;
        if (auto device = engine::OpenDeviceAudioOutput())
            engine::AudioSystem::Get().SetOutput(std::move(device));
    }
    return window->PumpEvents(engine::Input::Source());
}

std::optional<int> WindowRun::AfterFrame(long long frame) {
    const engine::SceneFrame scene = engine::SceneWalk::Collect();
    const engine::ui::RootPanel* root = engine::ui::RootPanel::Get();
    const engine::ui::DrawList ui =
        root ? engine::ui::BuildDrawList(*root, window->Width(), window->Height()) : engine::ui::DrawList{};
    window->Draw(scene, ui, engine::ui::GlyphPages());
    if (ScreenshotPending() && frame >= screenshotFrame) {
        written = true;
        if (!engine::PngFile::Write(screenshot, window->ReadPixels())) {
            std::fprintf(stderr, "game: cannot write the screenshot to %s\n", screenshot.c_str());
            return ExitCannotRun;
        }
        std::printf("game: wrote frame %lld to %s\n", frame, screenshot.c_str());
        return 0;
    }
    window->Present();
    Pace();
    return std::nullopt;
}

void WindowRun::Pace() {
    if (!paced) return;
    const auto now = std::chrono::steady_clock::now();
    if (nextFrame.time_since_epoch().count() == 0 || now > nextFrame + FramePeriod * 4) nextFrame = now;
    nextFrame += FramePeriod;
    std::this_thread::sleep_until(nextFrame);
}
