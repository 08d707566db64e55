#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/EventID.h"
#include "gameplay/cars/CarAI.h"
#include "gameplay/cars/CarPlayer.h"
#include "tests/gameplay/level/LevelRaceFixture.h"

namespace {

// The race's own rules on level 1001 (finish at 521, track laid to 350, two extra cars allowed)
// with its real host and computer cars held or moved by hand.
class LevelRulesTest : public testing_support::LevelRaceFixture {
protected:
    // A teleport of the car's body, at rest.
    static void Place(CarBase* car, const engine::Vector3& at) {
        car->GetTransform()->SetPosition(at);
        if (engine::RigidBody* body = car->rigbody.Get()) {
            body->SetPosition(at);
            body->SetVelocity({0, 0, 0});
        }
    }
    // Playing, with every car's motor off so the cars stay where they are put.
    LevelRuntime* Hold(int id) {
        LevelRuntime* level = Load(id);
        Start(level);
        for (CarBase* car : Cars(level)) car->drive = false;
        return level;
    }
    static std::vector<CarAI*> LateCars(LevelRuntime* level) {
        std::vector<CarAI*> late;
        for (CarBase* car : Cars(level))
            if (auto* ai = dynamic_cast<CarAI*>(car); ai && !ai->joinRank) late.push_back(ai);
        return late;
    }
};

struct SpawnCase {
    const char* name;
    float mileage;
    bool hostLeads;
    bool robot;
    bool spawns;
};

class ExtraCarGateTest : public LevelRulesTest, public testing::WithParamInterface<SpawnCase> {};

// The extra-car check runs every 4 s; a car comes only between 20 % and 80 % of the track, and
// only to a host that leads or stands in robot form.
TEST_P(ExtraCarGateTest, AnExtraCarComesOnlyThroughTheGates) {
    const SpawnCase& c = GetParam();
    LevelRuntime* level = Hold(1001);
    CarPlayer* host = level->host.Get();
    ASSERT_NE(host, nullptr);
    const float hz = c.mileage * 521;
    Place(host, {0, 0.5f, hz});
    std::vector<CarBase*> rivals;
    for (CarBase* car : Cars(level))
        if (car != host) rivals.push_back(car);
    ASSERT_FALSE(rivals.empty());
    if (!c.hostLeads) Place(rivals.front(), {4, 0.5f, hz + 20});
    if (c.robot) {
        host->energy(1000);  // the robot form drains energy; keep it for the whole wait
        host->TransformToRobotDirect();
        ASSERT_TRUE(host->isRobot);
    }
    Seconds(4.5f);
    ASSERT_EQ(level->host.Get(), host);
    EXPECT_NEAR(level->statistics->hostMileage, c.mileage, 0.01f);
    const std::vector<CarAI*> late = LateCars(level);
    ASSERT_EQ(late.size(), c.spawns ? 1u : 0u);
    EXPECT_EQ(level->otherAiCarCount, c.spawns ? 1 : 0);
    if (!c.spawns) return;
    // Dropped 30 m behind the host, above the road, and sent off after it.
    const engine::Vector3 at = late[0]->GetTransform()->GetPosition();
    EXPECT_GE(at.x, -5.5f);
    EXPECT_LE(at.x, 5.5f);
    EXPECT_LT(at.z, hz - 30 + 15);
    EXPECT_GT(at.z, hz - 30 - 1);
    EXPECT_TRUE(late[0]->drive);
    EXPECT_GE(late[0]->waitDistanceOffset, 30);
    EXPECT_LE(late[0]->waitDistanceOffset, 99);
}

INSTANTIATE_TEST_SUITE_P(Gates, ExtraCarGateTest,
                         testing::Values(SpawnCase{"BelowTheWindow", 0.1f, true, false, false},
                                         SpawnCase{"LeadingInTheWindow", 0.5f, true, false, true},
                                         SpawnCase{"BehindInCarForm", 0.5f, false, false, false},
                                         SpawnCase{"BehindInRobotForm", 0.5f, false, true, true},
                                         SpawnCase{"PastTheWindow", 0.85f, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Level 1001 allows two extra cars; the check that finds the limit reached ends its timer, so no
// car comes later even when the count is cleared.
TEST_F(LevelRulesTest, TheExtraCarLimitEndsTheTimerAndLateCarsStayOutOfTheRanking) {
    LevelRuntime* level = Hold(1001);
    CarPlayer* host = level->host.Get();
    ASSERT_NE(host, nullptr);
    ASSERT_EQ(level->levelCfg->otherAINum(), 2);
    Place(host, {0, 0.5f, 260});
    Seconds(16.5f);  // checks at 4, 8, 12 and 16 s
    ASSERT_EQ(level->host.Get(), host);
    EXPECT_EQ(level->otherAiCarCount, 2);
    const std::vector<CarAI*> late = LateCars(level);
    ASSERT_EQ(late.size(), 2u);

    // A late car ahead of the host gets a rank of its own but never pushes the host down.
    for (CarBase* car : Cars(level)) car->drive = false;
    Place(late[0], {4, 0.5f, 300});
    Place(late[1], {-4, 0.5f, 290});
    Frames(1);
    EXPECT_EQ(host->rank(), 1);
    EXPECT_EQ(late[0]->rank(), 1);
    EXPECT_EQ(late[1]->rank(), 1);
    for (CarBase* car : Cars(level))
        if (car != host && car != late[0] && car != late[1]) {
            EXPECT_GT(car->rank(), 1);
        }

    level->otherAiCarCount = 0;
    Place(host, {0, 0.5f, 260});
    Seconds(8.5f);
    EXPECT_EQ(LateCars(level).size(), 2u);
    EXPECT_EQ(level->otherAiCarCount, 0);
}

// Mileage from 0 to 12 % in one frame crosses two 5 % steps; the computer cars are paid one round
// of 0 or 10 energy each, and the next step pays the next round.
TEST_F(LevelRulesTest, AJumpOverTwoMileageStepsPaysTheComputerCarsOneRound) {
    LevelRuntime* level = Hold(1001);
    CarPlayer* host = level->host.Get();
    ASSERT_NE(host, nullptr);
    // More computer cars make a second round show in someone's energy.
    for (int i = 0; i < 8; ++i) {
        CarAI* car = level->CreateAICar(level->levelCfg->aiCars()[0], {-8.0f + 2 * i, 0.5f, -20}, true);
        ASSERT_NE(car, nullptr);
    }
    Frames(2);
    EXPECT_EQ(level->curAiAutoEnergyCount, 0);
    std::vector<CarBase*> rivals;
    for (CarBase* car : Cars(level))
        if (car != host) rivals.push_back(car);
    ASSERT_EQ(rivals.size(), 12u);

    const auto paid = [&](const std::vector<float>& before) {
        int rounds = 0;
        for (std::size_t i = 0; i < rivals.size(); ++i) {
            const float gain = rivals[i]->energy() - before[i];
            EXPECT_TRUE(gain == 0 || gain == 10) << "car " << i << " gained " << gain;
            rounds += gain == 10;
        }
        return rounds;
    };
    const auto energies = [&] {
        std::vector<float> e;
        for (CarBase* car : rivals) e.push_back(car->energy());
        return e;
    };
    std::vector<float> before = energies();
    Place(host, {0, 0.5f, 0.12f * 521});
    Frames(1);
    EXPECT_EQ(level->curAiAutoEnergyCount, 2);
    EXPECT_GT(paid(before), 0);

    before = energies();
    Frames(1);
    EXPECT_EQ(paid(before), 0);  // no new step, no pay
    Place(host, {0, 0.5f, 0.16f * 521});
    Frames(1);
    EXPECT_EQ(level->curAiAutoEnergyCount, 3);
    EXPECT_GT(paid(before), 0);
}

// Cars at exactly the same z share a rank; a car out of the ranking ahead of them counts for no one.
TEST_F(LevelRulesTest, CarsAtTheSameZShareARank) {
    LevelRuntime* level = Hold(1001);
    CarPlayer* host = level->host.Get();
    ASSERT_NE(host, nullptr);
    std::vector<CarBase*> rivals;
    for (CarBase* car : Cars(level))
        if (car != host) rivals.push_back(car);
    ASSERT_EQ(rivals.size(), 4u);
    rivals[3]->joinRank = false;
    Place(host, {0, 0.5f, 100});
    Place(rivals[0], {4, 0.5f, 100});
    Place(rivals[1], {-4, 0.5f, 60});
    Place(rivals[2], {-4, 0.5f, 60});
    Place(rivals[3], {4, 0.5f, 200});
    // Fix every body so the contact solver cannot nudge one z by a hair.
    for (CarBase* car : Cars(level))
        if (car->rigbody) car->rigbody->SetKinematic(true);
    Frames(1);
    EXPECT_EQ(host->rank(), 1);
    EXPECT_EQ(rivals[0]->rank(), 1);
    EXPECT_EQ(rivals[1]->rank(), 3);
    EXPECT_EQ(rivals[2]->rank(), 3);
    EXPECT_EQ(rivals[3]->rank(), 1);
    EXPECT_EQ(level->statistics->hostRank, 1);
}

struct CurveCase {
    engine::Vector3 curve;
    float cameraZ;
    engine::Vector3 pos;
    engine::Vector3 drawn;
};

// Markers sit where the curved-world shaders draw a position: bent by the square of the distance
// ahead of the camera (x 32 times as much as y), turned by the z bend, straight behind the camera.
TEST_F(LevelRulesTest, MarkersAreMappedOntoTheCurvedWorld) {
    LevelRuntime* level = Load(1001);
    ASSERT_NE(camera->cameraTransform.Get(), nullptr);
    EXPECT_EQ(level->mainCameraTransform.Get(), camera->cameraTransform.Get());
    const CurveCase cases[] = {
        {{0.1f, -0.0015f, 0.05f}, 100, {2, 1, 150}, {2.747521f, 1.098334f, 150}},
        {{0.1f, -0.0015f, 0.05f}, 100, {2, 1, 50}, {2.8f, 0.999625f, 50}},
        {{-0.2f, 0.01f, -0.1f}, 0, {-3, 0.5f, 200}, {-28.168474f, 1.668786f, 200}},
        {{0, 0, 0}, 40, {1, 2, 90}, {1, 2, 90}},
    };
    for (const CurveCase& c : cases) {
        level->curCurveValue = c.curve;
        camera->cameraTransform->SetPosition({0, 5, c.cameraZ});
        const engine::Vector3 got = level->ConvertToCurvePos(c.pos);
        EXPECT_NEAR(got.x, c.drawn.x, 1e-4f) << c.pos.z;
        EXPECT_NEAR(got.y, c.drawn.y, 1e-4f) << c.pos.z;
        EXPECT_EQ(got.z, c.drawn.z);
    }
}

// The curve map is read at the camera's z over the laid track: red gives the x bend, green the z
// bend, both centred on 0.5. This map runs red 0 to 1 and green 1 to 0 over the 350 m track, so
// between its pixel centres (87.5 m and 262.5 m) bend x = z / 175 - 1 and bend z = 1 - z / 175.
TEST_F(LevelRulesTest, TheCurveIsSampledAtTheCameraAsItTravels) {
    LevelRuntime* level = Load(1001);
    ASSERT_FLOAT_EQ(level->sampleFactor, 1 / 350.0f);
    auto map = std::make_shared<engine::Texture2D>(1, 2);
    map->SetPixel(0, 0, {0, 1, 0, 1});
    map->SetPixel(0, 1, {1, 0, 0, 1});
    level->curvedTex = map;
    Start(level);
    int sampled = 0;
    for (int frame = 0; frame < 60 * 30 && !level->isEnd; ++frame) {
        Frames(1);
        const float z = camera->cameraTransform->GetPosition().z;
        if (z < 90 || z > 260) continue;
        ++sampled;
        ASSERT_NE(level->host.Get(), nullptr);
        const float hostZ = level->host->GetTransform()->GetPosition().z;
        ASSERT_GT(hostZ - z, 2) << "the camera must trail the host for this test to tell them apart";
        ASSERT_NEAR(level->curCurveValue.x, z / 175 - 1, 0.004f) << "camera z " << z;
        ASSERT_NEAR(level->curCurveValue.z, 1 - z / 175, 0.004f) << "camera z " << z;
        ASSERT_EQ(engine::Shader::GetSharedFloat("_Global_WorldCurved_X"), level->curCurveValue.x);
        ASSERT_EQ(engine::Shader::GetSharedFloat("_Global_WorldCurved_Z"), level->curCurveValue.z);
        ASSERT_FLOAT_EQ(engine::Shader::GetSharedFloat("_Global_WorldCurved_Y"), -0.0015f);
    }
    EXPECT_GT(sampled, 60);
}

// Disabled while the garage shows, the level clears the curve and shadow globals and puts its
// light out; enabled again it brings back its own curve, skybox, fog and light over whatever the
// garage left.
TEST_F(LevelRulesTest, TheRenderGlobalsAreClearedForTheGarageAndRestoredAfter) {
    LevelRuntime* level = Load(1001);
    Start(level);
    for (int frame = 0; frame < 60 * 20 && camera->cameraTransform->GetPosition().z < 60; ++frame) Frames(1);
    ASSERT_GE(camera->cameraTransform->GetPosition().z, 60);  // where the real map bends
    const auto skybox = engine::RenderSettings::GetSkybox();
    ASSERT_NE(skybox, nullptr);
    const engine::Color fog{228 / 255.0f, 196 / 255.0f, 150 / 255.0f, 1};
    EXPECT_EQ(engine::RenderSettings::GetFogColor(), fog);
    const float bendX = engine::Shader::GetSharedFloat("_Global_WorldCurved_X");
    EXPECT_GT(bendX, 0.001f);
    EXPECT_FLOAT_EQ(engine::Shader::GetSharedFloat("_Global_WorldCurved_Y"), -0.0015f);
    ASSERT_TRUE(level->lightObj);
    EXPECT_TRUE(level->lightObj->ActiveFlag());

    level->SetEnabled(false);
    EXPECT_EQ(engine::Shader::GetSharedFloat("_Global_WorldCurved_X"), 0);
    EXPECT_EQ(engine::Shader::GetSharedFloat("_Global_WorldCurved_Y"), 0);
    EXPECT_EQ(engine::Shader::GetSharedFloat("_Global_WorldCurved_Z"), 0);
    EXPECT_EQ(engine::Shader::GetSharedTexture("_Global_ShadowMap"), nullptr);
    EXPECT_EQ(engine::Shader::GetSharedFloat("_Global_ShadowMap_Width"), 1);
    EXPECT_EQ(engine::Shader::GetSharedFloat("_Global_ShadowMap_Height"), 1);
    EXPECT_EQ(engine::Shader::GetSharedFloat("_Global_ShadowMap_Offset"), 0);
    EXPECT_FALSE(level->lightObj->ActiveFlag());
    // The garage's own look, and no frame step of the hidden level puts the bend back.
    engine::RenderSettings::SetSkybox(nullptr);
    engine::RenderSettings::SetFogColor({0, 0, 0, 1});
    Frames(10);
    EXPECT_EQ(engine::Shader::GetSharedFloat("_Global_WorldCurved_X"), 0);

    level->SetEnabled(true);
    EXPECT_EQ(engine::RenderSettings::GetSkybox(), skybox);
    EXPECT_EQ(engine::RenderSettings::GetFogColor(), fog);
    EXPECT_FLOAT_EQ(engine::Shader::GetSharedFloat("_Global_WorldCurved_Y"), -0.0015f);
    EXPECT_TRUE(level->lightObj->ActiveFlag());
    EXPECT_EQ(level->mainCameraTransform.Get(), camera->cameraTransform.Get());
    Frames(1);
    EXPECT_NEAR(engine::Shader::GetSharedFloat("_Global_WorldCurved_X"), bendX, 0.01f);
    EXPECT_GT(engine::Shader::GetSharedFloat("_Global_WorldCurved_X"), 0.001f);
}

struct EndCase {
    const char* name;
    bool changeCamera;
    bool immediatelyStop;
};

class GameEndTest : public LevelRulesTest, public testing::WithParamInterface<EndCase> {};

// The finish turns the camera to the end view and the light, and lets the cars coast; the boss's
// death leaves both alone and stops every car at once.
TEST_P(GameEndTest, TheEndTurnsCameraAndLightAndStopsTheCarsAsAsked) {
    const EndCase& c = GetParam();
    LevelRuntime* level = Load(1001);
    Start(level);
    Seconds(3);
    ASSERT_FALSE(level->isEnd);
    engine::Transform* light = level->sceneLightTrans.Get();
    ASSERT_NE(light, nullptr);
    const engine::Quaternion lightBefore = light->GetRotation();
    int ends = 0;
    EventDispatcher::Singleton().AddListenerOnce(EventID::GameEnd, this, [&ends] { ++ends; });

    level->GameEnd(c.changeCamera, c.immediatelyStop);
    EXPECT_TRUE(level->isEnd);
    EXPECT_FALSE(level->isPlaying);
    EXPECT_FLOAT_EQ(level->gameProgress, 1);
    EXPECT_EQ(ends, 1);
    for (CarBase* car : Cars(level)) EXPECT_EQ(car->drive, !c.immediatelyStop);
    Seconds(1);
    EXPECT_EQ(camera->isEnd, c.changeCamera);
    const float turned = engine::Quat::Angle(lightBefore, light->GetRotation());
    const float toEnd =
        engine::Quat::Angle(light->GetRotation(), engine::Quat::Euler({58.884f, 27.34f, 209.244f}));
    if (c.changeCamera) {
        EXPECT_LT(toEnd, 0.1f);
    } else {
        EXPECT_EQ(turned, 0);
    }
    EXPECT_GT(turned + toEnd, 1);  // the end angle is far from the level's own
}

INSTANTIATE_TEST_SUITE_P(Ends, GameEndTest,
                         testing::Values(EndCase{"AtTheFinish", true, false},
                                         EndCase{"AtTheBossDeath", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
