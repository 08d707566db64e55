#include <string>

#include <gtest/gtest.h>

#include "app/InputStageFeed.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/prefs/Prefs.h"
#include "foundation/assets/ResHelper.h"
#include "tests/game_support/GameFixture.h"
#include "ui/framework/UILayer.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/bindings/MainSettingWindowCollect.h"
#include "ui/screens/settings/SettingWindow.h"

namespace {

// The real game with the sound switch as the player left it, its settings window open, and every
// control pressed by a finger through the input source.
class ButtonClickSoundTest : public testing_support::GameFixture, public testing::WithParamInterface<bool> {
protected:
    void BeforeSplash() override { engine::Prefs::SetInt("SoundFlag", GetParam() ? 0 : 1); }

    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_NE(Boot(), nullptr);
        // As the game's run does: fingers on the input source reach the interface.
        InputStageFeed::Install();
        CloseBootWindows();
        const auto clip = ResHelper::GetSoundClip(ResHelper::ClickSoundId);
        ASSERT_NE(clip, nullptr);
        clickName = clip->GetName();
        UIManager::Singleton().Open("SettingWindow", UILayer::HUD1, true);
        Frames(60);
        window = dynamic_cast<SettingWindow*>(UIManager::Singleton().GetWindow("SettingWindow"));
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->uis, nullptr);
        ASSERT_NE(engine::AudioSystem::Get().Recorder(), nullptr);
    }

    int Clicks() const { return engine::AudioSystem::Get().Recorder()->StartCount(clickName); }
    // Clicks heard from one tap on a button; by default the music switch, which leaves the sound
    // switch alone.
    int ClicksOfOneTap(const engine::ui::Widget* button = nullptr) {
        const int before = Clicks();
        TapInput(button ? button : window->uis->musicToggleBtn.Get());
        return Clicks() - before;
    }
    void TapSoundSwitch() { TapInput(window->uis->soundToggleBtn.Get()); }

    std::string clickName;
    SettingWindow* window = nullptr;
};

TEST_P(ButtonClickSoundTest, ATapClicksExactlyWhileTheSoundSwitchIsOn) {
    const bool bootedOn = GetParam();
    ASSERT_EQ(ResHelper::SoundFlag(), bootedOn);
    EXPECT_EQ(ClicksOfOneTap(), bootedOn ? 1 : 0);

    // Each flip of the switch, tapped in the window, takes the click away or brings it back.
    for (int flip = 0; flip < 3; ++flip) {
        TapSoundSwitch();
        const bool on = ResHelper::SoundFlag();
        ASSERT_EQ(on, bootedOn == (flip % 2 == 1));
        EXPECT_EQ(ClicksOfOneTap(), on ? 1 : 0) << "after flip " << flip;
    }
    // A plain button clicks the same way.
    EXPECT_EQ(ClicksOfOneTap(window->uis->closeBtn.Get()), ResHelper::SoundFlag() ? 1 : 0);
    EXPECT_FALSE(UIManager::Singleton().IsOpen("SettingWindow"));
}

INSTANTIATE_TEST_SUITE_P(SoundAtBoot, ButtonClickSoundTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "On" : "Off"; });

}  // namespace
