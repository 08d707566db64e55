/*
 * Checks where particles go and how they look over their life, by running a particle system for a
 * known time and comparing with values worked out by hand. Most tests go through a helper that
 * makes a single particle at the origin, so that no randomness enters and the expected place is
 * exact but for the frame steps. A table of cases covers speed, gravity, drag, size, fading and
 * death. Separate tests cover the spaces particles live in, the repeatability of a spread burst,
 * and the limits put on fields.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/FieldReader.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;

class ParticleMotionTest : public testing_support::EngineFixture {
protected:
    // A system at the origin that makes one particle on Play and no more.
    ParticleSystem* One(const std::string& fields) {
        SceneObject* go = SceneObject::Create("fx");
        // Kept inactive until the fields are read, so that the system does not wake with its
        // default values and start emitting.
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        nlohmann::json f = nlohmann::json::parse(fields);
        // These three override whatever the caller wrote: nothing is emitted over time, the burst
        // on Play makes one particle, and Play is called by hand below.
        f["perSecond"] = 0;
        f["burst"] = 1;
        f["playOnWake"] = false;
        // Radius and spread are filled in only when the caller left them out. At 0 the particle
        // starts exactly at the origin and flies exactly along the direction.
        if (!f.contains("radius")) f["radius"] = 0;
        if (!f.contains("spread")) f["spread"] = 0;
        ps->ReadFields(FieldReader(f));
        go->SetActive(true);
        ps->Play();
        return ps;
    }
};

// One row of the table: the fields of a system, how long to run it, and what its particle must be
// like by then.
struct MotionCase {
    const char* name;
    const char* fields;
    float seconds;
    Vector3 place;  // of the one particle, in the world
    // In metres, for each axis. It is wider where speed changes along the way, since motion in
    // frame steps then differs a little from the exact formula.
    float tolerance;
    float size;
    float alpha;
    // When this is 0 the test ends after the count, so place, size and alpha are not looked at in
    // that row.
    int left;  // particles still alive
};

// Takes the helper from the first base and the row from the second, so the plain tests below can
// use the helper without parameters.
class ParticleMotionCaseTest : public ParticleMotionTest, public testing::WithParamInterface<MotionCase> {};

// Each particle flies, falls, slows, grows and fades as its system's fields say, and is gone at the
// end of its life.
TEST_P(ParticleMotionCaseTest, TheParticleIsWhereAndAsBigAndAsClearAsItsFieldsSay) {
    const MotionCase& c = GetParam();
    ParticleSystem* ps = One(c.fields);
    // The burst is made by Play itself, before any time passes.
    ASSERT_EQ(ps->ParticleCount(), 1);
    Seconds(c.seconds);
    ASSERT_EQ(ps->ParticleCount(), c.left);
    // There is no particle to look at, and front() on an empty list is undefined.
    if (c.left == 0) return;
    const Particle& p = ps->Particles().front();
    const Vector3 at = ps->WorldPosition(p);
    EXPECT_NEAR(at.x, c.place.x, c.tolerance);
    EXPECT_NEAR(at.y, c.place.y, c.tolerance);
    EXPECT_NEAR(at.z, c.place.z, c.tolerance);
    EXPECT_NEAR(ps->SizeOf(p), c.size, 0.03f);
    EXPECT_NEAR(ps->ColorOf(p).a, c.alpha, 0.03f);
}

// Size and alpha run in a straight line over the share of life used. Growing from 0.2 to 1.0, half
// a life gives 0.2 + 0.5 x 0.8 = 0.6. Shrinking from 1.0 to 0.2, 1.5 s of 2 s gives 1.0 - 0.75 x
// 0.8 = 0.4 and alpha 0.25. Rows that name no colours still expect a fade, so 1 s of a 2 s life
// gives alpha 0.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParticleMotionCaseTest,
    testing::Values(
        MotionCase{"FliesAlongItsDirection",
                   R"({"speed": 2, "direction": [1, 0, 0], "startLifetime": 2})",
                   1,
                   {2, 0, 0},
                   0.05f,
                   0.5f,
                   0.5f,
                   1},
        // Half of g t squared over one second: 4.9 m down.
        MotionCase{"FallsWithGravity",
                   R"({"speed": 0, "gravity": 9.8, "startLifetime": 2})",
                   1,
                   {0, -4.9f, 0},
                   0.15f,
                   0.5f,
                   0.5f,
                   1},
        MotionCase{"RisesWithNegativeGravity",
                   R"({"speed": 0, "gravity": -2, "startLifetime": 2})",
                   1,
                   {0, 1, 0},
                   0.05f,
                   0.5f,
                   0.5f,
                   1},
        // Losing half its speed a second, it covers about 4 (1 - e^-0.5) x 2 m, well short of 4.
        MotionCase{"SlowsWithDrag",
                   R"({"speed": 4, "direction": [0, 0, 1], "drag": 0.5, "startLifetime": 2})",
                   1,
                   {0, 0, 3.15f},
                   0.1f,
                   0.5f,
                   0.5f,
                   1},
        MotionCase{"GrowsAndFadesOverItsLife",
                   R"({"speed": 0, "startLifetime": 1, "sizeFrom": 0.2, "sizeTo": 1.0,
                       "colorFrom": [1, 0.5, 0, 1], "colorTo": [1, 0.5, 0, 0]})",
                   0.5f,
                   {0, 0, 0},
                   0.01f,
                   0.6f,
                   0.5f,
                   1},
        MotionCase{"ShrinksWhenItsEndSizeIsSmaller",
                   R"({"speed": 0, "startLifetime": 2, "sizeFrom": 1.0, "sizeTo": 0.2})",
                   1.5f,
                   {0, 0, 0},
                   0.01f,
                   0.4f,
                   0.25f,
                   1},
        MotionCase{
            "DiesAtTheEndOfItsLife", R"({"speed": 1, "startLifetime": 0.5})", 0.55f, {0, 0, 0}, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Local particles ride with their object; world ones stay where they were made.
TEST_F(ParticleMotionTest, LocalParticlesFollowTheirObjectAndWorldOnesStayBehind) {
    ParticleSystem* local = One(R"({"speed": 0, "space": "Local"})");
    ParticleSystem* world = One(R"({"speed": 0, "space": "World"})");
    // Both objects move after their particle was made; moving them earlier would give the same
    // place for either space.
    local->GetTransform()->SetPosition({0, 0, 10});
    world->GetTransform()->SetPosition({0, 0, 10});
    Seconds(0.1f);
    EXPECT_NEAR(local->WorldPosition(local->Particles().front()).z, 10, 1e-4f);
    EXPECT_NEAR(world->WorldPosition(world->Particles().front()).z, 0, 1e-4f);

    // Moving a world particle into a custom space keeps it in place at that moment.
    SceneObject* frame = SceneObject::Create("carFrame");
    frame->GetTransform()->SetPosition({3, 0, 0});
    // The owner is set before the space changes, so that the particle can be converted into the
    // owner's frame. At x = 0 in the world it lies at x = -3 in a frame standing at x = 3.
    world->SetSpaceOwner(frame->GetTransform());
    world->SetEmitSpace(EmitSpace::Custom);
    EXPECT_NEAR(world->WorldPosition(world->Particles().front()).x, 0, 1e-4f);
    // From here on the particle rides with the frame: its 5 m along z carry the particle from 0 to
    // 5.
    frame->GetTransform()->SetPosition({3, 0, 5});
    EXPECT_NEAR(world->WorldPosition(world->Particles().front()).z, 5, 1e-4f);
}

// The same effect gives the same particles on every run, and the spread keeps them in their cone.
TEST_F(ParticleMotionTest, BurstsAreTheSameEachRunAndStayInTheirCone) {
    const char* fields = R"({"speed": 5, "direction": [0, 1, 0], "spread": 30, "burst": 40,
                            "perSecond": 0, "playOnWake": false, "radius": 0})";
    std::vector<Vector3> first;
    // The second run uses a new object while the first one still exists, so the particles may not
    // depend on how many systems were made before.
    for (int run = 0; run < 2; ++run) {
        SceneObject* go = SceneObject::Create("fx");
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->ReadFields(FieldReader(nlohmann::json::parse(fields)));
        go->SetActive(true);
        ps->Play();
        ASSERT_EQ(ps->ParticleCount(), 40);
        Seconds(0.2f);
        for (std::size_t i = 0; i < ps->Particles().size(); ++i) {
            const Vector3 at = ps->WorldPosition(ps->Particles()[i]);
            // With radius 0 the particles start at the origin, so the angle between a particle's
            // place and up is the angle at which it flew off.
            const float angle = Vec3::Angle(at, Vec3::up);
            // Spread is measured from the axis to the edge of the cone, so 30 allows 30 degrees to
            // each side. The extra 0.01 is for rounding.
            EXPECT_LE(angle, 30.01f);
            // The first run records the places and the second must match them exactly, particle by
            // particle, with no tolerance.
            if (run == 0)
                first.push_back(at);
            else
                EXPECT_EQ(at, first[i]);
        }
    }
}

TEST_F(ParticleMotionTest, FieldsOutOfRangeAreLoggedAndKeptInRange) {
    SceneObject* go = SceneObject::Create("badFx");
    auto* ps = go->AddComponent<ParticleSystem>();
    // Each value is moved to the nearest end of its range: 500 becomes 180, and the negative size
    // and burst become 0.
    ps->ReadFields(FieldReader(nlohmann::json::parse(R"({"spread": 500, "sizeTo": -2, "burst": -4})")));
    EXPECT_FLOAT_EQ(ps->spread, 180);
    EXPECT_FLOAT_EQ(ps->sizeTo, 0);
    EXPECT_EQ(ps->burst, 0);
    EXPECT_TRUE(log.Contains("spread out of range"));
    EXPECT_TRUE(log.Contains("sizeTo out of range"));
}

}  // namespace
