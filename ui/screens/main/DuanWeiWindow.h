#pragma once

#include <any>
#include <cstdint>

#include "ui/framework/BoundWindow.h"

namespace engine::ui {
class Panel;
class Widget;
}  // namespace engine::ui
class MainDuanWeiWindowCollect;

// The rank ladder: every tier grouped under its big rank, the highest group at the top, a bar
// climbing to the player's tier (and part way to the next by stars), and each reached tier's
// rewards, claimable once by tapping the tier. Hides the race camera while shown.
class DuanWeiWindow : public BoundWindow<MainDuanWeiWindowCollect> {
public:
    // The tier row id the opening scroll favours while it is unclaimed.
    static constexpr int guideLevel = 5;

    DuanWeiWindow();
    ~DuanWeiWindow() override;

    void OnShown() override;
    void OnHide() override;
    void HandleMessage(std::int32_t msgId, const std::any& para) override;
    void OnSystemBackKey() override;

    // The fill height of the bar for tier `tier` with `stars` stars.
    static int BarHeight(int tier, int stars);
    // The row position the opening scroll aims at.
    static int OpeningTarget(int tier);
    // Claims a reached, unclaimed tier from its cell; nothing when it was claimed already.
    void Claim(std::int32_t rowId, engine::ui::Panel* cell);

protected:
    void OnPageBuilt() override;

private:
    void DrawGroup(int index, engine::ui::Widget* item);
    void UpdateBar();
    void OpeningScroll();
};
