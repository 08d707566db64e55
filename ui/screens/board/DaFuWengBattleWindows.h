#pragma once

#include <any>
#include <cstdint>

#include "ui/framework/BoundWindow.h"

class MainDaFuWengAIBattleSuccessWindowCollect;
class MainDaFuWengAIBattleFailWindowCollect;
class MainDaFuWengAIBattleGiveUpTipWindowCollect;

// The windows of a board duel: won, lost (revive by video or give up) and the give-up confirmation.
// Message 1 of the first two is the pair (player power, enemy power).

class DaFuWengAIBattleSuccessWindow : public BoundWindow<MainDaFuWengAIBattleSuccessWindowCollect> {
public:
    DaFuWengAIBattleSuccessWindow();
    ~DaFuWengAIBattleSuccessWindow() override;
    void HandleMessage(std::int32_t msgId, const std::any& para) override;
    void OnSystemBackKey() override { CloseSelf(); }

protected:
    void OnPageBuilt() override;
};

class DaFuWengAIBattleFailWindow : public BoundWindow<MainDaFuWengAIBattleFailWindowCollect> {
public:
    DaFuWengAIBattleFailWindow();
    ~DaFuWengAIBattleFailWindow() override;
    void HandleMessage(std::int32_t msgId, const std::any& para) override;
    void Revive();
    void GiveUp();

protected:
    void OnPageBuilt() override;

private:
    bool revived = false;  // one revive per lost duel, however many video answers arrive
};

class DaFuWengAIBattleGiveUpTipWindow : public BoundWindow<MainDaFuWengAIBattleGiveUpTipWindowCollect> {
public:
    DaFuWengAIBattleGiveUpTipWindow();
    ~DaFuWengAIBattleGiveUpTipWindow() override;
    void Yes();
    void No() { CloseSelf(); }

protected:
    void OnPageBuilt() override;
};
