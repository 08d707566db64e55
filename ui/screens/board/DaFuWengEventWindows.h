#pragma once

#include <any>
#include <cstdint>

#include "ui/framework/BoundWindow.h"

class MainDaFuWengRandomEventRewardWindowCollect;
class MainDaFuWengBaoXiangWindowCollect;
class dafuwenRandomEventItem;

// The windows of the board cells that pay: the random event and the big chest.

// One random event drawn when built: its plain amount, or its video amount after a video.
class DaFuWengRandomEventRewardWindow : public BoundWindow<MainDaFuWengRandomEventRewardWindowCollect> {
public:
    DaFuWengRandomEventRewardWindow();
    ~DaFuWengRandomEventRewardWindow() override;
    void Get();
    void AdGet();
    // The video placement of an event's item.
    static const char* Placement(int itemId);

    const dafuwenRandomEventItem* eventCfg = nullptr;

protected:
    void OnPageBuilt() override;

private:
    void Pay(int count);
};

// The chest opening: the rewards (already in the save) pop out one by one; confirming ends the
// chest event and builds a new board.
class DaFuWengBaoXiangWindow : public BoundWindow<MainDaFuWengBaoXiangWindowCollect> {
public:
    static constexpr float OpenDelay = 1.75f;
    static constexpr float PopInterval = 0.4f;

    DaFuWengBaoXiangWindow();
    ~DaFuWengBaoXiangWindow() override;
    void HandleMessage(std::int32_t msgId, const std::any& para) override;
    void Confirm();
    // Closes without telling the board; no button is bound to it.
    void CloseOnly() { CloseSelf(); }

protected:
    void OnPageBuilt() override;
};
