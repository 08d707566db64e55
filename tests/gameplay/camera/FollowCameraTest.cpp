/*
 * Drives the camera rig frame by frame beside a host car and checks where it stands, which flags
 * it holds and what its animations and the time scale do. The rig holds its place until StartRun,
 * then trails its target at posOffset; an end view replaces the following, and ResetForLevel
 * brings back the built pose for the next run. Because the rig moves over time, the tests mostly
 * bracket a moment between two Run calls or allow a tolerance.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/core/Time.h"
#include "gameplay/camera/FollowCamera.h"
#include "tests/gameplay/cars/CarFixture.h"

namespace cars_test {
namespace {

using engine::Vector3;

class FollowCameraTest : public CarFixture {};

TEST_F(FollowCameraTest, TheRigFollowsTheHostWithItsOffsetLeaningLessThanTheCar) {
    Road();
    CarPlayer* host = Host();
    FollowCamera* camera = Camera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(FollowCamera::Singleton(), camera);
    const Vector3 offset = camera->posOffset;
    EXPECT_EQ(offset, Vector3(0, 6.5f, -9));
    ASSERT_TRUE(camera->cameraTransform);
    ASSERT_TRUE(camera->shakeCamAnim);
    host->Play();
    Run(1);
    EXPECT_EQ(camera->GetTransform()->GetPosition(), offset);  // holding until the run starts
    camera->StartRun();
    // Steering aside makes the lean measurable: with the car near x = 4 the rig should stand near
    // 3.6, while a rig copying the car's x would be 0.4 off and miss the 0.3 tolerance below.
    host->targetX(4);
    Run(5);
    const Vector3 car = host->GetTransform()->GetPosition();
    const Vector3 rig = camera->GetTransform()->GetPosition();
    EXPECT_NEAR(rig.x, car.x * 0.9f, 0.3f);
    EXPECT_NEAR(rig.y, car.y + offset.y, 0.3f);
    EXPECT_NEAR(rig.z, car.z + offset.z, 1.0f);
    EXPECT_EQ(camera->cameraTransform->GetLocalPosition(), Vector3(0, 0, 0));  // swung into its follow pose
}

TEST_F(FollowCameraTest, ShakeThenEndViewAfter06sAfterWhichShakingStops) {
    Road();
    CarPlayer* host = Host();
    FollowCamera* camera = Camera();
    host->Play();
    camera->StartRun();
    Run(2);
    camera->Shake();
    EXPECT_TRUE(camera->shakeCamAnim->IsPlaying());
    Run(0.5f);
    EXPECT_FALSE(camera->shakeCamAnim->IsPlaying());
    // Read before the switch, because the end view keeps this height and takes only its z from the
    // argument.
    const float y = camera->targetPosCache.y;
    camera->ChangeToEndView(500);
    // The two runs bracket the 0.6 s delay: at 0.5 s the rig is still following, at 0.7 s the end
    // view has been taken and the target dropped.
    Run(0.5f);
    EXPECT_FALSE(camera->isEnd);
    Run(0.2f);
    EXPECT_TRUE(camera->isEnd);
    EXPECT_FALSE(camera->target);
    EXPECT_EQ(camera->GetTransform()->GetPosition(), Vector3(0, y, 500));
    const engine::Transform* view = camera->GetTransform()->GetChild(0);
    EXPECT_NEAR(view->GetLocalPosition().z, 38.92f, 0.01f);
    camera->Shake();
    EXPECT_FALSE(camera->shakeCamAnim->IsPlaying());
    Run(1);
    EXPECT_EQ(camera->GetTransform()->GetPosition(), Vector3(0, y, 500));  // no target: it stays
}

// The rig outlives a level: the next one starts from the rig as built, whatever the last one left:
// the end view (also one still pending), the spent ramp, the shake lock, the swung camera.
TEST_F(FollowCameraTest, ANewLevelStartsFromTheRigAsBuilt) {
    Road();
    CarPlayer* host = Host();
    FollowCamera* camera = Camera();
    engine::Transform* rig = camera->GetTransform();
    const engine::Transform* view = rig->GetChild(0);
    engine::Transform* cam = camera->cameraTransform.Get();
    const Vector3 builtRig = rig->GetPosition();
    const Vector3 builtView = view->GetLocalPosition();
    const Vector3 builtCam = cam->GetLocalPosition();
    const Vector3 offset{0, 4, -7};
    // The delay is 0.6 s, so 0.3 s leaves the end view pending and 1.0 s lets it land. The reset
    // must cope with both, and the second pass also shows that a rig can be reset more than once.
    for (const bool pendingEnd : {false, true}) {
        SCOPED_TRACE(pendingEnd ? "end view pending" : "end view taken");
        camera->SetFollowPara(offset, std::nullopt);
        host->Play();
        camera->StartRun();
        Run(3);
        camera->ChangeToEndView(300);
        Run(pendingEnd ? 0.3f : 1.0f);
        EXPECT_EQ(camera->isEnd, !pendingEnd);

        camera->ResetForLevel();
        camera->SetFollowPara(offset, std::nullopt);
        EXPECT_FALSE(camera->startFollow);
        Run(1);  // a pending end view would land now
        EXPECT_FALSE(camera->isEnd);
        // The offset given after the reset differs from the default one, yet the rig still stands
        // at its built position: a new offset moves nothing before StartRun.
        EXPECT_LT(engine::Vec3::Distance(rig->GetPosition(), builtRig), 1e-4f);
        EXPECT_LT(engine::Vec3::Distance(view->GetLocalPosition(), builtView), 1e-4f);
        EXPECT_LT(engine::Vec3::Distance(cam->GetLocalPosition(), builtCam), 1e-4f);
        // Guards the swing check further down: a camera built at zero would pass it without having
        // moved.
        EXPECT_NE(builtCam, Vector3(0, 0, 0));
        camera->Shake();
        EXPECT_TRUE(camera->shakeCamAnim->IsPlaying());
        ASSERT_TRUE(camera->breathAnim);
        EXPECT_TRUE(camera->breathAnim->IsPlaying());

        // The run swings the camera in again, and the offset's damping ramp starts from nothing.
        camera->StartRun();
        // At 0.5 s both movements are under way; a ramp left over from the previous run would
        // already be above 0.4. By 1.2 s the camera has finished its swing.
        Run(0.5f);
        EXPECT_GT(camera->yFollowSpeedScale, 0.2f);
        EXPECT_LT(camera->yFollowSpeedScale, 0.4f);
        EXPECT_GT(engine::Vec3::Magnitude(cam->GetLocalPosition()), 0.01f);
        Run(0.7f);
        EXPECT_EQ(cam->GetLocalPosition(), Vector3(0, 0, 0));
        camera->ResetForLevel();
    }
}

TEST_F(FollowCameraTest, SlowMotionRampsBackInRealTimeAfterItsDelay) {
    FollowCamera* camera = Camera();
    camera->CameraSlowShow(0.2f, 1, 0.5f);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.2f);
    Run(0.1f);  // game time: 0.5 s of real time
    EXPECT_NEAR(engine::Time::TimeScale(), 0.2f, 0.05f);
    camera->CameraSlowShow(0.1f, 1, 0);  // a second one restarts from its own scale
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.1f);
    // Counted in frames because the time scale changes during the ramp, so a span of game time
    // would not give a fixed span of real time.
    engine->RunFrames(70);  // a little over a second of real time
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1);
}

TEST_F(FollowCameraTest, AFallingWreckIsFollowedNoLowerThanMinus3) {
    FollowCamera* camera = Camera();
    camera->StartRun();
    engine::SceneObject* wreck = engine::SceneObject::Create("wreck");
    wreck->GetTransform()->SetPosition({1, -20, 30});
    camera->SetTarget(wreck->GetTransform());
    // The target field stays empty for a plain transform although the rig does follow it, so an
    // empty target alone does not mean that the rig stands still.
    EXPECT_FALSE(camera->target);
    Run(3);
    const Vector3 rig = camera->GetTransform()->GetPosition();
    EXPECT_NEAR(rig.x, 1 + camera->posOffset.x, 0.05f);
    EXPECT_NEAR(rig.y, -3 + camera->posOffset.y, 0.05f);
    EXPECT_NEAR(rig.z, 30 + camera->posOffset.z, 0.05f);
}

}  // namespace
}  // namespace cars_test
