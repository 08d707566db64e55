#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/framework/BoundWindow.h"
#include "ui/framework/RewardItem.h"
#include "ui/framework/bindings/MainRewardWindowCollect.h"

// The reward list popup on HUD3: reward cells three a row, closed 1.6 s after it shows, by its
// close button, by the back key or by a click on its background mask.
class RewardWindow : public BoundWindow<MainRewardWindowCollect> {
public:
    static constexpr float kAutoCloseSeconds = 1.6f;
    static constexpr int kCellsPerRow = 3;
    static constexpr float kRowHeight = 222;

    RewardWindow();

    void OnShown() override;
    void OnHide() override;
    void OnOpenAnimationCmp() override;
    void OnClose() override;
    void OnSystemBackKey() override;
    void HandleMessage(std::int32_t msgId, const std::any& para) override;

protected:
    void OnPageBuilt() override;

private:
    void Fill(const std::vector<RewardItem>& rewards);
};
