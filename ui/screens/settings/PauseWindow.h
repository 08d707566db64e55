#pragma once

#include <any>
#include <cstdint>
#include <optional>

#include "ui/framework/BoundWindow.h"
#include "ui/framework/bindings/MainPauseWindowCollect.h"
#include "ui/screens/settings/SwitchToggles.h"

// The in-race pause: stops game time while shown, offers the three switches, going on and going
// back to the lobby. The race HUD opens it with a message, which starts the pause.
class PauseWindow : public BoundWindow<MainPauseWindowCollect> {
public:
    PauseWindow();

    void OnOpenAnimationCmp() override;
    void OnShown() override;
    void OnHide() override;
    void OnClose() override {}
    // Any message starts the pause.
    void HandleMessage(std::int32_t msgId, const std::any& para) override;
    void OnSystemBackKey() override;

    // The engine's time scale when the pause began.
    float oldTimeScale = 0;

protected:
    void OnPageBuilt() override;

private:
    // Shows the banner again and closes the window, which ends the pause.
    void Continue();
    // Closes every window and restarts the level behind the lobby.
    void BackToMain();

    std::optional<SwitchToggles> toggles;
    // A pause is running: only its first message remembers the time scale, and only a running
    // pause gives it back.
    bool paused = false;
};
