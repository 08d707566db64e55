#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <optional>

#include "ui/framework/BoundWindow.h"
#include "ui/framework/bindings/MainSettingWindowCollect.h"
#include "ui/screens/settings/SwitchToggles.h"

// The lobby's settings: the three switches, the version line and the A/B test id, plus the hidden
// share, health-notice and privacy entries.
class SettingWindow : public BoundWindow<MainSettingWindowCollect> {
public:
    // One picture the share may carry: its id and its address.
    struct ShareImage {
        const char* id;
        const char* url;
    };
    static constexpr const char* kShareTitle = "听说不超过1%的玩家能拿第一";
    // The build's share pictures, one picked at random per share.
    static const std::array<ShareImage, 3> shareImages;

    SettingWindow();

    void OnOpenAnimationCmp() override;
    void OnShown() override;
    void OnHide() override;
    void HandleMessage(std::int32_t, const std::any&) override {}
    void OnClose() override {}
    void OnSystemBackKey() override;

    // Opens the privacy centre; no control of this build is bound to it.
    void OpenYinSiWindow();

protected:
    void OnPageBuilt() override;

private:
    void Refresh();
    // Shares the game with one of the share pictures.
    void Share();
    void OpenJianKangWindow();

    std::optional<SwitchToggles> toggles;
};
