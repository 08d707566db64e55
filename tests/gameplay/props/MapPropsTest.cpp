/*
 * Copies props from their templates into a new level and checks how each reacts to contact, to
 * entering, to the level playing or to the end-of-game event. A typical test places a prop, sends
 * an actor through it at a fixed speed, lets frames pass and then reads the prop, the actor or the
 * level's counters. Some props destroy themselves, so tests watch them through handles that turn
 * false. Tests that run several cases clear away each actor or finish line before the next one.
 */
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/scene/Templates.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/EventID.h"
#include "gameplay/actors/Actor.h"
#include "gameplay/level/LevelRuntime.h"
#include "gameplay/props/MapPropsAnimated.h"
#include "gameplay/props/MapPropsAutoRun.h"
#include "gameplay/props/MapPropsEnd.h"
#include "gameplay/props/MapPropsMarkers.h"
#include "gameplay/props/MapPropsPickups.h"
#include "gameplay/props/MapPropsVehicle.h"
#include "gameplay/props/PropsDead.h"
#include "tests/gameplay/level/LevelFixture.h"
#include "ui/framework/UIManager.h"

namespace {

class MapPropsTest : public testing_support::LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        level = engine::Templates::Copy("LevelRoot")->GetComponent<LevelRuntime>();
    }

    // A combatant with a body that the physics step moves to `pos` next step.
    Actor* MakeActor(const engine::Vector3& pos, bool isHost) {
        engine::SceneObject* go = engine::SceneObject::Create(isHost ? "host" : "ai");
        go->SetLayer(engine::LayerMask::IndexOf("CarBody"));
        go->GetTransform()->SetPosition(pos + engine::Vector3(0, 0, -6));
        auto* body = go->AddComponent<engine::RigidBody>();
        // Nothing holds the actor up here, and gravity would bend its straight run at the prop.
        body->SetUseGravity(false);
        go->AddComponent<engine::BoxCollider>()->SetSize({1.8f, 1.2f, 3.8f});
        Actor* actor = go->AddComponent<Actor>();
        actor->rigbody = body;
        actor->isHost = isHost;
        level->AddCar(actor);
        Frames(1);
        // The actor starts 6 m short of `pos` on z. At 20 m/s it gets there after 0.3 s, so the 30
        // frames a test lets pass, 0.5 s, carry it about 4 m beyond unless something stops it.
        body->SetVelocity({0, 0, 20});
        return actor;
    }

    // Puts the copy under the level's prop root. Null has two causes: a missing template, which
    // also fails the test here, and a template without a `P` on its top object, which is reported
    // only if the caller checks.
    template <class P>
    P* Place(const std::string& path, const engine::Vector3& pos) {
        engine::SceneObject* copy = engine::Templates::Copy(path, level->mapPropsRoot());
        EXPECT_NE(copy, nullptr) << path;
        if (!copy) return nullptr;
        copy->GetTransform()->SetPosition(pos);
        return copy->GetComponent<P>();
    }

    LevelRuntime* level = nullptr;
};

// Who may collect what: every living car takes energy, only the host takes diamonds.
TEST_F(MapPropsTest, PickUpsGoToTheRightCars) {
    struct Case {
        const char* path;
        bool host;
        float energyGain;
        int diamonds;
        // Whether the prop must be gone after the pass; one that was not collected has to stay.
        bool used;
    };
    const Case cases[] = {
        {"Entities/MapProps/Energy/Desert", false, 10, 0, true},
        {"Entities/MapProps/Energy/City", true, 10, 0, true},
        {"Entities/MapProps/Diamond/Snow", false, 0, 0, false},
        {"Entities/MapProps/Diamond/Desert", true, 0, 1, true},
    };
    // Each case gets its own lane 20 m from the last (-20, 0, 20, 40), so an uncollected prop
    // cannot touch a later car.
    float x = -40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        x += 20;
        MapProps* prop = Place<MapProps>(c.path, {x, 0, 0});
        ASSERT_NE(prop, nullptr);
        const engine::Handle<MapProps> handle(prop);
        // The diamond counter belongs to the level and runs on over the cases, so only its growth
        // is compared. Energy belongs to the new actor and can be compared directly.
        const int diamondsBefore = level->statistics->curLevelGetDiamond;
        Actor* car = MakeActor({x, 1, 0}, c.host);
        Frames(30);
        EXPECT_FLOAT_EQ(car->energy(), c.energyGain);
        EXPECT_EQ(level->statistics->curLevelGetDiamond - diamondsBefore, c.diamonds);
        EXPECT_EQ(!handle, c.used);
        // The level lets go of the car before its object is destroyed, so it is not left listing a
        // dead actor.
        level->RemoveCar(car);
        engine::Object::DestroyAtOnce(car->GetSceneObject());
    }
}

TEST_F(MapPropsTest, ADeadlyPropKillsOnSolidContactOnly) {
    PropsDead* solid = Place<PropsDead>("Entities/MapProps/Dead/Desert", {0, 0, 0});
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(solid->GetSceneObject()->GetLayer(), engine::LayerMask::IndexOf("Obstacle"));
    Actor* car = MakeActor({0, 1, 0}, true);
    Frames(30);
    EXPECT_TRUE(car->IsDead());

    // A trigger-only deadly prop with UseTrigger clear lets a car pass through.
    PropsDead* ghost = Place<PropsDead>("Entities/MapProps/Dead/City", {30, 0, 0});
    // The 30 m offset keeps this second pair clear of the solid prop at the origin, which still
    // stands.
    ghost->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    Actor* other = MakeActor({30, 1, 0}, false);
    Frames(30);
    EXPECT_FALSE(other->IsDead());
    ghost->UseTrigger = true;
    // Sends the same actor through again from its starting distance. It still has its speed from
    // the first pass, so `UseTrigger` is the only thing changed on the prop.
    other->GetTransform()->SetPosition({30, 1, -6});
    Frames(30);
    EXPECT_TRUE(other->IsDead());
}

TEST_F(MapPropsTest, EnteringChangesWhatEachKindDoes) {
    auto* obstacle = Place<MapPropsObstacle>("Entities/MapProps/Obstacle/Snow", {0, 0, 50});
    auto* strip = Place<MapPropsAccelerator>("Entities/MapProps/Accelerator/Desert", {0, 0, 60});
    auto* tower = Place<MapPropsAnimated>("Entities/MapProps/Animated/City", {10, 0, 500});
    ASSERT_TRUE(obstacle && strip && tower);
    EXPECT_FLOAT_EQ(obstacle->localZ(), 200);
    EXPECT_FLOAT_EQ(tower->localZ(), 999999);
    EXPECT_TRUE(strip->autoDestory);
    EXPECT_EQ(strip->resBasePath(), "Entities/MapProps/Accelerator/");

    obstacle->Enter();
    strip->Enter();
    for (engine::RigidBody* body : obstacle->GetSceneObject()->CollectInTree<engine::RigidBody>()) {
        EXPECT_FALSE(body->IsKinematic());
        EXPECT_FLOAT_EQ(body->GetMass(), 4);
    }
    for (engine::Collider* collider : obstacle->GetSceneObject()->CollectInTree<engine::Collider>())
        EXPECT_FALSE(collider->IsTrigger());
    EXPECT_TRUE(obstacle->isRunning());
    EXPECT_FALSE(strip->autoDestory);

    // No camera comes within 80 m of the tower, so it waits; the immediate mode goes at entering.
    tower->Enter();
    EXPECT_FALSE(tower->launched());
    // The mode is switched after `Enter`, so the launch has to come from the next frame's update;
    // distance no longer matters then.
    tower->launchMode = MapPropsAnimated::LaunchMode::immediate;
    Frames(1);
    EXPECT_TRUE(tower->launched());
    EXPECT_TRUE(tower->animationComp->IsPlaying());
}

TEST_F(MapPropsTest, ADrivingPropRunsAheadAndCatchesUpWithAFarHost) {
    auto* runner = Place<MapPropsAutoRun>("Entities/MapProps/Animated/RunnerDesert", {-3.5f, 0, 0});
    ASSERT_NE(runner, nullptr);
    EXPECT_FALSE(runner->autoDestory);
    engine::SceneObject* hostObject = engine::SceneObject::Create("host");
    Actor* host = hostObject->AddComponent<Actor>();
    host->isHost = true;
    level->AddCar(host);
    Frames(5);
    EXPECT_FLOAT_EQ(runner->GetTransform()->GetPosition().z, 0);  // still until the level plays

    level->isPlaying = true;
    Frames(50);
    const float z = runner->GetTransform()->GetPosition().z;
    // Speeding up covers 0.5 x 40 x 0.375² = 2.81 m and the remaining 0.458 s at 15 m/s 6.88 m,
    // 9.69 m in all. Stepping by frames, with the speed raised before each move, gives 9.81 m,
    // inside the tolerance. The host stands behind, so no catching up is added.
    EXPECT_NEAR(z, 10.0f, 0.2f);  // 40 m/s² for 0.375 s, then 15 m/s
    hostObject->GetTransform()->SetPosition({0, 0, z + 100});
    Frames(1);
    // Each metre the host is ahead adds 0.4 m/s: 15 + 100 x 0.4 = 55 m/s, or about 0.92 m in one
    // frame.
    EXPECT_NEAR(runner->GetTransform()->GetPosition().z - z, (15 + 100 * 0.4f) / 60, 0.02f);
    // The host is still far ahead, so without this mileage rule the runner would keep catching up.
    level->statistics->hostMileage = 0.9f;
    const float stopped = runner->GetTransform()->GetPosition().z;
    Frames(1);
    EXPECT_FLOAT_EQ(runner->GetTransform()->GetPosition().z, stopped);
    level->isPlaying = false;
}

// The finish line lights each effect after its own delay once the level ends, and its sign wears
// the material of the interface language it was built under.
TEST_F(MapPropsTest, TheFinishLineLightsItsEffectsInTurnAndSignsInTheLanguage) {
    struct Case {
        const char* language;
        const char* material;
    };
    const Case cases[] = {{"chinese", "sign_cn"}, {"english", "sign_en"}, {"japanese", "sign_en"}};
    float z = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Must be set before the finish line is placed, because the sign takes its material while
        // it is built.
        UIManager::Singleton().curLanguage = c.language;
        auto* end = Place<MapPropsEnd>("Entities/MapProps/End/City", {0, 0, z += 50});
        ASSERT_NE(end, nullptr);
        engine::MeshRenderer* sign = end->changeLangMeshRender.Get();
        ASSERT_TRUE(sign && sign->GetMaterialAsset());
        EXPECT_EQ(sign->GetMaterialAsset()->GetName(), c.material);
        ASSERT_EQ(end->triggerEffects.size(), 2u);
        // Known delays replace the template's. The checks below fall at 0.1, 0.3 and 0.8 s after
        // the event: before both, between the two, and after both.
        end->triggerDelays = {0.2f, 0.7f};
        for (const auto& effect : end->triggerEffects) ASSERT_FALSE(effect->ActiveFlag());

        EventDispatcher::Singleton().DispatchEvent(EventID::GameEnd);
        Seconds(0.1f);
        EXPECT_FALSE(end->triggerEffects[0]->ActiveFlag());
        Seconds(0.2f);
        EXPECT_TRUE(end->triggerEffects[0]->ActiveFlag());
        EXPECT_FALSE(end->triggerEffects[1]->ActiveFlag());
        Seconds(0.5f);
        EXPECT_TRUE(end->triggerEffects[1]->ActiveFlag());
        // Removed so that the next case's event reaches only its own finish line.
        engine::Object::DestroyAtOnce(end->GetSceneObject());
    }
    UIManager::Singleton().curLanguage = "english";
}

// A parked vehicle only bursts once entered: its pieces fly off as heavy debris on the debris layer
// under the level's debris root, each gone 6 s later, and the vehicle itself goes at once.
TEST_F(MapPropsTest, AParkedVehicleBurstsIntoDebrisOnlyOnceEntered) {
    auto* vehicle = Place<MapPropsVehicle>("Entities/MapProps/Vehicle/City", {0, 0, 0});
    ASSERT_NE(vehicle, nullptr);
    auto* body = vehicle->GetComponent<engine::RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->IsKinematic());  // made dynamic because a level runtime stands
    body->SetUseGravity(false);         // no road under it here
    const engine::Handle<MapPropsVehicle> handle(vehicle);
    // Collected before the burst, since the pieces then leave the vehicle and could no longer be
    // found as its children.
    std::vector<engine::Handle<engine::SceneObject>> pieces;
    for (int i = 0; i < vehicle->GetTransform()->ChildCount(); ++i)
        pieces.emplace_back(vehicle->GetTransform()->GetChild(i)->GetSceneObject());
    ASSERT_FALSE(pieces.empty());

    // Hit before it was entered: nothing happens to it.
    Actor* early = MakeActor({0, 1, 0}, false);
    Frames(30);
    ASSERT_TRUE(handle);
    for (const auto& piece : pieces) {
        ASSERT_TRUE(piece);
        EXPECT_EQ(piece->GetTransform()->GetParent(), vehicle->GetTransform());
    }
    level->RemoveCar(early);
    engine::Object::DestroyAtOnce(early->GetSceneObject());

    // The first hit may have pushed or spun the dynamic body, so the vehicle is moved to a free
    // spot and brought to rest before the second run.
    vehicle->GetTransform()->SetPosition({20, 0, 0});
    body->SetVelocity(engine::Vec3::zero);
    body->SetAngularVelocity(engine::Vec3::zero);
    vehicle->Enter();
    Actor* car = MakeActor({20, 1, 0}, true);
    Frames(30);
    EXPECT_FALSE(handle);
    const int deadLayer = engine::LayerMask::IndexOf("Dead");
    for (const auto& piece : pieces) {
        ASSERT_TRUE(piece);
        EXPECT_EQ(piece->GetTransform()->GetParent(), level->deadModelRoot.Get());
        EXPECT_EQ(piece->GetLayer(), deadLayer);
        auto* debris = piece->GetComponent<engine::RigidBody>();
        ASSERT_NE(debris, nullptr);
        EXPECT_FLOAT_EQ(debris->GetMass(), 40);
        EXPECT_FLOAT_EQ(debris->GetDrag(), 0.2f);
        EXPECT_FLOAT_EQ(debris->GetAngularDrag(), 0.1f);
        EXPECT_FALSE(debris->IsKinematic());
    }
    // At most 5.8 s have passed since the burst, so all pieces must still be there. One second
    // later at least 6.3 s have passed, as the burst needs the car to arrive first, and all must
    // be gone.
    Seconds(5.3f);  // the burst came within the first half second
    for (const auto& piece : pieces) EXPECT_TRUE(piece);
    Seconds(1.0f);
    for (const auto& piece : pieces) EXPECT_FALSE(piece);
    level->RemoveCar(car);
}

}  // namespace
