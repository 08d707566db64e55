#pragma once

#include <any>
#include <cstdint>

#include "ui/framework/BoundWindow.h"

class MainBossFailWindowCollect;

// The loss screen of the boss fight: the boss's rewards are paid on every opening; a video revives
// the car, the exit button leaves the mode.
class BossFailWindow : public BoundWindow<MainBossFailWindowCollect> {
public:
    BossFailWindow();
    ~BossFailWindow() override;
    void HandleMessage(std::int32_t, const std::any&) override {}
    void Revive();
    void Exit();

protected:
    void OnPageBuilt() override;

private:
    bool revived = false;
};
