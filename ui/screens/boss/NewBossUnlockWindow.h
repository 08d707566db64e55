#pragma once

#include <any>
#include <cstdint>

#include "ui/framework/BoundWindow.h"

class MainNewBossUnlockWindowCollect;

// The one-time notice that the boss fight has opened; its button leads to the boss groups.
class NewBossUnlockWindow : public BoundWindow<MainNewBossUnlockWindowCollect> {
public:
    NewBossUnlockWindow();
    ~NewBossUnlockWindow() override;
    void HandleMessage(std::int32_t, const std::any&) override {}
    void OnSystemBackKey() override { CloseSelf(); }

protected:
    void OnPageBuilt() override;
};
