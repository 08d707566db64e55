#pragma once

#include <any>
#include <cstdint>

#include "ui/framework/BoundWindow.h"

class MainBossSelectBossWindowCollect;

// The boss groups, locked below their rank tier; choosing an open one leads to the car choice.
class BossSelectBossWindow : public BoundWindow<MainBossSelectBossWindowCollect> {
public:
    static constexpr int UnlockTierText = 2410;

    BossSelectBossWindow();
    ~BossSelectBossWindow() override;
    void HandleMessage(std::int32_t, const std::any&) override {}
    void OnSystemBackKey() override {}
    void Choose(int groupId);
    void CloseList();

    bool clickPlay = false;

protected:
    void OnPageBuilt() override;
    void OnShown() override;
    void OnHide() override;
};
