#include <algorithm>
#include <chrono>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "app/InputStageFeed.h"
#include "channel/sdk/TolvoTestSdk.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Stage.h"
#include "engine/ui/TextField.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/design_tables/bossSelectSet.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/EventID.h"
#include "foundation/save/Archive.h"
#include "foundation/scenes/LogicSceneManager.h"
#include "gameplay/board/DaFuWengScene.h"
#include "gameplay/cars/CarPlayer.h"
#include "gameplay/level/LevelRuntime.h"
#include "gameplay/modes/MainScene.h"
#include "tests/channel/support/ScriptedSdk.h"
#include "tests/e2e/FinishLine.h"
#include "tests/e2e/LevelReports.h"
#include "tests/game_support/GameFixture.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/bindings/MainBattleWindowCollect.h"
#include "ui/framework/bindings/MainEndWindowCollect.h"
#include "ui/framework/bindings/MainFailWindowCollect.h"
#include "ui/screens/race/BattleWindow.h"
#include "ui/screens/race/EndWindow.h"
#include "ui/screens/race/FailWindow.h"

namespace {

using Answer = TolvoTestSdk::VideoSettings::Answer;

// The real game from a new install, played through the input source: taps on shown buttons reach
// the interface as a finger's would, touches on the 3D view start and steer the race.
class RaceTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_NE(Boot(), nullptr);
        InputStageFeed::Install();
        Frames(5);
    }

    static UIManager& Ui() { return UIManager::Singleton(); }
    static LevelRuntime* Runtime() { return LevelRuntime::Singleton(); }
    static CarPlayer* Host() { return Runtime() ? Runtime()->host.Get() : nullptr; }
    template <class W>
    static W* Window(const std::string& name) {
        return dynamic_cast<W*>(Ui().GetWindow(name));
    }

    // A finger on the middle of a widget, through the input source.
    void Tap(const engine::ui::Widget* widget) { TapInput(widget); }
    // Autoplay until `until` holds or the frame budget runs out.
    template <class F>
    bool PlayUntil(Autoplay& player, F until, int frames = 60 * 600) {
        for (int i = 0; i < frames; ++i) {
            if (until()) return true;
            Frames(1);
            player.Step();
        }
        return until();
    }
    // Whether the computer cars stay on the road for the race (ranks and kills are theirs to take)
    // or leave it at the start, for a test about the player's car alone.
    enum class Rivals { Race, Clear };
    // Clears the lobby popups and starts the race with one touch held on the 3D view.
    void StartRace(Autoplay& player, Rivals rivals) {
        ASSERT_TRUE(PlayUntil(
            player, [] { return Runtime() && Runtime()->isPlaying && Ui().IsOpen("BattleWindow"); }, 600));
        if (rivals == Rivals::Clear) ClearRivals();
    }
    // The computer cars on the road, the player's car left out.
    static std::vector<Actor*> RivalCars() {
        std::vector<Actor*> rivals;
        for (const auto& car : Runtime()->cars)
            if (car && !car->isHost) rivals.push_back(car.Get());
        return rivals;
    }
    // The player's place as the road shows it: one behind every ranked rival further down the road.
    static int PlaceOnTheRoad() {
        const float z = Host()->GetTransform()->GetPosition().z;
        int place = 1;
        for (const Actor* rival : RivalCars())
            if (rival->joinRank && rival->GetTransform()->GetPosition().z > z) ++place;
        return place;
    }
    // Kills the host through its own damage path and plays on until the fail screen opens (the
    // player's finger leaves the screen).
    void KillHost(Autoplay& player) {
        CarPlayer* host = Host();
        ASSERT_NE(host, nullptr);
        host->SubHP(host->hp() + 1);
        ASSERT_TRUE(PlayUntil(
            player, [] { return Ui().GetTopWindow() == "FailWindow"; }, 600));
        Frames(1);
        player.Step();
    }
    std::vector<Autoplay::Line> lines;
    Autoplay MakePlayer(bool watchAds = false) {
        return Autoplay({1, watchAds}, [this](const Autoplay::Line& l) { lines.push_back(l); });
    }
};

TEST_F(RaceTest, BootLoadsTheFirstLevelBehindTheMainMenu) {
    auto* scene = LogicSceneManager::Singleton().GetCurScene<MainScene>();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->pause);
    ASSERT_NE(Runtime(), nullptr);
    ASSERT_NE(scene->levelCfg, nullptr);
    EXPECT_EQ(Runtime()->GetSceneObject()->GetName(), "level_" + std::to_string(scene->levelCfg->id()));
    EXPECT_NE(Host(), nullptr);
    EXPECT_FALSE(Runtime()->isPlaying);
    EXPECT_TRUE(Ui().IsOpen("MainWindow"));
    // The new install owns the starter car.
    EXPECT_TRUE(Archive::HaveCar(
        ConfigsManager::Instance().AnythingSet.GetItem(AnythingId::GarageCars)->intArray().front()));
}

TEST_F(RaceTest, LevelOneRacedToTheFinishPaysTheResultAndLoadsTheNextLevel) {
    const int firstLevel = Archive::GetCurLevelItem()->id();
    const int stars = Archive::GetStar();
    const int passed = Archive::TotalPassLevelCount();
    Autoplay player = MakePlayer();
    StartRace(player, Rivals::Race);
    ASSERT_FALSE(RivalCars().empty());
    // The starter car's own hit points: level one is won by a new player as the design data stands.
    // One rival goes down through its own damage path, so the reward holds a kill.
    Actor* downed = RivalCars().front();
    downed->SubHP(downed->hp() + 1);
    EXPECT_FALSE(LogicSceneManager::Singleton().GetCurScene<MainScene>()->pause);
    ASSERT_TRUE(PlayUntil(player, [] { return Ui().IsOpen("EndWindow"); }));
    EXPECT_FALSE(Ui().IsOpen("BattleWindow"));
    EXPECT_TRUE(Runtime()->isEnd);
    // The level counted before the screen pays; the screen still reads the finished run.
    EXPECT_EQ(Archive::TotalPassLevelCount(), passed + 1);
    Frames(3);

    auto* end = Window<EndWindow>("EndWindow");
    ASSERT_NE(end, nullptr);
    ASSERT_NE(end->uis, nullptr);
    const int rank = Runtime()->HostActor()->rank();
    EXPECT_EQ(rank, PlaceOnTheRoad());
    // Coins by finishing place, plus 30 for every computer car destroyed.
    constexpr int kPlaceCoins[] = {300, 220, 160, 120, 90, 70, 60, 50};
    ASSERT_GE(rank, 1);
    ASSERT_LE(rank, 5);
    const int kills = Runtime()->statistics->killAICount;
    ASSERT_GE(kills, 1);
    const int base = kPlaceCoins[rank - 1] + 30 * kills;
    EXPECT_EQ(end->totalBaseReward, base);
    EXPECT_EQ(end->uis->rewardCountTxt->GetText(), std::to_string(base));
    EXPECT_EQ(end->uis->rewardTypeCtr->GetSelectedPage(), "coin");
    EXPECT_TRUE(Archive::GetStar() == stars + 3 || Archive::GetDuanWeiLevel() > 0);
    EXPECT_EQ(end->uis->duanweiLevelTxt->GetText(), std::to_string(Archive::GetDuanWeiLevel() + 1));
    // The flag swings: the multiplier under it takes the bar's values over a second of sampling.
    const auto& mult =
        ConfigsManager::Instance().AnythingSet.GetItem(AnythingId::NormalRewardMultipliers)->floatArray();
    std::vector<float> seen;
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        if (std::find(seen.begin(), seen.end(), end->curMultValue) == seen.end())
            seen.push_back(end->curMultValue);
    }
    for (float m : seen) EXPECT_NE(std::find(mult.begin(), mult.end(), m), mult.end()) << m;
    EXPECT_GE(seen.size(), 2u);
    // The very first result needs no video: the icon is hidden.
    EXPECT_TRUE(end->isFirst);
    EXPECT_FALSE(end->uis->endBtn->GetChild("adLoader")->IsVisible());

    // Declining pays the base reward into the save at once, then the next level loads under the menu.
    const int coins = Archive::GetCoin();
    // The player's own decline.
    ASSERT_TRUE(PlayUntil(
        player, [this] { return !lines.empty(); }, 120));
    EXPECT_FALSE(Ui().IsOpen("EndWindow"));
    EXPECT_EQ(Archive::GetCoin(), coins + base);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].won);
    EXPECT_EQ(lines[0].levelId, firstLevel);
    EXPECT_EQ(lines[0].coins, base);
    EXPECT_EQ(lines[0].passCount, passed + 1);
    const LevelItem* next = Archive::GetCurLevelItem();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->id(), firstLevel);
    ASSERT_NE(Runtime(), nullptr);
    EXPECT_EQ(Runtime()->GetSceneObject()->GetName(), "level_" + std::to_string(next->id()));
    EXPECT_FALSE(Runtime()->isPlaying);
    EXPECT_TRUE(Ui().IsOpen("MainWindow"));
    EXPECT_TRUE(LogicSceneManager::Singleton().GetCurScene<MainScene>()->pause);
}

TEST_F(RaceTest, AKilledHostIsRevivedByADelayedVideoAndTheRaceGoesOn) {
    // A player past the become-stronger tutorial, whose finger would cover the revive button.
    Archive::SetGuideStepCmp("bianqiang");
    Autoplay player = MakePlayer();
    // Alone on the road: a rival's hit could wreck the revived car before it passes where it died.
    StartRace(player, Rivals::Clear);
    Seconds(1.0f);
    const float diedAt = Host()->GetTransform()->GetPosition().z;
    const int tryNumber = Archive::TotalPassLevelCount() + 1;
    const int fails = Archive::GetLevelFaileCount(tryNumber);
    KillHost(player);
    EXPECT_EQ(Archive::GetLevelFaileCount(tryNumber), fails + 1);
    EXPECT_FALSE(Runtime()->isPlaying);
    EXPECT_TRUE(Ui().IsOpen("BattleWindow"));  // the HUD stays under the fail screen
    auto* fail = Window<FailWindow>("FailWindow");
    ASSERT_NE(fail, nullptr);
    Frames(3);
    // The countdown runs down from a full ring.
    const float before = fail->uis->countdownImage->GetFillAmount();
    Seconds(1.0f);
    const float after = fail->uis->countdownImage->GetFillAmount();
    EXPECT_LT(after, before);
    EXPECT_GT(after, 0.0f);

    // Two presses while the video plays revive once and pay the kill coins once.
    TolvoTestSdk::Video() = {Answer::AfterFrames, 20};
    const int coins = Archive::GetCoin();
    const int reward = fail->totalBaseReward;  // the window is gone once the revive closes it
    Tap(fail->uis->adBtn.Get());
    Tap(fail->uis->adBtn.Get());

    EXPECT_TRUE(Ui().IsOpen("FailWindow"));
    Frames(60);
    EXPECT_FALSE(Ui().IsOpen("FailWindow"));
    EXPECT_EQ(Archive::GetCoin(), coins + reward);
    EXPECT_EQ(Runtime()->statistics->rebirthCount, 1);
    ASSERT_NE(Host(), nullptr);
    EXPECT_TRUE(Ui().IsOpen("BattleWindow"));
    auto* hud = Window<BattleWindow>("BattleWindow");
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->uis->guideCtr->GetSelectedPage(), "true");  // waiting for the start touch

    // The player's next start touch resumes the run from the revive point.
    EXPECT_FALSE(Runtime()->isPlaying);
    ASSERT_TRUE(PlayUntil(
        player, [] { return Runtime()->isPlaying; }, 120));
    EXPECT_EQ(hud->uis->guideCtr->GetSelectedPage(), "false");
    PlayUntil(
        player, [] { return false; }, 120);
    ASSERT_NE(Host(), nullptr);
    EXPECT_GT(Host()->GetTransform()->GetPosition().z, diedAt);
    EXPECT_TRUE(lines.empty());  // a revived level is not finished
}

TEST_F(RaceTest, WithoutAnAnswerTheCountdownRestartsTheLevel) {
    Autoplay player = MakePlayer();
    StartRace(player, Rivals::Race);
    const std::string level = Runtime()->GetSceneObject()->GetName();
    Seconds(1.0f);
    // One rival wrecked on the way; the others race on.
    const std::vector<Actor*> rivals = RivalCars();
    ASSERT_GE(rivals.size(), 2u);
    const int killedBefore = Runtime()->statistics->killAICount;
    rivals.front()->SubHP(rivals.front()->hp() + 1);
    Frames(2);
    KillHost(player);
    const int coins = Archive::GetCoin();
    const int kills = Runtime()->statistics->killAICount;
    ASSERT_GE(kills, 1);
    EXPECT_GE(kills, killedBefore + 1);
    const int perKill = ConfigsManager::Instance().AnythingSet.GetItem(AnythingId::KillCoins)->intValue();
    Seconds(FailWindow::kCountdownSeconds + 0.5f);
    EXPECT_FALSE(Ui().IsOpen("FailWindow"));
    EXPECT_FALSE(Ui().IsOpen("BattleWindow"));
    EXPECT_EQ(Archive::GetCoin(), coins + perKill * kills);
    ASSERT_NE(Runtime(), nullptr);
    EXPECT_EQ(Runtime()->GetSceneObject()->GetName(), level);  // the same level, rebuilt
    EXPECT_FALSE(Runtime()->isPlaying);
    EXPECT_EQ(Runtime()->statistics->rebirthCount, 0);
    EXPECT_TRUE(Ui().IsOpen("MainWindow"));
    EXPECT_TRUE(LogicSceneManager::Singleton().GetCurScene<MainScene>()->pause);
}

TEST_F(RaceTest, TheHudFollowsRankMileageHitPointsAndEnergy) {
    Autoplay player = MakePlayer();
    StartRace(player, Rivals::Race);
    Seconds(2.0f);
    auto* hud = Window<BattleWindow>("BattleWindow");
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->uis, nullptr);
    CarPlayer* host = Host();
    ASSERT_NE(host, nullptr);
    const MainBattleWindowCollect& uis = *hud->uis;
    EXPECT_EQ(uis.selfRank.rankTxt->GetText(), std::to_string(PlaceOnTheRoad()));
    EXPECT_EQ(uis.selfRank.totalCarTxt->GetText(),
              "/" + std::to_string(Runtime()->statistics->totalCarCount));
    EXPECT_EQ(uis.selfMileage.rankTxt->GetText(),
              BattleWindow::MileageText(Runtime()->statistics->hostMileage));
    EXPECT_GT(Runtime()->statistics->hostMileage, 0.0f);

    host->SubHP(host->maxHP() * 0.25f);
    Frames(1);
    EXPECT_NEAR(uis.hp.heartImage->GetFillAmount(), host->hp() / host->maxHP(), 1e-4);
    EXPECT_LT(uis.hp.heartImage->GetFillAmount(), 1.0f);

    const float full = host->attribute()->transformEnergy();
    host->energy(full * 0.5f);
    Frames(1);
    EXPECT_NEAR(uis.energyProgress->GetValue(), 0.5 * uis.energyProgress->GetMax(), 1e-3);
    // Rank written by the runtime is what the HUD shows; the old value moves aside.
    const std::string shown = uis.selfRank.rankTxt->GetText();
    host->rank(host->rank() == 1 ? 2 : 1);
    EXPECT_EQ(uis.selfRank.rankTxt->GetText(), std::to_string(host->rank()));
    EXPECT_EQ(uis.selfRank.rankOldTxt->GetText(), shown);
}

// The same game on a channel that records what it tracks.
class RaceReportsTest : public RaceTest {
protected:
    void BeforeSplash() override { testing_support::ScriptedSdk::Install(); }
};

// A won level reports its start and its end under the number it was played as; a level given up
// from the fail screen reports its end as lost, one past the levels passed.
TEST_F(RaceReportsTest, AWonAndALostLevelReportTheirStartAndEnd) {
    Autoplay player({3, false}, [](const Autoplay::Line&) {});
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        const int passed = Archive::TotalPassLevelCount();
        const std::size_t from = e2e_reports::EventCount();
        StartRace(player, Rivals::Race);
        if (won) Host()->AddMaxHP(1000000);  // no rival ends this run before the line
        const float startedAt = engine::Time::GetTime();
        Seconds(2.0f);
        float drove = 0;
        if (won) {
            e2e_steps::PutAcrossTheFinish();
            ASSERT_TRUE(PlayUntil(
                player, [] { return Ui().IsOpen("EndWindow"); }, 300));
            drove = engine::Time::GetTime() - startedAt;
        } else {
            drove = engine::Time::GetTime() - startedAt;
            KillHost(player);
            auto* fail = Window<FailWindow>("FailWindow");
            ASSERT_TRUE(fail && fail->uis);
            Tap(fail->uis->bianqiangBtn.Get());
            ASSERT_FALSE(Ui().IsOpen("FailWindow"));
        }
        e2e_reports::ExpectOneLevel(e2e_reports::LevelReportsSince(from), "normal", passed + 1, passed + 1,
                                    won, drove);
        // Declined, the result screen loads the next level.
        if (won) {
            ASSERT_TRUE(PlayUntil(
                player, [] { return !Ui().IsOpen("EndWindow"); }, 300));
        }
    }
}

// A one-life stage lost with no video revives left is given up through the button its fail screen
// shows then, and the run starts over.
TEST_F(RaceTest, AOneLifeStageLostWithoutRevivesLeftEndsTheRun) {
    Archive::SetTotalPassLevelCount(
        ConfigsManager::Instance().AnythingSet.GetItem(AnythingId::OneLifePassMinLevels)->intValue());
    clock->Advance(std::chrono::hours(24));
    std::vector<Autoplay::Line> played;
    Autoplay player({1, true, Autoplay::Mode::OneLife},
                    [&](const Autoplay::Line& l) { played.push_back(l); });
    ASSERT_TRUE(PlayUntil(
        player, [] { return Runtime() && Runtime()->isPlaying && Ui().IsOpen("BattleWindow"); }, 60 * 60));
    while (Archive::GetOneLifePassRebirthAdCount() > 0) Archive::SubOneLifePassRebirthAdCount();
    Host()->SubHP(Host()->hp() + 1);
    ASSERT_TRUE(PlayUntil(
        player, [&] { return player.Done(); }, 60 * 60));
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].Text().rfind("stage 1 lost", 0), 0u) << played[0].Text();
    EXPECT_EQ(Runtime()->statistics->rebirthCount, 0);
    EXPECT_EQ(Archive::GetOneLifePassCmpLevelCount(), 0);
    EXPECT_FALSE(Archive::IsOneLifePassCurIndexStart());
}

// Every mode from a new install, played through the screens alone to the lines it was asked for
// (normal levels on the way count apart), or to the sentence that says what stops it.
struct ModeCase {
    const char* name;
    Autoplay::Mode mode;
    int pieces;
    bool watchAds;
    const char* stuck;  // what stops the run; none when it finishes
};

void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.name;
}

class AutoplayModeTest : public RaceTest, public testing::WithParamInterface<ModeCase> {};

TEST_P(AutoplayModeTest, PlaysFromANewInstallToItsLines) {
    const ModeCase& c = GetParam();
    // The one-life pass opens to a player past its first levels, on the day after the first
    // launch: this one has passed them and comes back then.
    const auto& tables = ConfigsManager::Instance();
    const int passToOneLife = tables.AnythingSet.GetItem(AnythingId::OneLifePassMinLevels)->intValue();
    if (c.mode == Autoplay::Mode::OneLife) {
        Archive::SetTotalPassLevelCount(passToOneLife);
        clock->Advance(std::chrono::hours(24));
    }
    const int diceBefore = Archive::GetItemCount(3);
    std::vector<Autoplay::Line> played;
    Autoplay player({c.pieces, c.watchAds, c.mode}, [&](const Autoplay::Line& l) { played.push_back(l); });
    ASSERT_TRUE(PlayUntil(
        player, [&] { return player.Done(); }, 60 * 600 * 8));
    std::vector<Autoplay::Line> mine;
    for (const auto& l : played)
        if (l.mode == c.mode) mine.push_back(l);
    if (c.stuck) {
        EXPECT_NE(player.Stuck().find(c.stuck), std::string::npos) << player.Stuck();
        EXPECT_EQ(static_cast<int>(mine.size()), player.Finished());
        EXPECT_LT(player.Finished(), c.pieces);
        return;
    }
    EXPECT_EQ(player.Stuck(), "");
    ASSERT_EQ(static_cast<int>(mine.size()), c.pieces);
    const std::string word = c.mode == Autoplay::Mode::Normal    ? "level "
                             : c.mode == Autoplay::Mode::Boss    ? "boss "
                             : c.mode == Autoplay::Mode::OneLife ? "stage "
                                                                 : "throw ";
    for (const auto& l : mine) EXPECT_EQ(l.Text().rfind(word, 0), 0u) << l.Text();
    switch (c.mode) {
        case Autoplay::Mode::Normal:
            EXPECT_EQ(mine.back().passCount, Archive::TotalPassLevelCount());
            break;
        case Autoplay::Mode::Boss: {
            // Each win moves the group on to its next boss, up to its last; a fight ends back at
            // the car choice.
            const bossSelectItem* group = tables.bossSelectSet.GetItem(Archive::GetSelectBoss());
            ASSERT_NE(group, nullptr);
            int wins = 0;
            for (const auto& l : mine) wins += l.won ? 1 : 0;
            EXPECT_EQ(Archive::GetBossLevel(),
                      std::min<int>(wins, static_cast<int>(group->bossIds().size()) - 1));
            for (const auto& l : mine) EXPECT_NE(l.boss, 0);
            EXPECT_TRUE(Ui().IsOpen("BossSelectHostCarWindow"));
            break;
        }
        case Autoplay::Mode::OneLife: {
            // A stage follows a won one; a lost one starts the run over.
            EXPECT_EQ(played.size(), mine.size());
            EXPECT_EQ(mine.front().stage, 1);
            for (std::size_t i = 1; i < mine.size(); ++i)
                EXPECT_EQ(mine[i].stage, mine[i - 1].won ? mine[i - 1].stage + 1 : 1) << mine[i].Text();
            EXPECT_EQ(mine.back().progress, Archive::GetOneLifePassCmpLevelCount());
            break;
        }
        case Autoplay::Mode::Board: {
            // A throw moves one die's count (a teleport moves on from there); the robot's saved cell
            // is the last line's, and the lines account for every die spent and bought.
            int dice = 0;
            for (const auto& l : mine) {
                EXPECT_GE(l.rolled, 1) << l.Text();
                EXPECT_LE(l.rolled, 6) << l.Text();
                EXPECT_GE(l.cell, 1);
                EXPECT_LE(l.cell, DaFuWengScene::GridCount);
                dice += l.dice;
            }
            EXPECT_EQ(mine.back().cell, Archive::GetDaFuWengHostLastGridIndex());
            EXPECT_EQ(Archive::GetItemCount(3), diceBefore + dice);
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, AutoplayModeTest,
    testing::Values(ModeCase{"Normal", Autoplay::Mode::Normal, 1, false, nullptr},
                    ModeCase{"Boss", Autoplay::Mode::Boss, 1, false, nullptr},
                    ModeCase{"BossWithVideos", Autoplay::Mode::Boss, 2, true, nullptr},
                    ModeCase{"OneLife", Autoplay::Mode::OneLife, 2, false, nullptr},
                    ModeCase{"Board", Autoplay::Mode::Board, 2, true, nullptr},
                    ModeCase{"BoardWithoutVideos", Autoplay::Mode::Board, 100, false, "no dice are left"}),
    [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

}  // namespace
