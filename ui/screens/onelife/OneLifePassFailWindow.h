#pragma once

#include <any>
#include <cstdint>

#include "ui/framework/BoundWindow.h"

class MainOneLifePassFailWindowCollect;

// The run-lost screen of the one-life pass: a video revives the car as a trial car drawn from the
// stage's row while revives are left; the other buttons end the run.
class OneLifePassFailWindow : public BoundWindow<MainOneLifePassFailWindowCollect> {
public:
    static constexpr int ReviveCountText = 1924;

    OneLifePassFailWindow();
    ~OneLifePassFailWindow() override;
    void HandleMessage(std::int32_t, const std::any&) override {}
    void Revive();
    void EndRun();

    int tryCarId = 0;
    int needDiamond = 40;

protected:
    void OnPageBuilt() override;

private:
    bool revived = false;
};
