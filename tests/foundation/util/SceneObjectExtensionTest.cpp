/*
 * Checks helpers that find, add, remove and recolour components and set layers on scene objects.
 * Small object trees are built with components placed so that a search reaching too far, or not
 * far enough, gives a different answer. Failed lookups are judged twice, by the null result and by
 * the error in the log. Two fixtures hold the tests, the second for materials and for adding a
 * component by its type name.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "foundation/util/SceneObjectExtension.h"
#include "tests/support/EngineFixture.h"

using engine::SceneObject;

namespace {

// The pure method makes this class abstract, which is what the interface lookups require of the
// type they are asked for.
class IDamageable {
public:
    virtual ~IDamageable() = default;
    virtual int Tag() const = 0;
};

class Plain : public engine::Behaviour {};
class Armour : public engine::Behaviour, public IDamageable {
public:
    int Tag() const override { return 1; }
};
class Shield : public engine::Behaviour, public IDamageable {
public:
    int Tag() const override { return 2; }
};

class SceneObjectExtensionTest : public testing_support::EngineFixture {};

TEST_F(SceneObjectExtensionTest, GetComponentLogsTheObjectAndTypeWhenMissing) {
    SceneObject* go = SceneObject::Create("car");
    EXPECT_EQ(SceneObjectExtension::GetComponent<Plain>(go), nullptr);
    // The object's name runs straight into the text without a space, so "car" gives "carcan not".
    // The type appears by its bare name, without a namespace.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "carcan not find component : Plain"));
    Plain* added = SceneObjectExtension::GetOrAddComponent<Plain>(go);
    EXPECT_EQ(SceneObjectExtension::GetOrAddComponent<Plain>(go), added);
    // The second call found the component and added no duplicate.
    EXPECT_EQ(go->GetComponents<Plain>().size(), 1u);
    EXPECT_EQ(SceneObjectExtension::GetComponent<Plain>(go), added);
}

TEST_F(SceneObjectExtensionTest, ComponentsByTypeNameOnTheObjectOrItsDirectChildren) {
    SceneObject* root = SceneObject::Create("root");
    SceneObject* first = SceneObject::Create("first", root->GetTransform());
    SceneObject* second = SceneObject::Create("second", root->GetTransform());
    SceneObject* grandchild = SceneObject::Create("grandchild", first->GetTransform());
    // Placed two levels below the root, where a search of direct children must not find it.
    grandchild->AddComponent<Shield>();
    root->AddComponent<Armour>();
    EXPECT_EQ(SceneObjectExtension::GetComponentByName(root, "Armour"), root->GetComponent<Armour>());
    EXPECT_EQ(SceneObjectExtension::GetComponentByName(root, "Shield"), nullptr);
    // Neither the object itself nor a grandchild counts.
    EXPECT_EQ(SceneObjectExtension::GetComponentInChildByName(root, "Armour"), nullptr);
    EXPECT_EQ(SceneObjectExtension::GetComponentInChildByName(root, "Shield"), nullptr);
    Shield* onSecond = second->AddComponent<Shield>();
    // The first child still has no Shield of its own, so the search has to go on to the second.
    EXPECT_EQ(SceneObjectExtension::GetComponentInChildByName(root, "Shield"), onSecond);
    EXPECT_EQ(SceneObjectExtension::GetChilds(root), (std::vector<SceneObject*>{first, second}));
}

TEST_F(SceneObjectExtensionTest, InterfacesAreAbstractClassesInComponentOrder) {
    SceneObject* go = SceneObject::Create("car");
    go->AddComponent<Plain>();
    Shield* shield = go->AddComponent<Shield>();
    Armour* armour = go->AddComponent<Armour>();
    // Shield was added before Armour, so it is the first match, and the list below keeps the same
    // order.
    EXPECT_EQ(SceneObjectExtension::GetInterface<IDamageable>(go), shield);
    EXPECT_EQ(SceneObjectExtension::GetInterfaces<IDamageable>(go),
              (std::vector<IDamageable*>{shield, armour}));
    // Has to come before the refused lookups below, which write to the log.
    EXPECT_TRUE(log.Records().empty());
    // The object does carry a Shield, but the class is concrete, so the lookup is refused. Each of
    // the two calls logs one error.
    EXPECT_EQ(SceneObjectExtension::GetInterface<Shield>(go), nullptr);
    EXPECT_TRUE(SceneObjectExtension::GetInterfaces<Shield>(go).empty());
    EXPECT_EQ(log.Count("Shield: is not an actual interface!"), 2);
}

TEST_F(SceneObjectExtensionTest, RemoveComponentAndIsNull) {
    SceneObject* go = SceneObject::Create("car");
    // A handle can still be asked about the component after its removal, when a raw pointer would
    // dangle.
    engine::Handle<Plain> plain = go->AddComponent<Plain>();
    EXPECT_FALSE(SceneObjectExtension::IsNull(plain.Get()));
    SceneObjectExtension::RemoveComponent<Plain>(go);
    SceneObjectExtension::RemoveComponent<Armour>(go);  // none there: nothing
    // The removal is given one frame to be carried out before the handle is checked.
    Frames(1);
    EXPECT_TRUE(SceneObjectExtension::IsNull(plain));
    EXPECT_TRUE(SceneObjectExtension::IsNull(nullptr));
    EXPECT_FALSE(SceneObjectExtension::IsNull(go));
}

TEST_F(SceneObjectExtensionTest, SetLayerOnTheObjectOrTheWholeTreeInactiveIncluded) {
    SceneObject* root = SceneObject::Create("car");
    SceneObject* wheel = SceneObject::Create("wheel", root->GetTransform());
    SceneObject* hub = SceneObject::Create("hub", wheel->GetTransform());
    // Also makes the hub inactive through its parent, so the tree walk must pass through inactive
    // objects to reach it.
    wheel->SetActive(false);
    // The layer needs its name before SetLayer can look it up.
    engine::LayerMask::SetLayerName(4, "Road");
    const int road = engine::LayerMask::IndexOf("Road");
    const int ui = engine::LayerMask::IndexOf("UI");
    SceneObjectExtension::SetLayer(root, "Road", false);
    EXPECT_EQ(root->GetLayer(), road);
    // Without the tree flag the children keep the default layer, 0.
    EXPECT_EQ(wheel->GetLayer(), 0);
    SceneObjectExtension::SetLayer(root, "UI", true);
    EXPECT_EQ(root->GetLayer(), ui);
    EXPECT_EQ(wheel->GetLayer(), ui);
    EXPECT_EQ(hub->GetLayer(), ui);
    // An unknown name logs an error and leaves the layers as they were.
    SceneObjectExtension::SetLayer(root, "NoSuchLayer", true);
    EXPECT_EQ(root->GetLayer(), ui);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "NoSuchLayer"));
}

}  // namespace

namespace {

class SceneObjectColourTest : public testing_support::EngineFixture {};

TEST_F(SceneObjectColourTest, SetChildColorReachesInactiveDescendantsThroughTheirOwnMaterials) {
    auto shared = std::make_shared<engine::Material>("shared");
    engine::SceneObject* root = engine::SceneObject::Create("root");
    engine::SceneObject* off = engine::SceneObject::Create("off", root->GetTransform());
    engine::SceneObject* deep = engine::SceneObject::Create("deep", off->GetTransform());
    // The deep object stays active itself but is inactive through its parent, a case that a search
    // of active objects would miss.
    off->SetActive(false);
    auto* a = root->AddComponent<engine::MeshRenderer>();
    auto* b = deep->AddComponent<engine::MeshRenderer>();
    a->SetMaterialAsset(shared);
    // Both renderers start from one material, so a colour written to the asset itself would show
    // in the last check.
    b->SetMaterialAsset(shared);
    const engine::Color red{1, 0, 0, 1};
    SceneObjectExtension::SetChildColor(root, red);
    EXPECT_EQ(a->GetMaterial()->GetMainColor(), red);
    EXPECT_EQ(b->GetMaterial()->GetMainColor(), red);
    EXPECT_NE(shared->GetMainColor(), red);  // each renderer's own copy changed, not the shared one
}

TEST_F(SceneObjectColourTest, GetOrAddComponentByTypeName) {
    // Creating a component from text needs a registered name; the unregistered one below gives
    // null and an error.
    engine::ComponentRegistry::Register<engine::MeshRenderer>("MeshRenderer");
    engine::SceneObject* go = engine::SceneObject::Create("go");
    engine::Component* made = SceneObjectExtension::GetOrAddComponent(go, "MeshRenderer");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(SceneObjectExtension::GetOrAddComponent(go, "MeshRenderer"), made);
    EXPECT_EQ(SceneObjectExtension::GetOrAddComponent(go, "NoSuchType"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "gocan not add component : NoSuchType"));
}

}  // namespace
