#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/framework/bindings/MainCarAttributeWindowCollect.h"
#include "ui/screens/garage/PanelWindow.h"

namespace engine::ui {
class ProgressBar;
}

// Five attribute bars of one car, each split into what its level and remould give and what its
// weapons add. The garage page opens it with message 1 and the selected car row.
class CarAttributeWindow final : public PanelWindow<MainCarAttributeWindowCollect> {
public:
    CarAttributeWindow() : PanelWindow("CarAttributeWindow") {}

    void HandleMessage(std::int32_t msgId, const std::any& para) override;

    // Lays the level part ("bar2Image") and the weapon part ("bar1Image") side by side in
    // proportion to `maxValue`; when together they exceed it, both shrink to fill the bar exactly.
    static void UpdateBar(engine::ui::ProgressBar* bar, float maxValue, float levelValue, float weaponValue);

private:
    void ShowCar(const CarItem& car);
};
