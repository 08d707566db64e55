#pragma once

#include <any>
#include <cstdint>

#include "ui/framework/BoundWindow.h"

class MainOneLifePassEndWindowCollect;
struct challengeItem;
struct RewardItemItem;
namespace engine::ui {
class Widget;
}

// The level-won screen of the one-life pass: the stage's reward, once or twice over after a video,
// then the next stage, or after the ninth the run is reset and the pass's overview opens.
class OneLifePassEndWindow : public BoundWindow<MainOneLifePassEndWindowCollect> {
public:
    static constexpr int Stages = 9;

    OneLifePassEndWindow();
    ~OneLifePassEndWindow() override;
    void HandleMessage(std::int32_t, const std::any&) override {}
    void Collect(int multiplier, const engine::ui::Widget* from);
    void CollectByVideo();
    // A count from element 0 up to but not including element 1 of the reward row's counts.
    static int DrawCount(const RewardItemItem& row);

    const challengeItem* challengeCfg = nullptr;
    const RewardItemItem* rewardCfg = nullptr;
    int rewardCount = 0;

protected:
    void OnPageBuilt() override;
    void OnShown() override;

private:
    bool collected = false;
};
