#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "channel/sdk/TolvoTestSdk.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TextField.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/save/Archive.h"
#include "tests/gameplay/board/BoardFixture.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/bindings/MainDaFuWengMainWindowCollect.h"
#include "ui/framework/bindings/MainDaFuWengRandomEventRewardWindowCollect.h"
#include "ui/framework/bindings/MainDaFuWengTangGuoLevelInfosWindowCollect.h"
#include "ui/framework/bindings/MainDaFuWengTangGuoLevelItemCollect.h"
#include "ui/framework/bindings/MainDaFuWengZhiDingShaiZiWindowCollect.h"
#include "ui/screens/board/DaFuWengEventWindows.h"
#include "ui/screens/board/DaFuWengMainWindow.h"
#include "ui/screens/board/DaFuWengSideWindows.h"

namespace {

using Answer = TolvoTestSdk::VideoSettings::Answer;

constexpr int kDice = 3;

// The board entered as a new install, every window of the board pressed where a player's finger
// lands.
class BoardWindowsTest : public testing_support::BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(EnterBoard());
        hud = Window<DaFuWengMainWindow>("DaFuWengMainWindow");
        ASSERT_TRUE(hud && hud->uis);
        // A new install's first visit points the tutorial at the die button; the player follows it.
        Archive::SetItemCount(kDice, 1);
        Seconds(0.5f);
        ASSERT_TRUE(Ui().IsOpen("GuideWindow"));
        TapInput(hud->uis->saiziBtn.Get());
        ASSERT_TRUE(RunUntil(DaFuWengState::Play));
        Seconds(2.5f);  // the throw's candy flies in
        ASSERT_FALSE(Ui().IsOpen("GuideWindow"));
    }
    static UIManager& Ui() { return UIManager::Singleton(); }
    template <class W>
    static W* Window(const std::string& name) {
        return dynamic_cast<W*>(Ui().GetWindow(name));
    }

    DaFuWengMainWindow* hud = nullptr;
};

// The chosen-face button opens the face list only while the board waits for a throw; a face cell,
// after a watched video, throws the die of that face and spends no die.
TEST_F(BoardWindowsTest, AChosenFaceCellThrowsThatFaceAfterAVideo) {
    ASSERT_TRUE(hud->uis->zhidingsaiziBtn->IsVisible());  // the test channel has a video ready
    Archive::SetItemCount(kDice, 3);

    Board()->SetState(DaFuWengState::Move);
    TapInput(hud->uis->zhidingsaiziBtn.Get());
    EXPECT_FALSE(Ui().IsOpen("DaFuWengZhiDingShaiZiWindow"));
    Board()->SetState(DaFuWengState::Play);

    for (int k : {2, 0, 5}) {
        SCOPED_TRACE(k);
        TapInput(hud->uis->zhidingsaiziBtn.Get());
        auto* faces = Window<DaFuWengZhiDingShaiZiWindow>("DaFuWengZhiDingShaiZiWindow");
        ASSERT_TRUE(faces && faces->uis);
        ASSERT_EQ(faces->uis->itemList->NumChildren(), 6);

        // A video that fails throws nothing and leaves the list open.
        TolvoTestSdk::Video() = {Answer::Failed, 0};
        TapInput(faces->uis->itemList->GetChildAt(k));
        EXPECT_TRUE(Ui().IsOpen("DaFuWengZhiDingShaiZiWindow"));
        EXPECT_EQ(Board()->GetState(), DaFuWengState::Play);

        // From cell 2 every face lands on an empty cell, short of the chest.
        PutRobotOn(2);
        TolvoTestSdk::Video() = {Answer::AtOnce, 0};
        TapInput(faces->uis->itemList->GetChildAt(k));
        EXPECT_FALSE(Ui().IsOpen("DaFuWengZhiDingShaiZiWindow"));
        EXPECT_NE(Board()->GetState(), DaFuWengState::Play);
        ASSERT_TRUE(RunUntil(DaFuWengState::Play));
        EXPECT_EQ(RobotCell(), 2 + k + 1);
        EXPECT_EQ(Archive::GetItemCount(kDice), 3);
    }

    // The close button takes the list away without a throw.
    TapInput(hud->uis->zhidingsaiziBtn.Get());
    auto* faces = Window<DaFuWengZhiDingShaiZiWindow>("DaFuWengZhiDingShaiZiWindow");
    ASSERT_TRUE(faces && faces->uis);
    TapInput(faces->uis->closeBtn.Get());
    EXPECT_FALSE(Ui().IsOpen("DaFuWengZhiDingShaiZiWindow"));
    EXPECT_EQ(Board()->GetState(), DaFuWengState::Play);
}

// The candy button lists the candy levels highest first, those below the saved level claimed, and
// scrolls the next one to claim to the top.
TEST_F(BoardWindowsTest, TheCandyLevelListShowsTheHighestFirstAndMarksThoseClaimed) {
    const auto& rows = ConfigsManager::Instance().dafuwenTangGuoLevelRewardSet.getList();
    const int count = static_cast<int>(rows.size());
    ASSERT_GE(count, 4);
    const int claimed = count - 2;
    Archive::SetDaFuWengTangGuoLevel(claimed);
    TapInput(hud->uis->levelRewardBtn.Get());
    auto* list = Window<DaFuWengTangGuoLevelInfosWindow>("DaFuWengTangGuoLevelInfosWindow");
    ASSERT_TRUE(list && list->uis);
    engine::ui::ListView* cells = list->uis->itemList.Get();
    ASSERT_EQ(cells->NumChildren(), count);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        auto* panel = dynamic_cast<engine::ui::Panel*>(cells->GetChildAt(i));
        ASSERT_NE(panel, nullptr);
        const MainDaFuWengTangGuoLevelItemCollect cell(panel);
        const int level = count - i;  // counted from 1
        EXPECT_EQ(cell.levelTxt->GetText(), std::to_string(level));
        EXPECT_EQ(cell.haveTopCtr->GetSelectedPage(), i == 0 ? "false" : "true");
        EXPECT_EQ(cell.getCtr->GetSelectedPage(), level - 1 < claimed ? "yes" : "no");
    }
    Seconds(1.0f);  // the scroll animates
    EXPECT_EQ(cells->FirstVisibleChild(), count - claimed);

    TapInput(list->uis->closeBtn.Get());
    EXPECT_FALSE(Ui().IsOpen("DaFuWengTangGuoLevelInfosWindow"));
}

// The random event pays its plain amount from one button and its video amount from the other,
// each event's item behind its own video placement.
TEST_F(BoardWindowsTest, TheRandomEventPaysThePlainOrTheVideoAmount) {
    struct Placement {
        int item;
        const char* placement;
    };
    for (const Placement p :
         {Placement{1, "DFWRandomGem"}, Placement{2, "DFWRandomCoin"}, Placement{3, "DFWRandomDice"},
          Placement{4, "DFWRandomBlueprint"}, Placement{106, "DFWRandomBlueprint"}})
        EXPECT_STREQ(DaFuWengRandomEventRewardWindow::Placement(p.item), p.placement) << p.item;

    // Every candy level claimed, so candy paid by an event stays candy.
    Archive::SetDaFuWengTangGuoLevel(
        static_cast<int>(ConfigsManager::Instance().dafuwenTangGuoLevelRewardSet.getList().size()));
    TolvoTestSdk::Video() = {Answer::AtOnce, 0};
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        const bool video = seed % 2 == 0;
        engine::Random::Seed(seed);
        Ui().Open("DaFuWengRandomEventRewardWindow", UILayer::HUD3);
        Frames(2);
        auto* event = Window<DaFuWengRandomEventRewardWindow>("DaFuWengRandomEventRewardWindow");
        ASSERT_TRUE(event && event->uis && event->eventCfg);
        const int item = event->eventCfg->ImtemId();
        const int amount = video ? event->eventCfg->adCount() : event->eventCfg->count();
        const int before = Archive::GetItemCount(item);
        TapInput(video ? event->uis->adGetBtn.Get() : event->uis->getBtn.Get());
        Seconds(0.5f);
        EXPECT_FALSE(Ui().IsOpen("DaFuWengRandomEventRewardWindow"));
        EXPECT_EQ(Archive::GetItemCount(item), before + amount) << item;
        Ui().CloseAllWindow(true);
        Ui().Open("DaFuWengMainWindow", UILayer::MainUI);
        Frames(2);
    }
}

}  // namespace
