#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "tests/channel/support/ScriptedSdk.h"
#include "tests/game_support/GameFixture.h"
#include "tools/designc/BlobWriter.h"
#include "ui/framework/UILayer.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerExtension.h"

namespace engine::ui {
class Panel;
}

// One message a reward or tip display received.
struct DisplayedMessage {
    std::string window;
    std::int32_t msgId = 0;
    std::any para;
};

// The real game booted with the daily windows joined, a scripted channel (videos end as the test
// says) and stand-ins for the reward and tip displays that record what they were handed.
class DailyFixture : public testing_support::GameFixture {
protected:
    void SetUp() override;
    void BeforeSplash() override;

    static UIManager& Ui() { return UIManager::Singleton(); }
    static testing_support::ScriptedSdk& Channel();

    template <class W>
    W* Open() {
        W* window = Ui().Open<W>(UILayer::HUD1);
        EXPECT_NE(window, nullptr);
        return window;
    }
    // Runs a button's click listeners, as a tap on it would.
    static void Click(const engine::ui::Button* button);
    // Lets the open animation finish, then presses the back key.
    void BackKey();

    // The rewards of the last flight or reward list shown; empty when none was shown.
    UIManagerExtension::RewardList LastShownRewards() const;
    // The start of the last flight (root coordinates).
    engine::Vector2 LastFlightStart() const;
    // The last tip text shown.
    std::string LastTip() const;
    // The reason of the last "resources_change" event and its amount; empty when none was tracked.
    std::string LastResourceReason() const;
    int LastResourceAmount() const;

    // Replaces design tables with rows written by the test, in blob form.
    static void LoadTables(const BlobWriter& blob);

    std::vector<DisplayedMessage> shown;
};
