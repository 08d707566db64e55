#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "ui/framework/BoundWindow.h"
#include "ui/framework/UIManagerExtension.h"

class MainWatchAdRewardItemCollect;
class MainWatchAdRewardWindowCollect;
class watchAdRewardItem;

// Rewards for rewarded videos watched today: three milestone rows, rotating with the login day
// through the milestone table, each claimable once a day when its video count is reached.
class WatchAdRewardWindow : public BoundWindow<MainWatchAdRewardWindowCollect> {
public:
    static constexpr int kSlots = 3;

    // One milestone row of the window.
    struct Slot {
        const watchAdRewardItem* cfg = nullptr;
        std::unique_ptr<MainWatchAdRewardItemCollect> uis;
        // The row's rewards whose item exists, in table order.
        UIManagerExtension::ConfiguredRewards rewards;
    };

    WatchAdRewardWindow();
    ~WatchAdRewardWindow() override;

    void SetText(const std::string& lang) override;
    void OnShown() override;
    void OnHide() override;
    void HandleMessage(std::int32_t msgId, const std::any& para) override;
    void OnSystemBackKey() override;

    // The table position shown in `slot` on login day `loginDay` over `rowCount` rows.
    static int RowOfSlot(int loginDay, int slot, int rowCount);

    std::array<Slot, kSlots> slots;
    // Videos watched today, as read when the window was built.
    std::int32_t dayAdCount = 0;

protected:
    void OnPageBuilt() override;

private:
    void FillSlot(int s, const watchAdRewardItem& cfg);
    void Claim(int s);
};
