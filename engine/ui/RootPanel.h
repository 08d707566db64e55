#pragma once

#include <functional>
#include <string>

#include "engine/ui/Panel.h"

namespace engine::ui {

// The root of the UI, always on the stage. Its size is the screen in design units; its scale is
// the content scale factor from screen pixels to design units. It plays the click sounds through
// the sound player hook and shows popups.
class RootPanel final : public Panel {
public:
    using SoundPlayer = std::function<void(const std::string& sound, float volume)>;

    RootPanel();
    WidgetKind GetWidgetKind() const override { return WidgetKind::Root; }

    // The root of the running UI (made with the UI system on first use); none without an engine.
    static RootPanel* Get();

    // Scales the design size to the screen by the match mode.
    void SetUiScale(float designWidth, float designHeight, ScaleRule mode = ScaleRule::Blend);
    float GetUiScale() const { return uiScale; }
    // Internal: the screen size changed.
    void ApplyScreenSize();

    // Screen pixels to the root's units and back.
    Vector2 GlobalToLocal(Vector2 p) const { return p / uiScale; }
    Vector2 LocalToGlobal(Vector2 p) const { return p * uiScale; }

    void SetSoundPlayer(SoundPlayer player) { soundPlayer = std::move(player); }
    void PlaySoundOnce(const std::string& sound, float volumeScale = 1);
    bool IsSoundEnabled() const { return soundEnabled; }
    void EnableSound() { soundEnabled = true; }
    void DisableSound() { soundEnabled = false; }
    float GetSoundVolume() const { return soundVolume; }
    void SetSoundVolume(float value) { soundVolume = value; }

    // Shows `popup` at the front, below `target` (or at the pointer when none); a touch outside it
    // hides it.
    void ShowPopup(WidgetPtr<Widget> popup, Widget* target = nullptr, bool upward = false);
    // Hides the popup (the last one when none) and hands it back.
    WidgetPtr<Widget> HidePopup(Widget* popup = nullptr);
    bool HasPopup() const { return !popups.empty(); }
    // Internal: a touch began on `target`; popups that do not contain it close.
    void CloseOutsidePopups(Widget* target);

private:
    float designWidth = 0, designHeight = 0;
    ScaleRule matchMode = ScaleRule::Blend;
    float uiScale = 1;
    SoundPlayer soundPlayer;
    bool soundEnabled = true;
    float soundVolume = 1;
    std::vector<Handle<Widget>> popups;
};

}  // namespace engine::ui
