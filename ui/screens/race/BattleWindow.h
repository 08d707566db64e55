#pragma once

#include <any>
#include <cstdint>

#include "engine/math/Math.h"
#include "ui/framework/BoundWindow.h"

class MainBattleWindowCollect;
class Actor;

// The race HUD of every driving mode: race position out of the field, distance covered, the heart
// of the player car's hit points, the transform-energy bar with its robot page, the start hint, the
// level tip, floating damage numbers and energy orbs flying into the bar, and the pause button.
class BattleWindow : public BoundWindow<MainBattleWindowCollect> {
public:
    static constexpr int kRaceMusic = 2002;
    static constexpr float kEnergyTweenSeconds = 0.3f;

    BattleWindow();
    ~BattleWindow() override;

    void OnShown() override;
    void OnHide() override;
    void HandleMessage(std::int32_t msgId, const std::any& para) override;

    void RefreshRank();
    void RefreshMileage();
    void RefreshHP();
    void RefreshEnergy();

    // "46%" for 0.456.
    static std::string MileageText(float mileage);

protected:
    void OnPageBuilt() override;

private:
    void ShowTip();
    void ShowHurt(Actor* actor, std::int32_t damage);
    void FlyEnergy(const engine::Vector3& world);
    void Subscribe(bool on);
    // Where a world position shows on the content pane; none without a camera.
    bool WorldToPane(const engine::Vector3& world, engine::Vector2& out) const;
};
