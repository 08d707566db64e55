#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "tests/ui/framework/WindowFixture.h"
#include "ui/framework/UIModelDepthSort.h"

namespace {

class DepthSortTest : public WindowFixture {};

// The component asks the process-wide manager, so this is the one test that initialises it.
TEST_F(DepthSortTest, ModelsFollowTheirWindowsStackingPosition) {
    UIManager& manager = UIManager::Singleton();
    manager.Init();
    manager.ReqisterWindowType("A", Factory("A", "PlainWindow"), "Main", false, false, false);
    manager.ReqisterWindowType("B", Factory("B", "PlainWindow"), "Main", false, false, false);
    engine::SceneObject* model = engine::SceneObject::Create("model");
    model->GetTransform()->SetLocalPosition({1, 2, 3});
    auto* sort = model->AddComponent<UIModelDepthSort>();

    // Without its UI object nothing changes, whatever opens.
    manager.Open("A", UILayer::MainUI);
    Frames(2);
    EXPECT_EQ(model->GetTransform()->GetLocalPosition(), engine::Vector3(1, 2, 3));

    sort->SetParentUIObj(manager.GetUIObjectByPath("A/panel/okBtn"));
    Frames(1);
    EXPECT_EQ(model->GetTransform()->GetLocalPosition(), engine::Vector3(1, 2, 450));

    manager.Open("B", UILayer::MainUI);
    Frames(1);
    EXPECT_FLOAT_EQ(model->GetTransform()->GetLocalPosition().z, 1350);

    manager.Close("B");
    Frames(1);
    EXPECT_FLOAT_EQ(model->GetTransform()->GetLocalPosition().z, 450);
    EXPECT_FLOAT_EQ(sort->GetBaseOrder(), 0.5f);
}

}  // namespace
