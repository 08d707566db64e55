// The garage's showroom as a player sees it: the selected car stays on the turntable in front of
// the showroom camera, and that camera's picture is what the screen shows under the page.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/window/SceneWalk.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/scenes/LogicSceneManager.h"
#include "gameplay/cars/CarShow.h"
#include "tests/e2e/LobbyFixture.h"
#include "ui/framework/bindings/MainMainWindowCollect.h"

namespace {

class GarageShowroomTest : public LobbyFixture {
protected:
    // The showroom's child of that name, once the garage's scene is the current one.
    static engine::SceneObject* Showroom(const char* child) {
        LogicSceneBase* scene = LogicSceneManager::Singleton().GetCurScene();
        engine::Transform* root = scene ? scene->GetSceneRoot() : nullptr;
        return root ? ResHelper::FindObjectByNameInAllChildren(root->GetSceneObject(), child) : nullptr;
    }
};

TEST_F(GarageShowroomTest, TheShowCarStaysOnTheTurntableInFrontOfTheShowroomCamera) {
    ASSERT_NE(OpenLobby(), nullptr);
    TapStage(lobby->uis->carBtn.Get());
    ASSERT_EQ(lobby->SelectedPage(), "car");
    engine::SceneObject* carRoot = Showroom("CarRoot");
    engine::SceneObject* eye = Showroom("MainCamera");
    ASSERT_TRUE(carRoot && eye);
    const engine::Camera* camera = eye->GetComponent<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    ASSERT_GT(carRoot->GetTransform()->ChildCount(), 0);
    engine::SceneObject* car = carRoot->GetTransform()->GetChild(0)->GetSceneObject();
    ASSERT_NE(car->GetComponent<CarShow>(), nullptr);
    const engine::Handle<engine::SceneObject> shown(car);

    // Past the turntable's start, the body's lock and the first change of form.
    Seconds(6);
    ASSERT_TRUE(shown);
    const engine::Vector3 at = car->GetTransform()->GetPosition();
    const engine::Vector3 table = carRoot->GetTransform()->GetPosition();
    EXPECT_NEAR(at.y, table.y, 0.5f) << "the show car left the turntable";
    EXPECT_NEAR(at.x, table.x, 0.5f);
    EXPECT_NEAR(at.z, table.z, 0.5f);
    const engine::Vector3 pixel = camera->WorldToPixel(at);
    const engine::Rect view = camera->GetPixelRect();
    EXPECT_GT(pixel.z, 0) << "the car is behind the camera";
    EXPECT_TRUE(pixel.x > view.x && pixel.x < view.XMax() && pixel.y > view.y && pixel.y < view.YMax())
        << pixel.x << "," << pixel.y;

    // The showroom camera drew last frame, and no camera drawn after it onto the screen wiped it.
    const engine::SceneFrame frame = engine::SceneWalk::Collect();
    const engine::Vector3 from = eye->GetTransform()->GetPosition();
    const auto drawn = std::find_if(frame.cameras.begin(), frame.cameras.end(), [&](const auto& v) {
        return !v.target && std::abs(v.position.x - from.x) + std::abs(v.position.y - from.y) +
                                    std::abs(v.position.z - from.z) <
                                1e-3f;
    });
    ASSERT_NE(drawn, frame.cameras.end()) << "the showroom camera did not draw";
    for (auto later = drawn + 1; later != frame.cameras.end(); ++later)
        EXPECT_TRUE(later->target || later->backdrop == engine::Backdrop::DepthOnly ||
                    later->backdrop == engine::Backdrop::Keep)
            << "a camera drawn after the showroom clears the screen";
}

}  // namespace
