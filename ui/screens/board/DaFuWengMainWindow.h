#pragma once

#include <any>
#include <cstdint>
#include <vector>

#include "ui/framework/BoundWindow.h"
#include "ui/framework/RewardItem.h"

class MainDaFuWengMainWindowCollect;

// The board mode's heads-up window: the coin, diamond and dice counts, the throw, the chosen die
// after a video, candy flying in from the board and the candy levels it pays.
class DaFuWengMainWindow : public BoundWindow<MainDaFuWengMainWindowCollect> {
public:
    // One candy level: the candy it costs and what it pays.
    struct TangGuoRow {
        int needCount = 0;
        int rewardItemId = 0;
        int rewardCount = 0;
    };
    // What one candy-level scan claims from `candy` starting at `level`: the rows claimed in order
    // stop at the first row the candy does not reach.
    struct TangGuoClaim {
        int candy = 0;
        int level = 0;
        std::vector<RewardItem> rewards;
    };
    static TangGuoClaim ClaimTangGuoLevels(int candy, int level, const std::vector<TangGuoRow>& rows);

    DaFuWengMainWindow();
    ~DaFuWengMainWindow() override;

    void OnShown() override;
    void OnHide() override;
    void OnSystemBackKey() override;
    void HandleMessage(std::int32_t msgId, const std::any& para) override;

    // The heads-up buttons' work, also reached by the player's taps.
    void Throw();
    void ChosenDie();
    void Leave();

protected:
    void OnPageBuilt() override;

private:
    void RefreshCounts(int evtId, const std::any& para);
    void RefreshTangGuo(int evtId, const std::any& para);
    void FlyTangGuo(int count, engine::Vector2 screenPoint);

    bool guideOffered = false;
};
