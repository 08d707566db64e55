#pragma once

#include <any>
#include <cstdint>
#include <functional>

#include "ui/framework/BoundWindow.h"
#include "ui/framework/bindings/MainRateWindowCollect.h"

// The rating prompt: like remembers that the player rated and runs the rating strategy; dislike
// only closes. Message 1 hands it an action to run when it closes. The back key is ignored.
class RateWindow : public BoundWindow<MainRateWindowCollect> {
public:
    RateWindow();

    // Runs onCloseCall once.
    void OnClose() override;
    void HandleMessage(std::int32_t msgId, const std::any& para) override;

    // Runs when the window closes; none when no action was given.
    std::function<void()> onCloseCall;

protected:
    void OnPageBuilt() override;

private:
    void Like();
    void Dislike();
};
