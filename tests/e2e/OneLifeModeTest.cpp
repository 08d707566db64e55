#include <algorithm>
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/TextField.h"
#include "foundation/design_tables/TableExtension.h"
#include "foundation/save/Archive.h"
#include "foundation/scenes/LogicSceneManager.h"
#include "gameplay/modes/MainScene.h"
#include "gameplay/onelife/OneLifePassScene.h"
#include "tests/channel/support/ScriptedSdk.h"
#include "tests/e2e/FinishLine.h"
#include "tests/e2e/LevelReports.h"
#include "tests/e2e/RoadModeFixture.h"
#include "ui/framework/bindings/MainOneLifePassEndWindowCollect.h"
#include "ui/framework/bindings/MainOneLifePassFailWindowCollect.h"
#include "ui/framework/bindings/MainOneLifePassInfoWindowCollect.h"
#include "ui/framework/bindings/MainOneLifePassTipWindowCollect.h"
#include "ui/framework/bindings/MainOneLifePassWindowCollect.h"
#include "ui/screens/onelife/OneLifePassEndWindow.h"
#include "ui/screens/onelife/OneLifePassFailWindow.h"
#include "ui/screens/onelife/OneLifePassInfoWindow.h"
#include "ui/screens/onelife/OneLifePassTipWindow.h"
#include "ui/screens/onelife/OneLifePassWindow.h"

namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

// The real game from a new install that has passed enough levels for the one-life pass, played from
// the lobby's battle page through the input source. The first opening of the pass begins at the
// start of the day after the first launch (15 hours after the fixture's clock starts), lasts six hours
// and comes back after two more.
class OneLifeModeTest : public RoadModeFixture {
protected:
    void SetUp() override {
        RoadModeFixture::SetUp();
        Archive::SetTotalPassLevelCount(Tuning(AnythingId::OneLifePassMinLevels)->intValue());
    }

    static const AnythingItem* Tuning(AnythingId id) { return Tables().AnythingSet.GetItem(id); }
    static int MaxTries() { return Tuning(AnythingId::OneLifePassMaxTries)->intValue(); }
    static OneLifePassScene* Scene() {
        return LogicSceneManager::Singleton().GetCurScene<OneLifePassScene>();
    }
    void Wait(std::chrono::seconds by) {
        clock->Advance(by);
        Seconds(1.1f);  // the screens read the clock once a second
    }
    // The battle page's one-life button: the overview while an opening runs, else the notice.
    void PressPassButton() {
        ASSERT_NO_FATAL_FAILURE(OpenBattlePage());
        Tap(lobby->uis->BattlePage.oneLifePassBtn.Get());
    }
    OneLifePassInfoWindow* Info() {
        auto* info = Window<OneLifePassInfoWindow>("OneLifePassInfoWindow");
        return info && info->uis && Ui().IsOpen("OneLifePassInfoWindow") ? info : nullptr;
    }
    // Into the first opening and through the overview's play button into the run's next stage.
    void EnterRun() {
        Wait(hours(15) + minutes(1));
        ASSERT_NO_FATAL_FAILURE(PressPassButton());
        ASSERT_NE(Info(), nullptr);
        Tap(Info()->uis->playBtn.Get());
        ASSERT_NE(Scene(), nullptr);
        EXPECT_EQ(Ui().GetTopWindow(), "OneLifePassWindow");
    }
    // The finger on the view starts the stage: the car drives at the mode's engine speeds under a
    // boost that does not run out.
    void StartStage() {
        ASSERT_NO_FATAL_FAILURE(TouchView());
        // No rank or kill is asserted here: the stages are won by crossing the line and lost by
        // the car's own death, which a rival's hit must not bring early.
        ClearRivals();
        ASSERT_FALSE(Scene()->pause);
        ASSERT_TRUE(Runtime()->isPlaying);
        EXPECT_TRUE(Ui().IsOpen("BattleWindow"));
        EXPECT_FALSE(Ui().IsOpen("OneLifePassWindow"));
        CarPlayer* host = Host();
        ASSERT_NE(host, nullptr);
        const auto& rpm = Tuning(AnythingId::OneLifePassCarRpm)->floatArray();
        // Upgrades and weapons add alike to both speeds.
        EXPECT_GE(host->maxRPM(), rpm[0]);
        EXPECT_FLOAT_EQ(host->accelerateMaxRPM() - host->maxRPM(), rpm[1] - rpm[0]);
        EXPECT_TRUE(host->isAccelerating);
    }
    // The run was reset and the player is back in the lobby under the overview.
    static void BackInTheLobbyUnderTheOverview() {
        EXPECT_EQ(Archive::GetOneLifePassCmpLevelCount(), 0);
        EXPECT_FALSE(Archive::IsOneLifePassCurIndexStart());
        EXPECT_EQ(Archive::GetOneLifePassRebirthAdCount(), 3);
        EXPECT_NE(LogicSceneManager::Singleton().GetCurScene<MainScene>(), nullptr);
        EXPECT_TRUE(Ui().IsOpen("MainWindow"));
        EXPECT_TRUE(Ui().IsOpen("OneLifePassInfoWindow"));
        EXPECT_FALSE(Ui().IsOpen("BattleWindow"));
        ASSERT_NE(Runtime(), nullptr);
        EXPECT_EQ(Runtime()->levelType, GameLevelType::Normal);
    }
};

// Outside an opening the button shows the notice; an opening offers the full tries, a play spends one
// and a started run goes on without another; tries come back one per refill period; the overview
// closes itself as the opening ends, and the next opening refills the tries and starts a new run.
TEST_F(OneLifeModeTest, TheScheduleGatesThePassAndTriesAreSpentAndRefilled) {
    ASSERT_NO_FATAL_FAILURE(PressPassButton());
    EXPECT_EQ(Ui().GetTopWindow(), "OneLifePassTipWindow");
    auto* tip = Window<OneLifePassTipWindow>("OneLifePassTipWindow");
    ASSERT_TRUE(tip && tip->uis);
    Tap(tip->uis->closeBtn.Get());
    EXPECT_FALSE(Ui().IsOpen("OneLifePassTipWindow"));

    Wait(hours(15) + minutes(1));
    Tap(lobby->uis->BattlePage.oneLifePassBtn.Get());
    ASSERT_NE(Info(), nullptr);
    EXPECT_EQ(Archive::GetOneLifePassTiaoZhanCount(), MaxTries());
    EXPECT_FALSE(Info()->uis->cooldownTxt->IsVisible());  // full: nothing to refill
    EXPECT_EQ(Info()->uis->haveLifeCountCtr->GetSelectedPage(), "yes");
    Tap(Info()->uis->playBtn.Get());
    ASSERT_NE(Scene(), nullptr);
    EXPECT_EQ(Archive::GetOneLifePassTiaoZhanCount(), MaxTries() - 1);
    EXPECT_TRUE(Archive::IsOneLifePassCurIndexStart());

    // Leaving before the start keeps the run: back in, no try is spent.
    auto* overlay = Window<OneLifePassWindow>("OneLifePassWindow");
    ASSERT_TRUE(overlay && overlay->uis);
    Tap(overlay->uis->backBtn.Get());
    ASSERT_NE(LogicSceneManager::Singleton().GetCurScene<MainScene>(), nullptr);
    ASSERT_NO_FATAL_FAILURE(PressPassButton());
    ASSERT_NE(Info(), nullptr);
    EXPECT_EQ(Info()->uis->playBtn->GetTitle(),
              TableExtension::GetLanguageTextFormat(1907, MaxTries() - 1, MaxTries()));
    EXPECT_TRUE(Info()->uis->cooldownTxt->IsVisible());
    Tap(Info()->uis->playBtn.Get());
    ASSERT_NE(Scene(), nullptr);
    EXPECT_EQ(Archive::GetOneLifePassTiaoZhanCount(), MaxTries() - 1);
    Tap(Window<OneLifePassWindow>("OneLifePassWindow")->uis->backBtn.Get());

    // One refill period later the spent try is back.
    ASSERT_NO_FATAL_FAILURE(PressPassButton());
    ASSERT_NE(Info(), nullptr);
    Wait(seconds(Tuning(AnythingId::OneLifePassTryRefillSeconds)->intValue()));
    EXPECT_EQ(Archive::GetOneLifePassTiaoZhanCount(), MaxTries());
    EXPECT_FALSE(Info()->uis->cooldownTxt->IsVisible());

    // The opening ends under the overview; the next one starts a new run with full tries.
    Archive::SubOneLifePassTiaoZhanCount();
    Wait(hours(6));
    EXPECT_EQ(Info(), nullptr);
    Tap(lobby->uis->BattlePage.oneLifePassBtn.Get());
    EXPECT_EQ(Ui().GetTopWindow(), "OneLifePassTipWindow");
    Ui().Close("OneLifePassTipWindow");
    Wait(hours(2));
    Tap(lobby->uis->BattlePage.oneLifePassBtn.Get());
    ASSERT_NE(Info(), nullptr);
    EXPECT_EQ(Archive::GetOneLifePassActiveIndex(), 1);
    EXPECT_FALSE(Archive::IsOneLifePassCurIndexStart());
    EXPECT_EQ(Archive::GetOneLifePassTiaoZhanCount(), MaxTries());

    // With no try left the overview offers a video, which brings one try and plays.
    while (Archive::GetOneLifePassTiaoZhanCount() > 0) Archive::SubOneLifePassTiaoZhanCount();
    Seconds(1.1f);
    EXPECT_EQ(Info()->uis->haveLifeCountCtr->GetSelectedPage(), "no");
    // The handler itself: the play button is hidden on this page, and its handler spends nothing.
    Info()->uis->playBtn->clicked.Call();
    EXPECT_NE(Info(), nullptr);
    Video(Answer::AfterFrames, 10);
    Tap(Info()->uis->adBtn.Get());
    Frames(20);
    ASSERT_NE(Scene(), nullptr);
    EXPECT_EQ(Archive::GetOneLifePassTiaoZhanCount(), 0);
    EXPECT_TRUE(Archive::IsOneLifePassCurIndexStart());
}

// The nine stages of a pass, each a level of its challenge row, won one after another: every win
// counts the stage and pays the drawn reward, the next stage loads, and the ninth win ends the run in
// the lobby under the overview.
TEST_F(OneLifeModeTest, NineStagesWonInARowCompleteThePass) {
    ASSERT_NO_FATAL_FAILURE(EnterRun());
    for (int stage = 0; stage < OneLifePassScene::StagesPerPass; ++stage) {
        SCOPED_TRACE(stage);
        ASSERT_NE(Scene(), nullptr);
        const challengeItem* row = OneLifePassScene::ChallengeOfStage(stage);
        ASSERT_EQ(Scene()->oneLifePassLevelCfg, row);
        const auto& levels = row->levels();
        ASSERT_NE(std::find(levels.begin(), levels.end(), Scene()->levelCfg->id()), levels.end());
        EXPECT_EQ(Runtime()->levelType, GameLevelType::OneLifePass);
        ASSERT_NO_FATAL_FAILURE(StartStage());
        if (stage == 0) {
            LiftFinger();  // lifting the finger leaves the car driving
            EXPECT_FALSE(Host()->idlingDrive);
        }
        // Across the finish line.
        e2e_steps::PutAcrossTheFinish();
        ASSERT_TRUE(RunUntil([] { return Ui().IsOpen("OneLifePassEndWindow"); }, 5));
        EXPECT_TRUE(Scene()->pause);
        EXPECT_FALSE(Ui().IsOpen("BattleWindow"));
        EXPECT_EQ(Archive::GetOneLifePassCmpLevelCount(), stage + 1);
        LiftFinger();

        auto* end = Window<OneLifePassEndWindow>("OneLifePassEndWindow");
        ASSERT_TRUE(end && end->uis);
        ASSERT_NE(end->rewardCfg, nullptr);
        EXPECT_EQ(end->uis->endBtn->GetTitle(), TableExtension::GetLanguageText(stage == 8 ? 1919 : 1918));
        const int item = end->rewardCfg->itemId();
        const int count = end->rewardCount;
        const auto& range = end->rewardCfg->count();
        EXPECT_GE(count, range.front());
        EXPECT_LE(count, std::max(range.front(), range.back()));
        const int before = Archive::GetItemCount(item);
        // The row's page shows one of the two collect buttons beside the video.
        Tap(end->uis->endBtn->IsShownByPages() ? end->uis->endBtn.Get() : end->uis->end1Btn.Get());
        Seconds(1.0f);
        Ui().Close("RewardWindow");
        EXPECT_FALSE(Ui().IsOpen("OneLifePassEndWindow"));
        EXPECT_EQ(Archive::GetItemCount(item), before + count);
    }
    BackInTheLobbyUnderTheOverview();
}

// A death opens the lost screen; a video revives the car as a trial car of the stage's row, and the
// next touch starts it at the mode's speeds again; a second death with no revive left and the retry
// button end the run.
TEST_F(OneLifeModeTest, ARunIsRevivedOnceAndThenLost) {
    ASSERT_NO_FATAL_FAILURE(EnterRun());
    ASSERT_NO_FATAL_FAILURE(StartStage());
    const int tries = Archive::GetOneLifePassTiaoZhanCount();
    ASSERT_NO_FATAL_FAILURE(Die("OneLifePassFailWindow"));
    EXPECT_TRUE(Scene()->pause);
    EXPECT_EQ(Archive::GetOneLifePassCmpLevelCount(), 0);
    auto* fail = Window<OneLifePassFailWindow>("OneLifePassFailWindow");
    ASSERT_TRUE(fail && fail->uis);
    EXPECT_EQ(fail->uis->haveAdCountCtr->GetSelectedPage(), "yes");
    const auto& cars = Scene()->oneLifePassLevelCfg->reviveRandomCarIds();
    EXPECT_NE(std::find(cars.begin(), cars.end(), fail->tryCarId), cars.end());
    const int trialCar = fail->tryCarId;
    Video(Answer::AfterFrames, 20);
    Tap(fail->uis->adBtn.Get());
    Tap(fail->uis->adBtn.Get());
    Frames(30);
    EXPECT_FALSE(Ui().IsOpen("OneLifePassFailWindow"));
    EXPECT_EQ(Archive::GetOneLifePassRebirthAdCount(), 2);  // one revive, however many presses
    EXPECT_EQ(Runtime()->statistics->rebirthCount, 1);
    EXPECT_TRUE(Ui().IsOpen("BattleWindow"));
    ASSERT_NE(Host(), nullptr);
    ASSERT_NE(Host()->cfg(), nullptr);
    EXPECT_EQ(Host()->cfg()->id(), trialCar);
    EXPECT_FALSE(Runtime()->isPlaying);
    ASSERT_NO_FATAL_FAILURE(StartStage());

    // With the revives of the run spent, the lost screen offers the retry alone.
    while (Archive::GetOneLifePassRebirthAdCount() > 0) Archive::SubOneLifePassRebirthAdCount();
    ASSERT_NO_FATAL_FAILURE(Die("OneLifePassFailWindow"));
    fail = Window<OneLifePassFailWindow>("OneLifePassFailWindow");
    ASSERT_TRUE(fail && fail->uis);
    EXPECT_EQ(fail->uis->haveAdCountCtr->GetSelectedPage(), "no");
    Tap(fail->uis->chongxintiaozhanBtn.Get());
    EXPECT_FALSE(Ui().IsOpen("OneLifePassFailWindow"));
    BackInTheLobbyUnderTheOverview();
    EXPECT_EQ(Archive::GetOneLifePassTiaoZhanCount(), tries);
}

// The same game on a channel that records what it tracks.
class OneLifeReportsTest : public OneLifeModeTest {
protected:
    void BeforeSplash() override { testing_support::ScriptedSdk::Install(); }
};

// A stage reports its start under its number in the run; won, its end under the stages now cleared;
// given up from the lost screen, its end as lost.
TEST_F(OneLifeReportsTest, AWonAndALostStageReportTheirStartAndEnd) {
    ASSERT_NO_FATAL_FAILURE(EnterRun());
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        const int cleared = Archive::GetOneLifePassCmpLevelCount();
        const std::size_t from = e2e_reports::EventCount();
        ASSERT_NO_FATAL_FAILURE(StartStage());
        const float startedAt = engine::Time::GetTime();
        Seconds(1.0f);
        float drove = 0;
        if (won) {
            e2e_steps::PutAcrossTheFinish();
            ASSERT_TRUE(RunUntil([] { return Ui().IsOpen("OneLifePassEndWindow"); }, 5));
            drove = engine::Time::GetTime() - startedAt;
        } else {
            while (Archive::GetOneLifePassRebirthAdCount() > 0) Archive::SubOneLifePassRebirthAdCount();
            ASSERT_NO_FATAL_FAILURE(Die("OneLifePassFailWindow"));
            auto* fail = Window<OneLifePassFailWindow>("OneLifePassFailWindow");
            ASSERT_TRUE(fail && fail->uis);
            Tap(fail->uis->chongxintiaozhanBtn.Get());
            ASSERT_FALSE(Ui().IsOpen("OneLifePassFailWindow"));
        }
        // Given up, the run is reset and the lobby's level loaded before the end is reported: it
        // counts one past no stage and reads the fresh level's time, none yet.
        e2e_reports::ExpectOneLevel(e2e_reports::LevelReportsSince(from), "onelife", cleared + 1,
                                    won ? cleared + 1 : 1, won, drove);
        if (won) {
            LiftFinger();
            auto* end = Window<OneLifePassEndWindow>("OneLifePassEndWindow");
            ASSERT_TRUE(end && end->uis);
            Tap(end->uis->endBtn->IsShownByPages() ? end->uis->endBtn.Get() : end->uis->end1Btn.Get());
            Seconds(1.0f);
            Ui().Close("RewardWindow");
            ASSERT_NE(Scene(), nullptr);  // the next stage stands loaded
        }
    }
}

}  // namespace
