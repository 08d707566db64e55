#pragma once

#include <any>
#include <cstdint>

#include "ui/framework/BoundWindow.h"

class MainOneLifePassWindowCollect;

// The overlay over a loaded one-life level before the first touch: the nine stages of the run with
// the current one marked; its back button leaves the mode with the run kept.
class OneLifePassWindow : public BoundWindow<MainOneLifePassWindowCollect> {
public:
    static constexpr int Stages = 9;

    OneLifePassWindow();
    ~OneLifePassWindow() override;
    void HandleMessage(std::int32_t, const std::any&) override {}
    void OnSystemBackKey() override { Back(); }
    void Back();

protected:
    void OnPageBuilt() override;
    void OnShown() override;
};
