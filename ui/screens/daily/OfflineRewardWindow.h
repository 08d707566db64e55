#pragma once

#include <cstdint>
#include <string>

#include "ui/framework/BoundWindow.h"

class MainOfflineRewardWindowCollect;

// Coins for the time away: a base amount that grows with the minutes offline up to a day, or five
// times that after a rewarded video. Opened as a lobby popup with message 1 and the minutes.
class OfflineRewardWindow : public BoundWindow<MainOfflineRewardWindowCollect> {
public:
    static constexpr std::int32_t kMaxMinutes = 1440;
    static constexpr std::int32_t kVideoMultiple = 5;

    OfflineRewardWindow();
    ~OfflineRewardWindow() override;

    void HandleMessage(std::int32_t msgId, const std::any& para) override;
    void OnSystemBackKey() override;

    // The base coins for the minutes offline.
    static std::int32_t BaseReward(std::int32_t minutes);

    // Minutes offline as received.
    std::int32_t offlineTime = 0;
    std::int32_t baseRewad = 0;
    std::int32_t multRewad = 0;

protected:
    void OnPageBuilt() override;

private:
    void OnCloseBtn();
    void OnDouble();
    // Grants the coins, flying from the claim button, and closes.
    // Pays once per opening; a second or late video answer finds `taken` set.
    void Take(std::int32_t coins);
    bool taken = false;
};
