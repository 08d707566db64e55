#pragma once

#include <any>
#include <cstdint>

#include "ui/framework/BoundWindow.h"

class MainBossMainWindowCollect;

// The overlay over a loaded boss fight before the first touch; its back button leaves the mode.
class BossMainWindow : public BoundWindow<MainBossMainWindowCollect> {
public:
    BossMainWindow();
    ~BossMainWindow() override;
    void HandleMessage(std::int32_t, const std::any&) override {}
    void OnSystemBackKey() override { Back(); }
    void Back();

protected:
    void OnPageBuilt() override;
};
