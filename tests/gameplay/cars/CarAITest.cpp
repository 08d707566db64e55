#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "gameplay/level/GameUtils.h"
#include "tests/gameplay/cars/CarFixture.h"

namespace cars_test {
namespace {

using engine::Vector3;

class CarAITest : public CarFixture {
protected:
    static constexpr int kProfile =
        5010;  // car 1001; near 30, back 80, width 6, idle 0.8, sprint 1.25, speed 0.95
    Vector3 Pos(const CarBase* car) const { return car->GetTransform()->GetPosition(); }
};

struct BandCase {
    const char* what;
    float dz;             // computer car ahead of the host by
    float dx;             // and beside it by
    float hostZ;          // where the host stands
    float expectedScale;  // of the host's limit; < 0: the car waits
};

TEST_F(CarAITest, TheRubberBandScalesTheLimitByTheGapToTheHost) {
    const BandCase cases[] = {
        {"level with the host", 0, 2, 100, 1.0f},
        {"just ahead", 10, 2, 100, 1 + (9 * 1.33f / 30) * (0.8f - 1)},
        {"far ahead within near", 25, 2, 100, 0.8f},
        {"just behind", -10, 2, 100, 1 + (10 * 1.33f / 30) * (1.25f - 1)},
        {"near but wide", -10, 7, 100, 1 + (10 * 1.33f / 80) * (1.25f - 1)},
        {"behind, back pursuit", -50, 0, 200, 1 + (50 * 1.33f / 80) * (1.25f - 1)},
        {"far behind, back pursuit capped", -70, 0, 200, 1.25f},
        {"far behind", -90, 0, 200, 0.95f},
        {"past 90 % of the track", -5, 0, 2300, 0.95f},
        {"too far ahead", 61, 0, 100, -1},
    };
    Road();
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.what);
        CarPlayer* host = Host(1001, {0, 0, c.hostZ});
        CarAI* ai = Computer(kProfile, {c.dx, 0, c.hostZ + c.dz});
        ASSERT_TRUE(host && ai);
        host->Play();
        ai->Play();
        EXPECT_FLOAT_EQ(ai->waitDistanceOffset, c.dz);  // its start lead over the host
        ai->waitDistanceOffset = 0;
        Frames(1);
        if (c.expectedScale < 0) {
            EXPECT_FALSE(ai->drive);
        } else {
            EXPECT_TRUE(ai->drive);
            // Its own bonuses add on top of the band.
            EXPECT_NEAR(ai->maxRPM() - ai->weaponAddRpm - ai->gaiLiangAttribute()->speed(),
                        host->maxRPM() * c.expectedScale, host->maxRPM() * 0.02f);
        }
        engine::Object::DestroyAtOnce(host->GetSceneObject());
        engine::Object::DestroyAtOnce(ai->GetSceneObject());
    }
}

TEST_F(CarAITest, ACarAtTheRoadEdgeAlignsBackTowardX3) {
    Road();
    CarPlayer* host = Host(1001, {0, 0, 0});
    CarAI* ai = Computer(kProfile, {4.6f, 0, 5});
    host->Play();
    ai->Play();
    bool aligned = false;
    for (int i = 0; i < 300; ++i) {
        Frames(1);
        aligned = aligned || ai->state() == CarState::Aligning;
    }
    EXPECT_TRUE(aligned);
    EXPECT_LT(Pos(ai).x, 3.6f);
    EXPECT_GT(Pos(ai).x, 2.0f);
}

TEST_F(CarAITest, TheHostBesideItDrawsTheComputerCarAcross) {
    Road();
    CarPlayer* host = Host(1001, {0, 0, 0});
    CarAI* ai = Computer(kProfile, {2.6f, 0, 0});
    host->Play();
    ai->Play();
    bool approached = false;
    float closest = 99;
    for (int i = 0; i < 200; ++i) {
        Frames(1);
        approached = approached || ai->state() == CarState::Approaching;
        closest = std::min(closest, Pos(ai).x - Pos(host).x);
    }
    EXPECT_TRUE(approached);
    EXPECT_TRUE(ai->isApproachLeft);  // the host is on its left
    EXPECT_LT(closest, 2.2f);
}

TEST_F(CarAITest, OneSideCastAnswersEachMaskWithItsOwnNearestHit) {
    Road();
    CarAI* ai = Computer(kProfile, {0, 0, 0});
    CarAI* other = Computer(kProfile, {-6, 0, 0});
    engine::SceneObject* wall = engine::SceneObject::Create("Wall");
    wall->SetLayer(GameUtils::LayerBoundary);
    wall->GetTransform()->SetPosition({-3.5f, 1, 0});
    wall->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 3, 10});
    ASSERT_TRUE(ai && other);
    Frames(1);

    const int masks[] = {ai->castXMask, ai->castXBoundaryMask};
    float left[2], right[2];
    ai->SideDistances(-1, masks, left);
    ai->SideDistances(1, masks, right);
    // The wall is nearest for the turn mask; the boundary mask sees only the car behind it.
    EXPECT_EQ(left[0], ai->leftTurnDistance());
    EXPECT_EQ(left[1], ai->leftCarBoundaryDistance());
    EXPECT_NEAR(left[0], 3.25f, 0.1f);  // to the wall's face
    EXPECT_GT(left[1], left[0] + 1);
    EXPECT_LT(left[1], CarAI::noHit);
    EXPECT_EQ(right[0], CarAI::noHit);
    EXPECT_EQ(right[1], CarAI::noHit);
}

TEST_F(CarAITest, TwoComputerCarsSteerAroundEachOtherByTheirRadar) {
    Road();
    CarPlayer* host = Host(1001, {0, 0, -40});  // far behind: both run the plain speed scale
    CarAI* slow = Computer(kProfile, {0, 0, 20});
    CarAI* fast = Computer(kProfile, {0, 0, 0});
    ASSERT_TRUE(host && slow && fast);
    host->Play();
    slow->Play();
    fast->Play();
    bool turned = false;
    float nearest = 99;
    for (int i = 0; i < 900; ++i) {
        slow->maxRPM(200);  // the one ahead crawls
        fast->maxRPM(500);
        Frames(1);
        turned = turned || fast->state() == CarState::Turning;
        const Vector3 d = Pos(fast) - Pos(slow);
        if (std::fabs(d.z) < 4.5f) nearest = std::min(nearest, std::fabs(d.x));
    }
    EXPECT_TRUE(turned);
    EXPECT_GT(Pos(fast).z, Pos(slow).z + 5);  // it got past
    EXPECT_GT(nearest, 1.5f);                 // side by side, never on top of each other
    EXPECT_LT(std::fabs(Pos(fast).x), CarBase::roadWidth + 0.3f);
}

}  // namespace
}  // namespace cars_test
