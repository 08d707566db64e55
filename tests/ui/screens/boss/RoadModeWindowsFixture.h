#pragma once

#include <gtest/gtest.h>

#include "foundation/scenes/LogicSceneRegistry.h"
#include "tests/channel/support/ScriptedSdk.h"
#include "tests/game_support/GameFixture.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/boss/BossWindows.h"
#include "ui/screens/onelife/OneLifeWindows.h"
#include "ui/screens/rewards/RewardWindows.h"

namespace testing_support {

// The normal mode the result windows go back to.
class LobbySceneStandIn : public LogicSceneBase {
public:
    void Init() override { ExitDestory = false; }
};

// The booted game with the boss and one-life windows, the reward displays and a scripted channel.
class RoadModeWindowsFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_NE(Boot(), nullptr);
        if (!LogicSceneRegistry::Has("MainScene"))
            LogicSceneRegistry::Register<LobbySceneStandIn>("MainScene");
    }
    void BeforeSplash() override {
        RegisterRewardWindows();
        RegisterBossWindows();
        RegisterOneLifeWindows();
        ScriptedSdk::Install();
    }
    static UIManager& Ui() { return UIManager::Singleton(); }
    template <class W>
    static W* Open(const char* name) {
        return dynamic_cast<W*>(Ui().Open(name, UILayer::HUD1));
    }
};

}  // namespace testing_support
