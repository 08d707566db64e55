/*
 * Tests the level runtime against the default design table: layouts fit together, a revive lands
 * on road, a race runs from load to finish, and the weapon search picks the right car. Table rows
 * name layout texts, which are parsed into records; a record is laid as bare scenery for the
 * revive probe, while the race and search tests load a whole LevelRuntime by level id. Those two
 * clear the loaded cars and add their own actors, and the race then runs one frame before Play.
 * Cars are moved by setting positions, so the expected numbers follow from frame counts and not
 * from how a car drives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>

#include "engine/assets/TextAsset.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Templates.h"
#include "foundation/design_tables/LevelSet.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/EventID.h"
#include "foundation/util/Utils.h"
#include "gameplay/actors/Actor.h"
#include "gameplay/level/LevelRuntime.h"
#include "gameplay/level/RebirthProbe.h"
#include "gameplay/props/MapProps.h"
#include "tests/gameplay/level/LevelFixture.h"

namespace {

class LevelRuntimeTest : public testing_support::LevelFixture {
protected:
    static const std::vector<const LevelItem*>& Rows() {
        return ConfigsManager::Instance().LevelSet.getList();
    }

    // Finds a row's layout text among the loaded assets and parses it. A missing asset or a text
    // that does not parse is reported with its path but does not stop the test, so the caller may
    // get a record that was never filled.
    static LevelSceneConfig Layout(const LevelItem& row) {
        LevelSceneConfig config;
        const auto it = ResHelper::allAssets().find(row.configPath());
        EXPECT_NE(it, ResHelper::allAssets().end()) << row.configPath();
        if (it == ResHelper::allAssets().end()) return config;
        EXPECT_TRUE(config.FromLayoutText(it->second.As<engine::TextAsset>()->Text())) << row.configPath();
        return config;
    }

    // Lays a layout's blocks and props as the runtime does, under one root.
    static engine::SceneObject* Lay(const LevelSceneConfig& config) {
        engine::SceneObject* root = engine::SceneObject::Create("layout");
        for (const auto& block : config.mapBlocks) {
            engine::SceneObject* copy = engine::Templates::Copy(block.path, root->GetTransform());
            // Blocks carry only a z, so they line up on the track's centre line; props below bring
            // a full position. A template that cannot be copied is skipped.
            if (copy) copy->GetTransform()->SetLocalPosition({0, 0, block.z});
        }
        for (const auto& prop : config.mapProps)
            if (engine::SceneObject* copy = engine::Templates::Copy(prop.path, root->GetTransform()))
                copy->GetTransform()->SetPosition(prop.pos);
        return root;
    }

    // Copies the level template and loads one table row into it as a normal level. Gives nullptr
    // when the template, its LevelRuntime component or the load itself fails, so tests assert on
    // the result first. The level is loaded but not playing: Play is a separate call.
    LevelRuntime* LoadLevel(int id) {
        engine::SceneObject* copy = engine::Templates::Copy("LevelRoot");
        if (!copy) return nullptr;
        copy->SetName("level_" + std::to_string(id));
        LevelRuntime* level = copy->GetComponent<LevelRuntime>();
        if (level && !level->Load(ConfigsManager::Instance().LevelSet.GetItem(id), GameLevelType::Normal))
            return nullptr;
        return level;
    }

    // Takes the cars Load made out of the level, for tests that place stand-in actors of their own.
    static void ClearCars(LevelRuntime* level) {
        // A copy of the list, because a car that is destroyed takes itself out of level->cars,
        // which would upset a loop running over that list.
        const auto cars = level->cars;
        for (const auto& car : cars)
            if (car) engine::Object::DestroyAtOnce(car->GetSceneObject());
        // Removing a computer car counts as a kill, so the cars cleared here would otherwise show
        // up in the totals a test checks later.
        level->statistics->killAICount = 0;
    }

    // Makes a bare actor under the level at a world position and enters it in the race.
    static Actor* AddActor(LevelRuntime* level, const engine::Vector3& pos, bool isHost) {
        engine::SceneObject* go = engine::SceneObject::Create(isHost ? "host" : "ai", level->GetTransform());
        go->GetTransform()->SetPosition(pos);
        Actor* actor = go->AddComponent<Actor>();
        // Set before AddCar, so the level can already tell the host from a computer car when the
        // actor joins.
        actor->isHost = isHost;
        level->AddCar(actor);
        return actor;
    }
};

TEST_F(LevelRuntimeTest, EveryLevelRowHasALayoutLaidEndToEndWithItsPropsInTrackOrder) {
    ASSERT_EQ(Rows().size(), 39u);
    for (const LevelItem* row : Rows()) {
        SCOPED_TRACE(row->configPath());
        const LevelSceneConfig config = Layout(*row);
        ASSERT_FALSE(config.mapBlocks.empty());
        // Each block must start where the one before it ends: a block at z 0 with len 60 asks for
        // the next at z 60. A gap or an overlap fails at the pair that has it.
        for (std::size_t i = 1; i < config.mapBlocks.size(); ++i)
            EXPECT_FLOAT_EQ(config.mapBlocks[i].z, config.mapBlocks[i - 1].z + config.mapBlocks[i - 1].len);
        // The comparison is strict, so props that share a z are still in order.
        EXPECT_TRUE(std::is_sorted(config.mapProps.begin(), config.mapProps.end(),
                                   [](const auto& a, const auto& b) { return a.pos.z < b.pos.z; }));
        int ends = 0, starts = 0;
        for (const auto& prop : config.mapProps) {
            EXPECT_TRUE(ResHelper::allAssets().contains(prop.path)) << prop.path;
            EXPECT_LT(std::abs(prop.pos.x), 12.0f);
            // The prefix test adds 0 or 1. Its closing slash limits the count to entries inside
            // that folder.
            ends += prop.path.starts_with("Entities/MapProps/End/");
            starts += prop.path.starts_with("Entities/MapProps/AIStartPoint/");
        }
        for (const auto& block : config.mapBlocks)
            EXPECT_TRUE(ResHelper::allAssets().contains(block.path)) << block.path;
        // Boss rows have neither a finish prop nor start points in their layouts; the other rows
        // have one finish and one start point for each computer car in the row.
        EXPECT_EQ(ends, row->type() == LevelType::BOSS ? 0 : 1);
        EXPECT_EQ(starts, row->type() == LevelType::BOSS ? 0 : static_cast<int>(row->aiCars().size()));
        EXPECT_TRUE(ResHelper::allAssets().contains(row->skybox()));
        // The curve map is optional: an empty path is accepted, a path that is given must exist.
        if (!row->curveMapPath().empty()) {
            EXPECT_TRUE(ResHelper::allAssets().contains(row->curveMapPath()));
        }
    }
}

// A revive never lands past the laid road, whichever default layout and wherever the host died.
TEST_F(LevelRuntimeTest, TheReviveProbeFindsLaidRoadOnEveryDefaultLayout) {
    for (const LevelItem* row : Rows()) {
        SCOPED_TRACE(row->configPath());
        const LevelSceneConfig config = Layout(*row);
        engine::SceneObject* root = Lay(config);
        Frames(1);
        const float laidEnd = config.mapBlocks.back().z + config.mapBlocks.back().len;
        const float dir = row->rebirthForward() ? 1.0f : -1.0f;
        // Start, middle and nearly the end of the road. For a road ending at 350 the host dies at
        // 0, 175 and 345.
        for (float z0 : {0.0f, laidEnd * 0.5f, laidEnd - 5}) {
            const RebirthProbe::Spot spot = RebirthProbe::Find(z0, dir);
            EXPECT_GE(spot.z, config.mapBlocks.front().z) << "z0 " << z0;
            EXPECT_LE(spot.z, laidEnd) << "z0 " << z0;
            // Clear road is only demanded when probing forward with at least 60 m left. The first
            // probe lies 40 m ahead, so from there it still has road under it; nearer the end only
            // the bounds above must hold.
            if (dir > 0 && z0 <= laidEnd - 60) {
                EXPECT_TRUE(spot.clear) << "z0 " << z0;
            }
        }
        // The next row lays its road over the same stretch, so this one has to go at once or its
        // colliders would answer the next probes.
        engine::Object::DestroyAtOnce(root);
    }
}

// Obstacles over the whole laid road ahead: the host goes back to the last probe with road under it
// instead of 1870 m ahead, past the finish.
TEST_F(LevelRuntimeTest, WithNoClearRoadTheReviveFallsBackToTheLastProbeOverRoad) {
    engine::SceneObject* road = engine::SceneObject::Create("road");
    road->SetLayer(engine::LayerMask::IndexOf("Road"));
    // The box is centred at z 50 and 100 long, so road runs from z 0 to 100 with its surface at y
    // 0.
    road->GetTransform()->SetPosition({0, -0.5f, 50});
    road->AddComponent<engine::BoxCollider>()->SetSize({12, 1, 100});
    engine::SceneObject* wall = engine::SceneObject::Create("wall");
    wall->SetLayer(engine::LayerMask::IndexOf("Obstacle"));
    // The wall covers z 0 to 120, beyond the road's end, so no probe over road can be clear.
    wall->GetTransform()->SetPosition({0, 1, 60});
    wall->AddComponent<engine::BoxCollider>()->SetSize({12, 2, 120});
    Frames(1);

    const RebirthProbe::Spot spot = RebirthProbe::Find(0, 1);
    EXPECT_FALSE(spot.clear);
    EXPECT_NEAR(spot.z, 100, 3);  // probes at 40, 70 and 100 still reach the road
    EXPECT_GT(spot.y, 0.0f);

    engine::Object::DestroyAtOnce(road);
    engine::Object::DestroyAtOnce(wall);
    Frames(1);
    // With neither road nor wall left, the search gives back the z it was asked about and a height
    // of 20.
    const RebirthProbe::Spot nothing = RebirthProbe::Find(300, 1);
    EXPECT_FALSE(nothing.clear);
    EXPECT_FLOAT_EQ(nothing.z, 300);
    EXPECT_FLOAT_EQ(nothing.y, 20);
}

// Level 1001 raced to the finish by a host moving 1 m a frame past two computer cars.
TEST_F(LevelRuntimeTest, ALevelRacedToItsFinishEntersAndRemovesPropsRecyclesTrackAndRanks) {
    LevelRuntime* level = LoadLevel(1001);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->totalLength, 521);  // the finish line at 520, plus 1
    EXPECT_EQ(level->mapLength, 350);    // eight 50 m blocks from z = -50
    EXPECT_EQ(level->aiInitPos.size(), 4u);
    EXPECT_EQ(level->propsCount, 18);  // 4 start points, 13 props, the finish
    ClearCars(level);
    // The host starts last: 0 against 8 and 16, which makes its first rank 3 of 3.
    Actor* host = AddActor(level, {0, 0, 0}, true);
    Actor* slow = AddActor(level, {3, 0, 8}, false);
    Actor* parked = AddActor(level, {-3, 0, 16}, false);
    EXPECT_EQ(level->HostActor(), host);
    int ends = 0;
    EventDispatcher::Singleton().AddListenerOnce(EventID::GameEnd, this, [&ends] { ++ends; });

    Frames(1);
    EXPECT_EQ(level->statistics->totalCarCount, 3);
    EXPECT_EQ(host->rank(), 3);
    EXPECT_EQ(level->mapPropsIndex, 0);  // nothing is entered before Play

    // Noted before Play, because a prop that has destroyed itself leaves an empty handle that can
    // no longer be asked.
    std::vector<bool> selfDestroying;
    for (const auto& prop : level->mapPropss) selfDestroying.push_back(prop && prop->autoDestory);

    level->Play();
    std::size_t mostEntered = 0;
    // Below any real mileage, so the first comparison in the loop passes.
    float lastMileage = -1;
    // The race should end at frame 521, when the host reaches totalLength; 700 only stops a race
    // that never ends.
    for (int frame = 1; frame < 700 && !level->isEnd; ++frame) {
        host->GetTransform()->SetPosition({0, 0, static_cast<float>(frame)});
        slow->GetTransform()->SetPosition({3, 0, 8 + frame * 0.5f});
        Frames(1);
        mostEntered = std::max(mostEntered, level->activateds.size());
        EXPECT_GE(level->statistics->hostMileage, lastMileage);
        lastMileage = level->statistics->hostMileage;
        // At frame 200 the host is at 200, the slow car at 8 + 100 = 108 and the parked one still
        // at 16, so the order has turned round. Road must by then reach 100 m past the host.
        if (frame == 200) {
            EXPECT_EQ(host->rank(), 1);
            EXPECT_EQ(slow->rank(), 2);
            EXPECT_EQ(parked->rank(), 3);
            EXPECT_GE(level->cycleMapFillLength, 300.0f);
        }
    }
    ASSERT_TRUE(level->isEnd);
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(level->gameProgress, 1);
    EXPECT_FLOAT_EQ(level->statistics->hostMileage, 1);
    EXPECT_EQ(level->statistics->lastHostPos.z, 521);
    EXPECT_EQ(level->mapPropsIndex, level->propsCount);  // every prop entered once
    EXPECT_GT(mostEntered, 1u);
    // Track that reached 350 has to reach at least 571 by the end. Four 50 m blocks give only 550,
    // so a fifth must move.
    EXPECT_GE(level->mapBlockIndex, 5);  // blocks moved ahead in ring order
    EXPECT_GE(level->cycleMapFillLength, 521 + 100 - 50);
    // 521 frames at 60 a second are about 8.68 s; the tolerance is worth three frames.
    EXPECT_NEAR(level->statistics->passUseTime, 521 / 60.0f, 0.05f);  // the frames while playing
    // Props that destroy themselves are gone once 25 m behind; the others (markers, the runner, the
    // boost strips once entered) stay, entered, and are only forgotten.
    int gone = 0;
    // An empty handle is right only for a prop noted as self-destroying. One of that kind that is
    // still here must lie within DestroyRange of the host's last z, 521.
    for (std::size_t i = 0; i < level->mapPropss.size(); ++i) {
        MapProps* prop = level->mapPropss[i].Get();
        SCOPED_TRACE("prop " + std::to_string(i));
        if (!prop) {
            EXPECT_TRUE(selfDestroying[i]);
            ++gone;
            continue;
        }
        EXPECT_TRUE(prop->isRunning());
        if (prop->autoDestory) {
            EXPECT_LE(521 - prop->localZ(), level->DestroyRange);
        }
    }
    EXPECT_EQ(gone, 13);
    // What is left in the entered list is only what may still destroy itself.
    for (const auto& prop : level->activateds) {
        ASSERT_TRUE(prop);
        EXPECT_TRUE(prop->autoDestory);
        EXPECT_LE(521 - prop->localZ(), level->DestroyRange);
    }

    level->RemoveCar(parked);  // as a car does when its object goes
    EXPECT_EQ(level->statistics->killAICount, 1);
    // Taking the host out clears HostActor but is no kill, so the count stays at 1.
    level->RemoveCar(host);
    EXPECT_EQ(level->HostActor(), nullptr);
    EXPECT_EQ(level->statistics->killAICount, 1);
}

TEST_F(LevelRuntimeTest, TheWeaponSearchTakesTheNearestLivingCarInTheForwardCone) {
    LevelRuntime* level = LoadLevel(1002);
    ASSERT_NE(level, nullptr);
    ClearCars(level);
    AddActor(level, {0, 0, 0}, true);
    Actor* near = AddActor(level, {0, 0, 20}, false);
    Actor* far = AddActor(level, {1, 0, 40}, false);
    // About 80 degrees off the forward axis, though nearer than the far car.
    AddActor(level, {30, 0, 5}, false);   // outside a 60-degree cone
    AddActor(level, {0, 0, -10}, false);  // behind
    EXPECT_EQ(level->GetFrontNearAiCar({0, 0, 0}, 100, 60), near);
    // The nearest car ahead is 20 m away, beyond a range of 10, and the host standing at the
    // search point is not taken either.
    EXPECT_EQ(level->GetFrontNearAiCar({0, 0, 0}, 10, 60), nullptr);
    // A dead car is passed over although it is still in the level, so the search moves on to the
    // car at 40 m.
    near->dead = true;
    EXPECT_EQ(level->GetFrontNearAiCar({0, 0, 0}, 100, 60), far);
}

}  // namespace
