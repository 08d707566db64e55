#include <string>

#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "foundation/save/Archive.h"
#include "foundation/scenes/LogicSceneManager.h"
#include "gameplay/camera/FollowCamera.h"
#include "gameplay/modes/MainScene.h"
#include "tests/e2e/FinishLine.h"
#include "tests/e2e/RoadModeFixture.h"
#include "ui/framework/bindings/MainEndWindowCollect.h"
#include "ui/screens/race/EndWindow.h"

namespace {

using engine::Vector3;

// The real game from a new install, two normal levels played one after the other in one process:
// the race camera must give the second level the same view as the first.
class CameraLevelsTest : public RoadModeFixture {
protected:
    static FollowCamera* Rig() { return FollowCamera::Singleton(); }
    static engine::Camera* View() {
        FollowCamera* rig = Rig();
        engine::Transform* cam = rig ? rig->cameraTransform.Get() : nullptr;
        return cam ? cam->GetSceneObject()->GetComponent<engine::Camera>() : nullptr;
    }

    // The player's car on screen, the camera above and behind it looking down the road.
    static void ExpectCarSeenFromBehind() {
        engine::Camera* camera = View();
        ASSERT_NE(camera, nullptr);
        ASSERT_EQ(engine::Camera::Main(), camera);
        ASSERT_NE(Host(), nullptr);
        const Vector3 car = Host()->GetTransform()->GetPosition();
        const Vector3 seen = camera->WorldToView(car);
        EXPECT_GT(seen.z, 0.0f) << "the car is behind the camera";
        EXPECT_GT(seen.x, 0.0f);
        EXPECT_LT(seen.x, 1.0f);
        EXPECT_GT(seen.y, 0.0f);
        EXPECT_LT(seen.y, 1.0f);
        const engine::Transform* eye = camera->GetTransform();
        EXPECT_LT(eye->GetPosition().z, car.z);
        EXPECT_GT(eye->GetPosition().y, car.y);
        EXPECT_LT(eye->GetPosition().y - car.y, 20.0f) << "the car is seen from high above";
        EXPECT_GT(eye->Forward().z, 0.8f);
    }

    // From the start touch: the camera swings from its show pose behind the car within a second,
    // and a hit on the car shakes it.
    void StartRunAndCheckTheCamera() {
        const Vector3 shown = Rig()->cameraTransform->GetLocalPosition();
        EXPECT_GT(engine::Vec3::Magnitude(shown), 0.5f) << "the camera does not hold its show pose";
        ASSERT_NO_FATAL_FAILURE(TouchView());
        ASSERT_TRUE(Runtime()->isPlaying);
        Seconds(0.3f);
        const float swinging = engine::Vec3::Magnitude(Rig()->cameraTransform->GetLocalPosition());
        EXPECT_GT(swinging, 0.01f);
        EXPECT_LT(swinging, engine::Vec3::Magnitude(shown));
        Seconds(1.0f);
        EXPECT_LT(engine::Vec3::Magnitude(Rig()->cameraTransform->GetLocalPosition()), 0.001f);
        ExpectCarSeenFromBehind();

        ASSERT_TRUE(Rig()->shakeCamAnim);
        Rig()->shakeCamAnim->Stop();  // whatever a rival's hit started
        Host()->SubHP(1);
        EXPECT_TRUE(Rig()->shakeCamAnim->IsPlaying()) << "a hit does not shake the camera";
    }

    // The car put across the finish line; the result screen's decline loads the next level.
    void FinishAndDecline() {
        e2e_steps::PutAcrossTheFinish();
        ASSERT_TRUE(RunUntil([] { return Ui().IsOpen("EndWindow"); }, 5));
        LiftFinger();
        Seconds(1.0f);
        EXPECT_TRUE(Rig()->isEnd);  // the end view has been taken
        auto* end = Window<EndWindow>("EndWindow");
        ASSERT_TRUE(end && end->uis);
        Tap(end->uis->closeBtn.Get());
        ASSERT_FALSE(Ui().IsOpen("EndWindow"));
    }
};

// The end view of the first level does not carry into the second: it starts from the same show pose
// behind the car, swings in at the touch and shakes on hits.
TEST_F(CameraLevelsTest, EveryLevelStartsWithTheCarInViewAndTheCameraSwingsAndShakes) {
    ASSERT_NO_FATAL_FAILURE(OpenBattlePage());
    const int first = Archive::GetCurLevelItem()->id();
    for (int level = 1; level <= 2; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_NE(Runtime(), nullptr);
        EXPECT_EQ(Runtime()->GetSceneObject()->GetName(),
                  "level_" + std::to_string(Archive::GetCurLevelItem()->id()));
        EXPECT_FALSE(Rig()->isEnd);
        ExpectCarSeenFromBehind();
        ASSERT_NO_FATAL_FAILURE(StartRunAndCheckTheCamera());
        ASSERT_NO_FATAL_FAILURE(FinishAndDecline());
        ASSERT_NO_FATAL_FAILURE(OpenBattlePage());
    }
    EXPECT_NE(Archive::GetCurLevelItem()->id(), first);
}

}  // namespace
