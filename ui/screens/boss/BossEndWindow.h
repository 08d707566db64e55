#pragma once

#include <any>
#include <cstdint>

#include "ui/framework/BoundWindow.h"

class MainBossEndWindowCollect;

// The win screen of the boss fight: the beaten boss's rewards, once or twice over after a video.
// The boss index advances as the window is built, so the rewards are those of the boss just beaten.
class BossEndWindow : public BoundWindow<MainBossEndWindowCollect> {
public:
    BossEndWindow();
    ~BossEndWindow() override;
    void HandleMessage(std::int32_t, const std::any&) override {}
    void Collect(int multiplier);
    void CollectByVideo();

    int curBosslevel = 0;

protected:
    void OnPageBuilt() override;
    void OnShown() override;

private:
    bool collected = false;  // one payment, however many clicks or video answers arrive
};
