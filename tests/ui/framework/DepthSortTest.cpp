/*
 * Checks that UIModelDepthSort moves a model's local z with the stacking position of the window
 * holding its UI object. The tests open and close windows on the shared manager, run a frame so
 * that the component can update, and then read the position. Base order 0.5 goes with z 450 and
 * 2.5 with 2250, which is 900 per unit.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/SceneFile.h"
#include "tests/ui/framework/WindowFixture.h"
#include "ui/framework/UIModelDepthSort.h"
#include "ui/framework/WindowComponents.h"

namespace {

class DepthSortTest : public WindowFixture {};

// The component asks the process-wide manager; each test starts from a fresh one.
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

    // The sort gets a button deep inside A, not the window, so it has to find the owning window
    // itself.
    sort->SetParentUIObj(manager.GetUIObjectByPath("A/panel/okBtn"));
    Frames(1);
    // z is replaced, not added to: 3 becomes 450, while x and y stay as they were set.
    EXPECT_EQ(model->GetTransform()->GetLocalPosition(), engine::Vector3(1, 2, 450));

    manager.Open("B", UILayer::MainUI);
    Frames(1);
    // B opens on top of A, and the model tied to A moves by one step, 450 + 900 = 1350. Closing B
    // takes the step back.
    EXPECT_FLOAT_EQ(model->GetTransform()->GetLocalPosition().z, 1350);

    manager.Close("B");
    Frames(1);
    EXPECT_FLOAT_EQ(model->GetTransform()->GetLocalPosition().z, 450);
    EXPECT_FLOAT_EQ(sort->GetBaseOrder(), 0.5f);
}

// The offset is not set by code: the object that carries the model gives it.
TEST_F(DepthSortTest, OffsetComesFromTheTemplate) {
    // The template names its component by text, so the type is registered before the scene is
    // built.
    RegisterWindowComponents();
    UIManager& manager = UIManager::Singleton();
    manager.Init();
    manager.ReqisterWindowType("A", Factory("A", "PlainWindow"), "Main", false, false, false);
    const auto file = engine::SceneFile::ParseTemplate(
        R"({"name": "model", "components": [{"type": "UIModelDepthSort", "fields": {"offset": 2}}]})",
        "model");
    ASSERT_NE(file, nullptr);
    engine::ObjectBuilder builder;
    auto roots = builder.BuildScene(*file);
    // References are resolved once the objects exist, and the root is activated only after that.
    builder.ResolveReferences();
    ASSERT_EQ(roots.size(), 1u);
    roots[0].object->SetActive(true);
    auto* sort = roots[0].object->GetComponent<UIModelDepthSort>();
    ASSERT_NE(sort, nullptr);
    EXPECT_FLOAT_EQ(sort->offset, 2);

    manager.Open("A", UILayer::MainUI);
    sort->SetParentUIObj(manager.GetUIObjectByPath("A/panel/okBtn"));
    Frames(1);
    // The template's offset 2 is added to the 0.5 that a single open window gives; 2.5 * 900 =
    // 2250 is the z below.
    EXPECT_FLOAT_EQ(sort->GetBaseOrder(), 2.5f);
    EXPECT_FLOAT_EQ(roots[0].object->GetTransform()->GetLocalPosition().z, 2250);
}

}  // namespace
