#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/framework/BoundWindow.h"
#include "ui/framework/RewardItem.h"
#include "ui/framework/bindings/MainOpenBaoXiangWindowCollect.h"

// The chest-opening window on HUD3: the chest opens, then pops its rewards one by one into the
// cells of its list; with an again action it offers the "again" button instead of "continue".
// It only shows what it is handed: the rewards are in the save before it opens.
class OpenBaoXiangWindow : public BoundWindow<MainOpenBaoXiangWindowCollect> {
public:
    static constexpr float kOpenSeconds = 1.75f;
    static constexpr float kPopInterval = 0.4f;

    OpenBaoXiangWindow();

    void OnHide() override;
    void HandleMessage(std::int32_t msgId, const std::any& para) override;

protected:
    void OnPageBuilt() override;

private:
    void OfferAgain(std::function<void()> again);
    // Lays out one placeholder cell per reward, then pops the rewards one by one.
    void StartPops(const std::vector<RewardItem>& rewards);
    void Pop(int index, const RewardItem& reward);
    void Finish();
};
