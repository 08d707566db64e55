/*
 * Keeps three toggle buttons in step with the music, sound and vibration flags held by ResHelper.
 * A click flips the flag first and then redraws all three buttons from the flags, so no on/off
 * state is stored here. Owners call Bind once the buttons exist and Refresh whenever the window is
 * shown, since the flags may have changed elsewhere.
 */
#include "ui/screens/settings/SwitchToggles.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/ui/Controller.h"
#include "foundation/assets/ResHelper.h"
#include "ui/screens/settings/WindowKit.h"

namespace {

void ShowSwitch(const engine::Handle<engine::ui::Button>& button, bool on) {
    engine::ui::Button* b = button.Get();
    // A missing button is skipped silently, while a button without the controller is logged, as
    // its component was built wrongly.
    if (!b) return;
    engine::ui::Controller* toggle = b->GetController("toggle");
    if (!toggle) {
        engine::Log::Error("toggle button without controller toggle: " + b->GetName());
        return;
    }
    toggle->SetSelectedPage(on ? "on" : "off");
}

}  // namespace

SwitchToggles::SwitchToggles(engine::Handle<engine::ui::Button> music,
                             engine::Handle<engine::ui::Button> sound,
                             engine::Handle<engine::ui::Button> vibration)
    : musicToggleBtn(std::move(music)),
      soundToggleBtn(std::move(sound)),
      vibrationToggleBtn(std::move(vibration)) {}

void SwitchToggles::Bind() const {
    // Copies of the handles: the listeners live with the buttons, not with this object.
    const SwitchToggles self = *this;
    // OnClick replaces earlier listeners, so calling Bind again does not make one click flip a
    // flag twice.
    WindowKit::OnClick(musicToggleBtn, [self] {
        ResHelper::MusicFlag(!ResHelper::MusicFlag());
        self.Refresh();
    });
    WindowKit::OnClick(soundToggleBtn, [self] {
        ResHelper::SoundFlag(!ResHelper::SoundFlag());
        self.Refresh();
    });
    WindowKit::OnClick(vibrationToggleBtn, [self] {
        ResHelper::VibrationFlag(!ResHelper::VibrationFlag());
        self.Refresh();
    });
}

void SwitchToggles::Refresh() const {
    ShowSwitch(musicToggleBtn, ResHelper::MusicFlag());
    ShowSwitch(soundToggleBtn, ResHelper::SoundFlag());
    ShowSwitch(vibrationToggleBtn, ResHelper::VibrationFlag());
}
