#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include "ui/framework/BoundWindow.h"
#include "ui/framework/bindings/MainTipsWindowCollect.h"

// The one-line toast on the Notice layer. Built once, then only shown and hidden: it hides 1 s
// after the last tip, and a tip that arrives meanwhile replaces the text and restarts the second.
class TipsWindow : public BoundWindow<MainTipsWindowCollect> {
public:
    static constexpr float kShowSeconds = 1.0f;

    TipsWindow();

    void HandleMessage(std::int32_t msgId, const std::any& para) override;
};
