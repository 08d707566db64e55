/*
 * Opens the privacy, health and consent windows in the booted game and works them with clicks and
 * the back key. The first group checks which window opens or closes and what consent leaves behind
 * in the archive, the start-up flag and the quit request. The second group adds the tracking
 * helper and counts its log line, because the notice can end by button, by its own wait or by
 * being closed from outside, and the request must go out at most once.
 */
#include <string>

#include <gtest/gtest.h>

#include "channel/ads/IDFAHelper.h"
#include "channel/sdk/AppConfig.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/TextField.h"
#include "foundation/design_tables/TableExtension.h"
#include "foundation/save/Archive.h"
#include "foundation/startup/Splash.h"
#include "tests/ui/screens/settings/SettingsFixture.h"
#include "ui/screens/settings/IDFAWindow.h"
#include "ui/screens/settings/JianKangWindow.h"
#include "ui/screens/settings/OpenUrlWindow.h"
#include "ui/screens/settings/SelfInfoQueryWindow.h"
#include "ui/screens/settings/VeskoYSZCTongYiWindow.h"
#include "ui/screens/settings/VeskoYSZCWindow.h"
#include "ui/screens/settings/YinSiWindow.h"

namespace {

class ComplianceWindowsTest : public SettingsFixture {
protected:
    // Opens the window twice, once for each way of closing. Settle runs between them so that the
    // second Open does not meet the first window while it is still closing. A failed assertion
    // leaves only this helper, and the caller goes on with the next window.
    template <class W>
    void ExpectClosesWithButtonAndBackKey(const std::string& name) {
        SCOPED_TRACE(name);
        W* window = Open<W>(name);
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->uis, nullptr);
        Click(window->uis->closeBtn);
        EXPECT_FALSE(UI().IsOpen(name));
        Settle();
        ASSERT_NE(Open<W>(name), nullptr);
        BackKey();
        EXPECT_FALSE(UI().IsOpen(name));
        Settle();
    }
};

TEST_F(ComplianceWindowsTest, InformationPagesCloseWithTheirButtonAndTheBackKey) {
    ExpectClosesWithButtonAndBackKey<YinSiWindow>("YinSiWindow");
    ExpectClosesWithButtonAndBackKey<SelfInfoQueryWindow>("SelfInfoQueryWindow");
    ExpectClosesWithButtonAndBackKey<OpenUrlWindow>("OpenUrlWindow");
    ExpectClosesWithButtonAndBackKey<JianKangWindow>("JianKangWindow");
    ExpectClosesWithButtonAndBackKey<VeskoYSZCWindow>("VeskoYSZCWindow");
}

TEST_F(ComplianceWindowsTest, ThePrivacyCentreShowsEachDocumentInTheDocumentPage) {
    auto* centre = Open<YinSiWindow>("YinSiWindow");
    ASSERT_NE(centre, nullptr);
    const auto& uis = *centre->uis;
    for (const auto& button : {uis.yszcBtn, uis.yhxyBtn, uis.thirdsdkBtn, uis.xtqxBtn, uis.grxxsjBtn}) {
        SCOPED_TRACE(button->GetName());
        Click(button);
        EXPECT_TRUE(UI().IsOpen("OpenUrlWindow"));
        EXPECT_EQ(UI().GetWindowInfo("OpenUrlWindow")->layer, UILayer::HUD1);
        // Closed in every pass, so that the open page found next time must come from the next
        // button.
        UI().Close("OpenUrlWindow");
        Settle();
    }
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix:
    // a match gives 0 and anything else gives npos.
    for (const char* link : YinSiWindow::documentLinks) EXPECT_EQ(std::string(link).rfind("https://", 0), 0u);

    Click(uis.selfInfoBtn);
    EXPECT_TRUE(UI().IsOpen("SelfInfoQueryWindow"));
    EXPECT_TRUE(UI().GetWindowInfo("SelfInfoQueryWindow")->isCloseOnCloseAll);
}

TEST_F(ComplianceWindowsTest, PersonalInformationKeepsTheLabelSpacing) {
    auto* window = Open<SelfInfoQueryWindow>("SelfInfoQueryWindow");
    ASSERT_NE(window, nullptr);
    const auto& uis = *window->uis;
    // The number of spaces after the colon is part of the expected text: four for the version,
    // three for the game name and the channel.
    EXPECT_EQ(uis.versionTxt->GetText(), "版本号:    " + AppConfig::VERSION());
    EXPECT_EQ(uis.gameNameTxt->GetText(), std::string("游戏名称:   ") + SelfInfoQueryWindow::kProductName);
    EXPECT_EQ(uis.downloadChannelTxt->GetText(), "下载渠道:   官网");
    // The package's own texts stay.
    EXPECT_EQ(uis.realNameTxt->GetText(), "实名状态:    未实名");
    EXPECT_FALSE(uis.tipTxt->GetText().empty());
}

TEST_F(ComplianceWindowsTest, AgreeingStoresTheConsentAndReleasesStartUp) {
    // The flag is static, so it is cleared first; a true value afterwards can then only come from
    // agreeing.
    Splash::startLoad = false;
    auto* window = Open<VeskoYSZCTongYiWindow>("VeskoYSZCTongYiWindow");
    ASSERT_NE(window, nullptr);
    Click(window->uis->tongyiBtn);
    EXPECT_TRUE(Archive::Get(VeskoYSZCTongYiWindow::kConsentKey, false));
    EXPECT_TRUE(Splash::startLoad);
    EXPECT_FALSE(UI().IsOpen("VeskoYSZCTongYiWindow"));
    EXPECT_FALSE(engine->QuitRequested());
}

TEST_F(ComplianceWindowsTest, TheBackKeyClosesTheConsentWithoutAgreeing) {
    Splash::startLoad = false;
    ASSERT_NE(Open<VeskoYSZCTongYiWindow>("VeskoYSZCTongYiWindow"), nullptr);
    // Leaving this way is neither consent nor refusal: nothing is stored and start-up stays held
    // back.
    BackKey();
    EXPECT_FALSE(UI().IsOpen("VeskoYSZCTongYiWindow"));
    EXPECT_FALSE(Archive::Get(VeskoYSZCTongYiWindow::kConsentKey, false));
    EXPECT_FALSE(Splash::startLoad);
}

TEST_F(ComplianceWindowsTest, RefusingTheConsentQuits) {
    auto* window = Open<VeskoYSZCTongYiWindow>("VeskoYSZCTongYiWindow");
    ASSERT_NE(window, nullptr);
    Click(window->uis->butongyiBtn);
    // Refusing is the one choice here that asks the engine to quit, and it too leaves the consent
    // unset.
    EXPECT_TRUE(engine->QuitRequested());
    EXPECT_FALSE(Archive::Get(VeskoYSZCTongYiWindow::kConsentKey, false));
}

// Boots the game with the tracking helper in the scene, so that a request from the notice reaches
// a real receiver whose log line can be counted.
class TrackingNoticeTest : public SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        auto* holder = engine::SceneObject::Create("IDFAHelper");
        holder->AddComponent<IDFAHelper>();
        Frames(1);
        ASSERT_NE(IDFAHelper::Singleton(), nullptr);
    }
    // Written by the helper when the request reaches it, not by the window before it asks.
    static constexpr const char* kAsked = "IDFAHelper: tracking authorisation requested";
    // Runs whole frames for about `seconds` of game time.
    void Run(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

TEST_F(TrackingNoticeTest, GoesOnByItselfAfterFourSecondsAndAsksOnce) {
    UI().Open("IDFAWindow", UILayer::HUD1, true);
    // Cleared after opening, so the counts below cover only what happens during the wait.
    log.Clear();
    // At 60 frames a second this is 234 frames, and the next step adds 12. The checks at 234 and
    // 246 frames enclose the four seconds, which are 240 frames.
    Run(3.9f);
    EXPECT_TRUE(UI().IsOpen("IDFAWindow"));
    EXPECT_EQ(log.Count(kAsked), 0);
    Run(0.2f);
    EXPECT_FALSE(UI().IsOpen("IDFAWindow"));
    EXPECT_FALSE(Archive::NeedTipsIDFA());
    // Runs well past the close so that a repeated request would raise the count to 2.
    Run(5);
    EXPECT_EQ(log.Count(kAsked), 1);
}

TEST_F(TrackingNoticeTest, PressingTheButtonLateInTheWaitAsksOnlyOnce) {
    // Late enough that the wait would end during the close animation.
    for (const float at : {3.0f, 3.9f}) {
        SCOPED_TRACE(at);
        auto* window = dynamic_cast<IDFAWindow*>(UI().Open("IDFAWindow", UILayer::HUD1, true));
        ASSERT_NE(window, nullptr);
        log.Clear();
        Run(at);
        Click(window->uis->onBtn);
        EXPECT_FALSE(UI().IsOpen("IDFAWindow"));
        // Takes the two cases to about 6.0 and 6.9 s after opening, past the four-second mark, so
        // a wait that survived the click would ask a second time.
        Run(3);
        EXPECT_EQ(log.Count(kAsked), 1);
        EXPECT_EQ(UI().GetWindow("IDFAWindow"), nullptr);
    }
}

TEST_F(TrackingNoticeTest, IgnoresTheBackKeyAndAsksNothingWhenClosedFromOutside) {
    auto* window = dynamic_cast<IDFAWindow*>(UI().Open("IDFAWindow", UILayer::HUD1, true));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->uis->onBtn->GetTitle(), TableExtension::GetLanguageText(UI().curLanguage, 2204));
    log.Clear();
    Run(1);
    BackKey();
    EXPECT_TRUE(UI().IsOpen("IDFAWindow"));
    // Closed after one second by the manager instead of by the player. The five seconds that
    // follow pass the end of the wait, yet nothing is asked and the notice is still due.
    UI().CloseAllWindow(true);
    Run(5);
    EXPECT_EQ(log.Count(kAsked), 0);
    EXPECT_TRUE(Archive::NeedTipsIDFA());
}

}  // namespace
