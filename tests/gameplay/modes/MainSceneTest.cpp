#include <any>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "foundation/save/Archive.h"
#include "foundation/scenes/LogicSceneManager.h"
#include "gameplay/cars/CarPlayer.h"
#include "gameplay/level/LevelRuntime.h"
#include "gameplay/modes/MainScene.h"
#include "tests/game_support/GameFixture.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/main/MainWindow.h"

namespace {

// The real game booted as a new install: the normal-level scene current, its first level loaded.
class MainSceneTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_NE(Boot(), nullptr);
        scene = LogicSceneManager::Singleton().GetCurScene<MainScene>();
        ASSERT_NE(scene, nullptr);
        ASSERT_NE(scene->levelCfg, nullptr);
    }
    // The trial cars the lobby holds back for the player, in queue order.
    static std::vector<int> QueuedTryOuts() {
        std::vector<int> cars;
        auto* lobby = dynamic_cast<MainWindow*>(UIManager::Singleton().GetWindow("MainWindow"));
        if (!lobby) return cars;
        for (const auto& popup : lobby->PopupQueue())
            if (popup.winName == "TryOutWindow") cars.push_back(std::any_cast<int>(popup.para));
        return cars;
    }

    MainScene* scene = nullptr;
};

// Start-up loads its level without an offer; every later load offers one of the level's trial cars
// the player does not own, and none when the player owns them all.
TEST_F(MainSceneTest, TheTrialCarOfferFollowsOnlyLaterLoadsAndOnlyCarsNotOwned) {
    EXPECT_TRUE(QueuedTryOuts().empty());
    EXPECT_FALSE(UIManager::Singleton().IsOpen("TryOutWindow"));
    const std::vector<int> trial = scene->levelCfg->tryRandomCarIds();
    ASSERT_GE(trial.size(), 3u);
    struct Case {
        const char* what;
        std::vector<int> owned;  // entries of the level's trial list the player owns
        const char* message;
    };
    const Case cases[] = {
        {"none owned, next level", {}, "LoadLevel"},
        {"the first owned, restart", {trial[0]}, "ReStart"},
        {"all but the last owned", {trial[0], trial[1]}, "LoadLevel"},
        {"all owned", trial, "LoadLevel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int car : c.owned) Archive::GetCar(car);
        std::set<int> expected;
        for (int car : trial)
            if (!Archive::HaveCar(car)) expected.insert(car);
        std::set<int> offered;
        for (std::uint32_t seed = 1; seed <= 12; ++seed) {
            engine::Random::Seed(seed);
            UIManager::Singleton().CloseAllWindow(true);
            LogicSceneManager::Singleton().SendMessage(c.message);
            const std::vector<int> queued = QueuedTryOuts();
            ASSERT_EQ(queued.size(), expected.empty() ? 0u : 1u);
            if (!queued.empty()) offered.insert(queued.front());
        }
        // Every car not owned comes up over the seeds, and no other.
        EXPECT_EQ(offered, expected);
    }
}

// Coming back from the garage page rebuilds the host with the car chosen there on the level that
// stays loaded.
TEST_F(MainSceneTest, ComingBackFromTheGarageDrivesTheCarChosenThere) {
    LevelRuntime* level = LevelRuntime::Singleton();
    ASSERT_NE(level, nullptr);
    const engine::Handle<LevelRuntime> levelHandle(level);
    const engine::Handle<CarPlayer> firstHost(level->host.Get());
    ASSERT_TRUE(firstHost);
    const int starter = Archive::GetCurSelectCarId();
    ASSERT_EQ(firstHost->cfg()->id(), starter);
    const int chosen = scene->levelCfg->tryRandomCarIds().front();
    ASSERT_NE(chosen, starter);

    LogicSceneManager::Singleton().EnterScene("CarsScene");
    Frames(2);
    Archive::GetCar(chosen);
    Archive::SetCurSelectCarId(chosen);
    LogicSceneManager::Singleton().EnterScene("MainScene");
    Frames(2);
    ASSERT_TRUE(levelHandle);
    EXPECT_EQ(LevelRuntime::Singleton(), level);
    CarPlayer* host = level->host.Get();
    ASSERT_NE(host, nullptr);
    ASSERT_NE(host->cfg(), nullptr);
    EXPECT_EQ(host->cfg()->id(), chosen);
    EXPECT_FALSE(firstHost);
    EXPECT_EQ(level->GetSceneObject()->CollectInTree<CarPlayer>(true).size(), 1u);
}

}  // namespace
