#pragma once

#include <any>
#include <cstdint>

#include "ui/framework/BoundWindow.h"

class MainOneLifePassTipWindowCollect;
class MainOneLifePassFunctionTipWindowCollect;

// The notice shown while the pass is closed: the first stage of the current block, by name and picture.
class OneLifePassTipWindow : public BoundWindow<MainOneLifePassTipWindowCollect> {
public:
    OneLifePassTipWindow();
    ~OneLifePassTipWindow() override;
    void HandleMessage(std::int32_t, const std::any&) override {}
    void OnSystemBackKey() override { CloseSelf(); }

protected:
    void OnPageBuilt() override;
};

// The introduction of the pass once it opens: closing it fills the tries and shows the overview.
class OneLifePassFunctionTipWindow : public BoundWindow<MainOneLifePassFunctionTipWindowCollect> {
public:
    static constexpr int Refill = 5555;  // capped at the maximum

    OneLifePassFunctionTipWindow();
    ~OneLifePassFunctionTipWindow() override;
    void HandleMessage(std::int32_t, const std::any&) override {}
    void OnSystemBackKey() override { CloseSelf(); }

protected:
    void OnPageBuilt() override;
};
