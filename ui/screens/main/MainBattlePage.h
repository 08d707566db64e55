#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine::ui {
class Picker;
}
class MainMainBattlePageCollect;

// The battle page of the lobby: the theme's level progress, the rank badge, the free chest and the
// entry buttons to the other modes and events. A plain object the main menu builds once over its
// page binding and shows, hides and closes with itself.
class MainBattlePage {
public:
    explicit MainBattlePage(MainMainBattlePageCollect& uis);
    ~MainBattlePage();
    MainBattlePage(const MainBattlePage&) = delete;
    MainBattlePage& operator=(const MainBattlePage&) = delete;

    void OnInit();
    void OnShow();
    void OnHide();
    void OnClose();

    // Level progress and rank badge.
    void Refresh();
    void updateStar();
    // The free chest and one-life pass states; every second while shown.
    void UpdateEverySecond();

    // The width of the level bar for a theme of `levels` levels.
    static float LevelBarWidth(int levels) { return static_cast<float>(levels * 20 + 4); }
    // `count` reward ids drawn from `pool` without repetition (fewer when the pool runs short).
    static std::vector<std::int32_t> DrawChestIds(std::vector<std::int32_t> pool, int count);

    MainMainBattlePageCollect& uis;

    // Handlers bound to the page go quiet once it is gone.
    const std::shared_ptr<engine::ObjectLife>& Life() const { return life; }

private:
    void BindButtons();
    void FillLevelComboBox();
    void OnBaoXiang();
    void OnOneLifePass();
    void OnGiveCar();
    void OnShare();
    void OnToLevel();
    void OnEnableCheating();

    engine::Handle<engine::ui::Picker> themeComboBox;
    engine::Handle<engine::ui::Picker> levelComboBox;
    std::shared_ptr<engine::ObjectLife> life = std::make_shared<engine::ObjectLife>();
};
