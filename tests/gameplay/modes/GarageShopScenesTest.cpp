#include <gtest/gtest.h>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/Animation.h"
#include "engine/assets/AssetTable.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/scenes/LogicSceneBase.h"
#include "foundation/scenes/LogicSceneManager.h"
#include "foundation/scenes/LogicSceneRegistry.h"
#include "gameplay/modes/CarsScene.h"
#include "gameplay/modes/ModeScenes.h"
#include "tests/support/EngineFixture.h"

namespace {

// Stands for the normal-level scene, which the pages switch back to.
class BattleStandIn : public LogicSceneBase {
public:
    void Init() override { ExitDestory = false; }
};

// The built asset table, the game's scene classes and a battle page to come back to.
class GarageShopScenesTest : public testing_support::EngineFixture {
protected:
    // Component types and scene classes are registered before the first EnterScene, since scenes
    // are looked up by name and showroom templates need their components. The fixed 750 by 1334
    // screen with its safe area reset lets the viewport test rely on exact numbers.
    void SetUp() override {
        EngineFixture::SetUp();
        engine::RegisterRenderComponents();
        engine::RegisterAnimComponents();
        engine::RegisterPhysicsComponents();  // the showroom's turntable floor
        RegisterModeScenes();
        LogicSceneRegistry::Register<BattleStandIn>("MainScene");
        ResHelper::SetAllAssets(engine::AssetTable::Load("AllAssets.json"));
        engine::Screen::SetResolution(750, 1334);
        engine::Screen::ResetSafeArea();
        scenes = std::make_unique<LogicSceneManager>();
        scenes->EnterScene("MainScene");
    }
    void TearDown() override {
        // The manager goes first, so its scenes are torn down while the engine the base fixture
        // set up still exists.
        scenes.reset();
        EngineFixture::TearDown();
    }
    std::unique_ptr<LogicSceneManager> scenes;
};

TEST_F(GarageShopScenesTest, TheShowroomIsPlacedFarAwayWithWhatTheGaragePageLooksUp) {
    scenes->EnterScene("CarsScene");
    engine::Transform* root = scenes->GetCurScene()->GetSceneRoot();
    ASSERT_NE(root, nullptr);
    // The showroom stands far from the origin on all three axes.
    EXPECT_EQ(root->GetPosition(), engine::Vector3(2000, 2000, -1000));
    EXPECT_NE(root->Find("CarRoot"), nullptr);
    EXPECT_NE(root->Find("LevelUpEftRoot"), nullptr);
    auto* turntable = root->GetSceneObject()->GetComponent<engine::Animation>();
    ASSERT_NE(turntable, nullptr);
    // The turntable must have a clip by this name, not just an animation component.
    EXPECT_TRUE(turntable->Play("car_show_rotate"));
    engine::Camera* camera = root->Find("MainCamera")->GetSceneObject()->GetComponent<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    // No unsafe band: the whole screen.
    const engine::Rect rect = camera->GetRect();
    EXPECT_FLOAT_EQ(rect.y, 0);
    EXPECT_FLOAT_EQ(rect.height, 1);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
}

TEST_F(GarageShopScenesTest, TheShowroomViewportLosesTwiceTheTopInsetAtTheBottom) {
    struct Case {
        engine::Rect safe;
        float y, height;
    };
    // The top inset is the screen height less the safe area's y and height. In the second case
    // that is 1334 - 34 - 1256 = 44, so 88 pixels are cut and the view starts at 88 / 1334, about
    // 0.066. The 34 pixels at the bottom do not count. The third case has 34 at the top and loses
    // 68.
    for (const Case c :
         {Case{{0, 0, 750, 1334}, 0, 1}, Case{{0, 34, 750, 1256}, 88.f / 1334, 1 - 88.f / 1334},
          Case{{0, 0, 750, 1300}, 68.f / 1334, 1 - 68.f / 1334}}) {
        const engine::Rect r = CarsScene::ShowroomViewport(1334, c.safe);
        EXPECT_FLOAT_EQ(r.x, 0);
        EXPECT_FLOAT_EQ(r.width, 1);
        EXPECT_FLOAT_EQ(r.y, c.y);
        EXPECT_FLOAT_EQ(r.height, c.height);
    }
}

TEST_F(GarageShopScenesTest, TheGarageDrawsUnbentWithoutFogAndIsKeptHiddenWhenTheBattlePageReturns) {
    // Bend and fog are given values the garage must change; otherwise the checks after entry could
    // pass with the garage doing nothing.
    engine::Shader::SetSharedFloat("_Global_WorldCurved_X", 0.002f);
    engine::Shader::SetSharedFloat("_Global_WorldCurved_Y", -0.001f);
    engine::RenderSettings::SetFog(true);
    scenes->EnterScene("CarsScene");
    LogicSceneBase* garage = scenes->GetCurScene();
    engine::SceneObject* root = garage->GetSceneRoot()->GetSceneObject();
    EXPECT_EQ(engine::Shader::GetSharedFloat("_Global_WorldCurved_X"), 0);
    EXPECT_EQ(engine::Shader::GetSharedFloat("_Global_WorldCurved_Y"), 0);
    EXPECT_EQ(engine::Shader::GetSharedFloat("_Global_WorldCurved_Z"), 0);
    EXPECT_FALSE(engine::RenderSettings::GetFog());
    EXPECT_TRUE(root->ActiveFlag());

    scenes->EnterScene("MainScene");
    // Fog was on before the garage was entered, so it has to be on again after leaving.
    EXPECT_TRUE(engine::RenderSettings::GetFog());
    EXPECT_FALSE(root->ActiveFlag());

    // The second visit shows the same showroom again.
    scenes->EnterScene("CarsScene");
    // Comparing pointers shows that the scene and its root were kept and not built a second time.
    EXPECT_EQ(scenes->GetCurScene(), garage);
    EXPECT_EQ(garage->GetSceneRoot()->GetSceneObject(), root);
    EXPECT_TRUE(root->ActiveFlag());
}

TEST_F(GarageShopScenesTest, TheShopPageOnlyHidesTheBattleAndIsKept) {
    scenes->EnterScene("ShopScene");
    LogicSceneBase* shop = scenes->GetCurScene();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->sceneName, "ShopScene");
    // No root means that the shop adds nothing to the world.
    EXPECT_EQ(shop->GetSceneRoot(), nullptr);
    scenes->EnterScene("MainScene");
    scenes->EnterScene("ShopScene");
    EXPECT_EQ(scenes->GetCurScene(), shop);
}

TEST_F(GarageShopScenesTest, AMissingShowroomTemplateLeavesAnEmptyGarage) {
    // Takes the assets away after the battle page is already open, so only the showroom's template
    // is missed.
    ResHelper::SetAllAssets(nullptr);
    scenes->EnterScene("CarsScene");
    // The garage still becomes the current scene; it just has no root, and the error names the
    // template that was not found.
    EXPECT_EQ(scenes->GetCurScene()->GetSceneRoot(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "CarsSceneRoot"));
    scenes->EnterScene("MainScene");  // hiding and showing without a showroom is harmless
    scenes->EnterScene("CarsScene");
}

}  // namespace
