// What the window lights, shadows, sprays and writes in the world is read from the engine's state:
// the sun's way and colour, each particle as it is, 3D texts at their place, a patch under a car.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/TextMesh.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Light.h"
#include "engine/scene/FieldReader.h"
#include "engine/window/SceneWalk.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;

// Small worlds are built by hand, read with SceneWalk::Collect, and the frame that comes back is
// checked for its light, sprites, texts and shadows. Collect reads the world as it stands at the
// call, so the tests change an object and collect again to see the change. Only the particle test
// lets time pass; the sun, the texts and the car are read without running a frame.
class SceneLookTest : public testing_support::EngineFixture {};

TEST_F(SceneLookTest, TheFrameIsLitByTheFirstLiveSunAndByNoneWithoutOne) {
    EXPECT_FALSE(SceneWalk::Collect().light.present) << "no light: the ambient light alone";

    SceneObject* sunObject = SceneObject::Create("Sun");
    // A quarter turn about x points the object's forward down; towardsLight is the reverse of that
    // way, hence y = +1 below.
    sunObject->GetTransform()->SetEulerAngles({90, 0, 0});  // shining straight down
    Light* sun = sunObject->AddComponent<Light>();
    sun->ReadFields(FieldReader(nlohmann::json::parse(R"({"color": [1, 0.5, 0.25, 1], "intensity": 2})")));
    SceneFrame frame = SceneWalk::Collect();
    ASSERT_TRUE(frame.light.present);
    EXPECT_NEAR(frame.light.towardsLight.y, 1, 1e-5f);
    // Radiance is the colour times the intensity, channel by channel: 1 x 2 = 2, 0.5 x 2 = 1, 0.25
    // x 2 = 0.5.
    EXPECT_NEAR(frame.light.radiance.x, 2, 1e-5f);
    EXPECT_NEAR(frame.light.radiance.y, 1, 1e-5f);
    EXPECT_NEAR(frame.light.radiance.z, 0.5f, 1e-5f);

    sunObject->GetTransform()->SetEulerAngles({0, 90, 0});  // along +x, so lit faces look to -x
    EXPECT_NEAR(SceneWalk::Collect().light.towardsLight.x, -1, 1e-5f);

    // Switching off the object is enough, though the Light component itself stays enabled.
    sunObject->SetActive(false);
    EXPECT_FALSE(SceneWalk::Collect().light.present);
}

TEST_F(SceneLookTest, EachLiveParticleIsOneSpriteWithItsOwnPlaceSizeAndColour) {
    SceneObject* go = SceneObject::Create("smoke");
    // The object is inactive while the component is added and its fields are read, so the values
    // are in place before it goes live.
    go->SetActive(false);
    go->GetTransform()->SetPosition({5, 0, 0});
    auto* ps = go->AddComponent<ParticleSystem>();
    // One burst of three and no steady flow, with no spread or radius, so all three particles
    // share one path and one set of expectations fits each of them.
    ps->ReadFields(FieldReader(nlohmann::json::parse(R"({
        "perSecond": 0, "playOnWake": false, "burst": 3, "speed": 1, "spread": 0, "radius": 0,
        "startLifetime": 1, "sizeFrom": 1, "sizeTo": 3, "colorFrom": [0.4, 0.4, 0.4, 1],
        "colorTo": [0.4, 0.4, 0.4, 0]})")));
    go->SetLayer(9);
    go->SetActive(true);
    ps->Play();
    // Half of the one-second life: size is midway from 1 to 3, so 2, and alpha midway from 1 to 0,
    // so 0.5. The tolerances leave room for the frame steps.
    Seconds(0.5f);
    const SceneFrame frame = SceneWalk::Collect();
    ASSERT_EQ(frame.sprites.size(), 3u);
    for (const SceneSprite& s : frame.sprites) {
        EXPECT_NEAR(s.center.x, 5, 1e-4f);
        EXPECT_NEAR(s.center.y, 0.5f, 0.05f) << "half a second up at 1 m/s";
        EXPECT_NEAR(s.size, 2, 0.05f);
        EXPECT_NEAR(s.color.a, 0.5f, 0.05f);
        EXPECT_FLOAT_EQ(s.color.r, 0.4f);
        EXPECT_EQ(s.layer, 9);
    }
    // The age is now 1.1 s against a life of 1 s, and with perSecond at 0 nothing has taken their
    // place.
    Seconds(0.6f);
    EXPECT_TRUE(SceneWalk::Collect().sprites.empty()) << "dead particles draw nothing";
}

TEST_F(SceneLookTest, ThreeDTextsComeWithTheirTextPlaceAndSize) {
    SceneObject* bar = SceneObject::Create("RankBar");
    bar->GetTransform()->SetPosition({1, 2.5f, 30});
    bar->GetTransform()->SetLocalScale({2, 2, 2});
    // The holder gets no place or scale of its own, so what the frame reports must come through
    // its parent.
    SceneObject* holder = SceneObject::Create("text", bar->GetTransform());
    auto* text = holder->AddComponent<TextMesh>();
    text->ReadFields(FieldReader(nlohmann::json::parse(
        R"({"text": "3", "fontSize": 48, "characterSize": 0.1, "anchor": "MiddleCenter", "color": [1, 1, 0, 1]})")));
    SceneObject* blank = SceneObject::Create("blank");
    blank->AddComponent<TextMesh>();

    const SceneFrame frame = SceneWalk::Collect();
    ASSERT_EQ(frame.texts.size(), 1u) << "a text with nothing to show draws nothing";
    const SceneText& t = frame.texts.front();
    EXPECT_EQ(t.text, "3");
    EXPECT_EQ(t.position, Vector3(1, 2.5f, 30));
    // In numbers 0.1 x 4.8 x 2 = 0.96; the font size of 48 enters as a tenth of itself.
    EXPECT_NEAR(t.lineHeight, 0.1f * 4.8f * 2, 1e-5f) << "the character size, the font size and the scale";
    EXPECT_EQ(t.anchor, TextPivot::MiddleCenter);
    EXPECT_EQ(t.color, (Color{1, 1, 0, 1}));

    text->SetText("12");
    EXPECT_EQ(SceneWalk::Collect().texts.front().text, "12");
}

TEST_F(SceneLookTest, ACarOnWheelsHasAShadowPatchUnderItAndAWheellessBodyHasNone) {
    SceneObject* car = SceneObject::Create("Car");
    car->GetTransform()->SetPosition({0, 1, 10});
    car->AddComponent<RigidBody>();
    // The wheels stand evenly around the body at 0.8 to each side and 1.4 fore and aft, so the
    // patch is centred on the car at x = 0, z = 10.
    for (const Vector3& spot : {Vector3(-0.8f, 0, 1.4f), Vector3(0.8f, 0, 1.4f), Vector3(-0.8f, 0, -1.4f),
                                Vector3(0.8f, 0, -1.4f)}) {
        SceneObject* w = SceneObject::Create("Wheel", car->GetTransform());
        w->GetTransform()->SetLocalPosition(spot);
        w->AddComponent<WheelCollider>()->SetRadius(0.4f);
    }
    // The crate has a body but no wheels; the single shadow counted below shows that it adds none.
    SceneObject::Create("Crate")->AddComponent<RigidBody>();

    const SceneFrame frame = SceneWalk::Collect();
    ASSERT_EQ(frame.shadows.size(), 1u);
    const SceneShadow& s = frame.shadows.front();
    EXPECT_NEAR(s.center.x, 0, 1e-3f);
    EXPECT_NEAR(s.center.z, 10, 1e-3f);
    EXPECT_LT(s.center.y, 1.0f) << "on the ground below the wheels, not at the body";
    EXPECT_GT(Vec3::Magnitude(s.halfRight), 0.8f) << "wider than the wheels stand";
    EXPECT_GT(Vec3::Magnitude(s.halfForward), 1.4f);
    // The patch is flat from side to side, as the car is not tilted.
    EXPECT_NEAR(s.halfRight.y, 0, 1e-5f);
    EXPECT_GT(s.darkness, 0);
}

}  // namespace
