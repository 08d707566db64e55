#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Panel.h"
#include "tests/channel/support/ScriptedSdk.h"
#include "tests/game_support/GameFixture.h"
#include "ui/framework/BaseWindow.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/rewards/RewardWindows.h"

namespace testing_support {

// The booted game with the reward displays registered and a scripted channel whose video
// readiness a test can switch.
class RewardsFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_NE(Boot(), nullptr);
    }
    void BeforeSplash() override {
        RegisterRewardWindows();
        ScriptedSdk::Install();
    }

    static UIManager& Ui() { return UIManager::Singleton(); }
    static engine::ui::Panel* Pane(const std::string& window) {
        BaseWindow* w = Ui().GetWindow(window);
        return w ? w->GetContentPane() : nullptr;
    }
    // The children of `parent` made from the component `resName`.
    static std::vector<engine::ui::Panel*> Made(const engine::ui::Panel* parent, const std::string& resName) {
        std::vector<engine::ui::Panel*> found;
        if (!parent) return found;
        for (int i = 0; i < parent->NumChildren(); ++i)
            if (auto* c = dynamic_cast<engine::ui::Panel*>(parent->GetChildAt(i));
                c && c->GetName() == resName)
                found.push_back(c);
        return found;
    }
};

}  // namespace testing_support
