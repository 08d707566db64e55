#include <gtest/gtest.h>

#include <cfloat>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "foundation/input/InputManager.h"
#include "foundation/save/Archive.h"
#include "gameplay/onelife/OneLifePassScene.h"
#include "tests/gameplay/weapons/WeaponFixture.h"

namespace onelife_test {
namespace {

// The one-life scene on the real level template and tables, without the windows of the game.
class OneLifePassSceneTest : public weapons_test::WeaponFixture {
protected:
    static LevelRuntime* Level() { return LevelRuntime::Singleton(); }
    static const std::vector<const challengeItem*>& Rows() {
        return ConfigsManager::Instance().challengeSet.getList();
    }
};

// The stage's row is 9 x (active pass mod passes) + cleared stages, wrapping over the passes; past the
// table there is no row.
TEST_F(OneLifePassSceneTest, TheStageRowFollowsThePassAndTheClearedStages) {
    const int passes = static_cast<int>(Rows().size()) / 9;
    ASSERT_GE(passes, 1);
    struct Case {
        int active;
        int cleared;
        int row;
    };
    for (const Case c :
         {Case{0, 0, 0}, Case{0, 8, 8}, Case{passes + 1, 3, 9 * (1 % passes) + 3}, Case{passes, 0, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.active << "/" << c.cleared);
        Archive::SetOneLifePassActiveIndex(c.active);
        Archive::ResetOneLifePass();
        for (int i = 0; i < c.cleared; ++i) Archive::AddOneLifePassCmpLevelCount();
        EXPECT_EQ(OneLifePassScene::CurrentChallenge(), Rows()[static_cast<std::size_t>(c.row)]);
    }
}

// A stage loads a level of its row; the start gives the car the mode's engine speeds and a boost
// without end; clearing it counts the stage; the car's death stops the run 1.5 s later.
TEST_F(OneLifePassSceneTest, AStageIsPlayedClearedAndLost) {
    Archive::SetOneLifePassActiveIndex(0);
    Archive::ResetOneLifePass();
    OneLifePassScene scene;
    scene.Init();
    scene.Show();
    ASSERT_NE(Level(), nullptr);
    ASSERT_NE(scene.oneLifePassLevelCfg, nullptr);
    const auto& ids = scene.oneLifePassLevelCfg->levels();
    EXPECT_NE(std::find(ids.begin(), ids.end(), scene.levelCfg->id()), ids.end());
    EXPECT_EQ(Level()->levelType, GameLevelType::OneLifePass);

    scene.PlayGame();
    CarPlayer* host = Level()->host.Get();
    ASSERT_NE(host, nullptr);
    EXPECT_FALSE(scene.pause);
    const auto& rpm =
        ConfigsManager::Instance().AnythingSet.GetItem(AnythingId::OneLifePassCarRpm)->floatArray();
    EXPECT_FLOAT_EQ(host->maxRPM(), rpm[0]);
    EXPECT_FLOAT_EQ(host->accelerateMaxRPM(), rpm[1]);
    host->drive = true;
    host->idlingDrive = false;
    Frames(30);
    // A finger put down and lifted through the input: the scene takes no releases in this mode,
    // so the car does not idle.
    InputManager::Singleton().Init();
    for (const bool down : {true, false}) {
        if (down)
            engine::Input::Source().TouchBegin(0, {10, 10});
        else
            engine::Input::Source().TouchEnd(0, {10, 10});
        Frames(1);
        InputManager::Singleton().HandleInput(engine::Time::DeltaTime());
    }
    EXPECT_FALSE(host->idlingDrive);
    EXPECT_TRUE(host->drive);

    const int cleared = Archive::GetOneLifePassCmpLevelCount();
    scene.GameEnd();
    EXPECT_TRUE(scene.pause);
    EXPECT_EQ(Archive::GetOneLifePassCmpLevelCount(), cleared + 1);

    scene.HandleMessage("LoadLevel", {});
    EXPECT_EQ(scene.oneLifePassLevelCfg, Rows()[1]);
    scene.Show();
    scene.PlayGame();
    ASSERT_TRUE(Level()->host);
    Level()->host->Death(ActorDeathReason::HitPointsUsedUp);
    EXPECT_TRUE(scene.pause);
    Run(4);
    EXPECT_FALSE(Level()->isPlaying);
    EXPECT_EQ(Archive::GetOneLifePassCmpLevelCount(), cleared + 1);
    scene.Hide();
}

}  // namespace
}  // namespace onelife_test
