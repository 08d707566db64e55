#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Templates.h"
#include "foundation/save/Archive.h"
#include "gameplay/attachments/CarPropsHpBar.h"
#include "gameplay/attachments/CarRankBar.h"
#include "gameplay/camera/CameraComponents.h"
#include "gameplay/camera/FollowCamera.h"
#include "gameplay/cars/CarAI.h"
#include "gameplay/cars/CarComponents.h"
#include "gameplay/cars/CarDaFuWeng.h"
#include "gameplay/cars/CarPlayer.h"
#include "gameplay/level/LevelRuntime.h"
#include "gameplay/props/MapProps.h"
#include "tests/gameplay/level/LevelRaceFixture.h"

namespace {

class LevelRaceTest : public testing_support::LevelRaceFixture {};

TEST_F(LevelRaceTest, ADefaultLevelIsRacedToTheFinishWithRealCars) {
    LevelRuntime* level = Load(1001);
    ASSERT_NE(level->host.Get(), nullptr);
    ASSERT_EQ(level->cars.size(), 1 + level->levelCfg->aiCars().size());
    CarPlayer* host = level->host.Get();
    EXPECT_EQ(camera->target.Get(), host);
    EXPECT_NE(host->GetSceneObject()->FindInTree<CarPropsHpBar>(), nullptr);
    // The statistics know the host car as soon as it is made.
    EXPECT_EQ(level->statistics->hostId, Archive::GetCurSelectCarId());
    EXPECT_EQ(level->statistics->hostLevel, host->GetCarLevel());
    EXPECT_EQ(level->statistics->carPower, static_cast<int>(host->GetPowerValue()));
    std::vector<engine::Handle<CarAI>> computers;
    for (const auto& car : level->cars)
        if (auto* ai = dynamic_cast<CarAI*>(car.Get())) {
            computers.emplace_back(ai);
            EXPECT_NE(ai->GetSceneObject()->FindInTree<CarRankBar>(), nullptr);
            ai->hp(1);  // the host's first hit on each is a kill
        }
    // The host races on the design data's own hit points: level one is won by a new player's car.
    Frames(1);
    EXPECT_EQ(level->statistics->totalCarCount, static_cast<int>(level->cars.size()));

    Start(level);
    const auto deadComputers = [&computers] {
        int dead = 0;
        for (const auto& ai : computers) dead += !ai || ai->IsDead();
        return dead;
    };
    int paidKills = 0;
    float lastProgress = 0;
    std::size_t mostEntered = 0;
    int frames = 0;
    int regressions = 0;
    while (!level->isEnd && frames < 60 * 120) {
        const int deadBefore = deadComputers();
        const float energyBefore = host->energy();
        const bool robotBefore = host->isRobot;
        Frames(1);
        ++frames;
        // Each kill pays the host 20 energy in the frame it dies; the robot form drains and caps it.
        const int newlyDead = deadComputers() - deadBefore;
        if (newlyDead > 0 && !robotBefore && !host->isRobot) {
            ++paidKills;
            EXPECT_FLOAT_EQ(host->energy() - energyBefore, 20.0f * newlyDead) << "frame " << frames;
        }
        ASSERT_EQ(level->host.Get(), host) << "the host died at z " << host->GetTransform()->GetPosition().z
                                           << " reason " << level->statistics->hostDeadReason;
        // Progress may settle back a hair while the cars land on the road; it never runs back.
        if (level->gameProgress < lastProgress - 0.001f) ++regressions;
        lastProgress = std::max(lastProgress, level->gameProgress);
        mostEntered = std::max(mostEntered, level->activateds.size());
        if (level->cycleMapFillLength <
            host->GetTransform()->GetLocalPosition().z + level->cycleMapViewDistance - 0.01f)
            ++regressions;
    }
    EXPECT_EQ(regressions, 0);
    ASSERT_TRUE(level->isEnd) << "host stopped at z " << host->GetTransform()->GetPosition().z;
    EXPECT_FLOAT_EQ(level->gameProgress, 1);
    EXPECT_FLOAT_EQ(level->statistics->hostMileage, 1);
    EXPECT_GE(level->statistics->lastHostPos.z, level->totalLength);
    // Scaled play time: the kills' slow motion makes it shorter than the frames.
    EXPECT_GT(level->statistics->passUseTime, frames / 60.0f * 0.5f);
    EXPECT_LE(level->statistics->passUseTime, frames / 60.0f + 0.01f);
    // Every prop entered in layout order; the runner leads the list, so driving ahead never holds
    // the props behind it back.
    EXPECT_EQ(level->mapPropsIndex, level->propsCount);
    EXPECT_GT(mostEntered, 0u);
    EXPECT_GT(level->mapBlockIndex, 0);  // track laid ahead by moving the blocks
    // Ranks: the host's rank is the number of ranked cars ahead of it plus one.
    int ahead = 0;
    for (const auto& car : level->cars)
        if (car && car.Get() != host && car->joinRank &&
            car->GetTransform()->GetPosition().z > host->GetTransform()->GetPosition().z)
            ++ahead;
    EXPECT_EQ(level->statistics->hostRank, ahead + 1);
    // The host's weapons killed computer cars on the way, each removal counted and rewarded.
    const int killed = deadComputers();
    EXPECT_GT(killed, 0);
    EXPECT_GT(paidKills, 0);
    Frames(2);
    EXPECT_EQ(level->statistics->killAICount, killed);
    // The cars coast to a stop past the finish.
    Seconds(6);
    EXPECT_FALSE(host->drive);
}

TEST_F(LevelRaceTest, ADeadHostIsRevivedAheadOnClearRoad) {
    LevelRuntime* level = Load(1001);
    level->host->AddMaxHP(1000000);
    Start(level);
    Seconds(5);
    CarPlayer* first = level->host.Get();
    ASSERT_NE(first, nullptr);
    const float diedAt = first->GetTransform()->GetPosition().z;
    first->energy(5);
    Frames(1);
    first->Death(ActorDeathReason::HitPointsUsedUp);
    level->StopDrive(false);
    Frames(2);
    EXPECT_EQ(level->host.Get(), nullptr);
    EXPECT_EQ(level->statistics->hostDeadReason, ActorDeathReason::HitPointsUsedUp);

    level->Rebirth();
    CarPlayer* revived = level->host.Get();
    ASSERT_NE(revived, nullptr);
    EXPECT_EQ(level->statistics->rebirthCount, 1);
    EXPECT_EQ(
        std::count_if(level->cars.begin(), level->cars.end(), [](const auto& c) { return c && c->isHost; }),
        1);
    const engine::Vector3 at = revived->GetTransform()->GetPosition();
    // Forward on this level, on one of the probes 40 m ahead and every 30 m on, whose landing box
    // reaches 3 m either side; never past the laid road, and standing on it.
    const float probe = std::round((at.z - diedAt - 40) / 30);
    EXPECT_GE(probe, 0);
    EXPECT_NEAR(at.z, diedAt + 40 + 30 * probe, 3.0f);
    EXPECT_LE(at.z, level->cycleMapFillLength);
    engine::RayHit road;
    ASSERT_TRUE(engine::Physics::Raycast(at + engine::Vector3(0, 2, 0), {0, -1, 0}, road, 5,
                                         1 << engine::LayerMask::IndexOf("Road")));
    EXPECT_NEAR(at.y, road.point.y + 0.1f, 0.05f);
    EXPECT_TRUE(revived->playAccelerate);
    EXPECT_FALSE(level->isPlaying);
    Start(level);
    Seconds(3);
    EXPECT_GT(revived->GetTransform()->GetPosition().z, at.z + 5);
}

// The dice board adds the player's robot to the cars of the race standing behind it: the robot
// stands beside the race's host, never in its place, and goes without a kill.
TEST_F(LevelRaceTest, TheBoardRobotJoinsTheCarsBesideTheRaceHost) {
    LevelRuntime* level = Load(1001);
    CarPlayer* host = level->host.Get();
    ASSERT_NE(host, nullptr);
    const std::size_t racers = level->cars.size();
    const CarItem* row = ConfigsManager::Instance().CarSet.GetItem(Archive::GetCurSelectCarId());
    ASSERT_NE(row, nullptr);
    engine::SceneObject* copy = ResHelper::Instantiate(row->templatePath());
    ASSERT_NE(copy, nullptr);
    auto* robot = copy->AddComponent<CarDaFuWeng>();
    robot->cfg(row);
    robot->isHost = true;
    level->AddCar(robot);
    robot->SetAttribute(1);
    robot->SetGaiLiangAttribute(1);
    ASSERT_TRUE(robot->Init());
    EXPECT_EQ(level->cars.size(), racers + 1);
    EXPECT_EQ(level->host.Get(), host);
    EXPECT_EQ(level->HostActor(), host);

    // A new host (a car chosen in the garage) replaces the race's car and leaves the robot standing.
    level->CreateHost();
    CarPlayer* next = level->host.Get();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(level->HostActor(), next);
    EXPECT_EQ(level->GetSceneObject()->CollectInTree<CarPlayer>(true).size(), 1u);
    engine::Handle<CarDaFuWeng> standing(robot);
    EXPECT_TRUE(standing);

    engine::Object::DestroyAtOnce(copy);
    EXPECT_EQ(level->cars.size(), racers);
    EXPECT_EQ(level->host.Get(), next);
    EXPECT_EQ(level->HostActor(), next);
    EXPECT_EQ(level->statistics->killAICount, 0);
}

}  // namespace
