#pragma once

#include <any>
#include <cstdint>

#include "ui/framework/BoundWindow.h"

class MainFailWindowCollect;
class LevelItem;

// The lost level of the normal mode: the coins of this level's kills, a ten-second countdown that
// restarts the level, a rewarded video that revives the car where it died, and the become-stronger
// button that restarts the level on the garage page. Every way out pays the kill coins first.
class FailWindow : public BoundWindow<MainFailWindowCollect> {
public:
    static constexpr float kCountdownSeconds = 10;

    FailWindow();
    ~FailWindow() override;

    void OnShown() override;

    void startCooldown();
    void cancelCooldown();
    void BackToLevelStart();
    void Back();
    void OnAd();
    void OnBeStronger();

    const LevelItem* levelcfg = nullptr;
    int totalBaseReward = 0;
    int deadReason = 0;

protected:
    void OnPageBuilt() override;

private:
    bool IsDiamondLevel() const;
    // Leaving pays once; a second or late video answer finds it spent.
    bool left = false;
};
