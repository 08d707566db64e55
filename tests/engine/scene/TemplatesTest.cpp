/*
 * Checks how Templates::Copy builds object trees from JSON files, covering fields, references,
 * placement, nesting, overrides and broken input. Each test copies a template, then looks at the
 * tree, the log and the journal. The Probe component stores what its fields held during Wake,
 * which lets the tests tell values that were ready in time from values filled later. Building
 * comes first and waking last, so a component may rely on its references in Wake. Damaged nested
 * parts are dropped on their own, while a damaged outer file gives null.
 */
#include <filesystem>
#include <fstream>

#include "engine/core/Layers.h"
#include "engine/scene/Templates.h"
#include "tests/engine/scene/SceneTestSupport.h"

namespace scene_test {
namespace {

// Adds nothing of its own; the name only groups the tests on the shared scene fixture.
class TemplatesTest : public SceneFixture {};

bool Near(const Vector3& a, const Vector3& b) {
    return Vec3::Distance(a, b) < 1e-4f;
}

TEST_F(TemplatesTest, FieldsAndReferencesAreReadyBeforeAnyWake) {
    SceneObject* robot = Templates::Copy("Robot");
    ASSERT_NE(robot, nullptr);
    SceneObject* head = Child(robot, "Body/Head");
    SceneObject* wheel = Child(robot, "Body/Wheel_FL");
    ASSERT_TRUE(head && wheel);
    auto* probe = robot->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);

    EXPECT_EQ(probe->countAtWake, 7);
    EXPECT_EQ(probe->targetAtWake, head);
    // The head's own fields were read before the root woke, though the head wakes later.
    EXPECT_EQ(probe->peerAtWake, head->GetComponent<Probe>());
    // The journal shows the root waking first, so this label could only be there if the head's
    // fields had been read before any wake.
    EXPECT_EQ(probe->peerLabelAtWake, "head");
    EXPECT_EQ(probe->node.Get(), wheel->GetTransform());
    ASSERT_EQ(probe->nodes.size(), 4u);
    EXPECT_EQ(probe->nodes[0].Get(), wheel->GetTransform());
    EXPECT_EQ(probe->nodes[1].Get(), robot->GetTransform());
    // A reference that leads nowhere stays in the list as an empty handle, so the entries keep the
    // positions they have in the file.
    EXPECT_FALSE(probe->nodes[2]);
    EXPECT_FALSE(probe->nodes[3]);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Probe.nodes[3]: nothing at 'Body/Nowhere'"));

    EXPECT_EQ(journal,
              (std::vector<std::string>{"Robot:Wake", "Robot:OnActivated", "Head:Wake", "Head:OnActivated"}));
    // A node that is inactive in the file exists and has its components, but they do not wake.
    EXPECT_FALSE(Child(robot, "Body/Hidden")->GetComponent<Probe>()->HasWoken());
    Frames(1);
    EXPECT_TRUE(Journaled("Robot:Start"));
}

TEST_F(TemplatesTest, NodesGetNameLayerTagAndPlacementFromTheFile) {
    SceneObject* parent = SceneObject::Create("parent");
    // Moved away from the origin so that local and world placement differ: a local x of 1 is a
    // world x of 11.
    parent->GetTransform()->SetPosition({10, 0, 0});
    SceneObject* robot = Templates::Copy("Robot", parent->GetTransform());
    ASSERT_NE(robot, nullptr);
    EXPECT_EQ(robot->GetName(), "Robot");
    EXPECT_EQ(robot->GetTransform()->GetParent(), parent->GetTransform());
    EXPECT_TRUE(Near(robot->GetTransform()->GetLocalPosition(), {1, 2, 3}));
    EXPECT_TRUE(Near(robot->GetTransform()->Forward(), Vec3::right));
    EXPECT_TRUE(Near(robot->GetTransform()->GetLocalScale(), {2, 2, 2}));
    EXPECT_EQ(robot->GetTag(), "Player");
    EXPECT_EQ(robot->GetLayer(), LayerMask::IndexOf("Road"));
    EXPECT_EQ(Child(robot, "Body")->GetLayer(), LayerMask::IndexOf("Road"));  // inherited in the file
    // A node's own layer wins over the one inherited from its parent.
    EXPECT_EQ(Child(robot, "Body/Wheel_FL")->GetLayer(), 2);
    // Tags, unlike layers, are not passed down to children.
    EXPECT_EQ(Child(robot, "Body")->GetTag(), "");
}

// The given position and rotation replace those of the root in the file, where the position is (1,
// 2, 3). Half a turn about the vertical axis makes forward point back.
TEST_F(TemplatesTest, PlacedCopyIsInPlaceWhenItWakes) {
    SceneObject* robot = Templates::Copy("Robot", Vector3{5, 0, -5}, Quat::Euler(0, 180, 0));
    ASSERT_NE(robot, nullptr);
    EXPECT_TRUE(Near(robot->GetComponent<Probe>()->positionAtWake, {5, 0, -5}));
    EXPECT_TRUE(Near(robot->GetTransform()->Forward(), Vec3::back));
}

TEST_F(TemplatesTest, UnderAnInactiveParentFieldsAreReadAndWakeWaits) {
    SceneObject* parent = SceneObject::Create("parent");
    parent->SetActive(false);
    SceneObject* robot = Templates::Copy("Robot", parent->GetTransform());
    ASSERT_NE(robot, nullptr);
    auto* probe = robot->GetComponent<Probe>();
    EXPECT_TRUE(journal.empty());
    // Reading fields does not depend on being active; only the wake is put off.
    EXPECT_EQ(probe->count, 7);
    parent->SetActive(true);
    // Set during the SetActive call itself: no frame runs in between.
    EXPECT_EQ(probe->countAtWake, 7);
    EXPECT_EQ(probe->targetAtWake, Child(robot, "Body/Head"));
}

TEST_F(TemplatesTest, NestedTemplatesTakeOverridesAndKeepTheirOwnReferences) {
    SceneObject* car = Templates::Copy("Car");
    ASSERT_NE(car, nullptr);
    SceneObject* trunk = Child(car, "trunk");
    // Must be exact, so that a nested copy built twice or lost is noticed before the copies are
    // looked up by name.
    ASSERT_EQ(trunk->GetTransform()->ChildCount(), 3);
    SceneObject* fl = Child(car, "trunk/Wheel_FL");
    SceneObject* fr = Child(car, "trunk/Wheel_FR");
    SceneObject* spare = Child(car, "trunk/Wheel");
    ASSERT_TRUE(fl && fr && spare);

    // Overridden position; the nested file's own rotation and layer stay.
    EXPECT_TRUE(Near(fl->GetTransform()->GetLocalPosition(), {-1, 0, 1}));
    EXPECT_TRUE(Near(fl->GetTransform()->Up(), Vec3::left));
    EXPECT_EQ(fl->GetLayer(), 0);
    EXPECT_FALSE(fr->ActiveFlag());
    // An override can switch a nested copy off before it wakes. The outer file can still refer to
    // it, as the nodes check below shows.
    EXPECT_FALSE(fr->GetComponent<Probe>()->HasWoken());
    EXPECT_TRUE(Near(spare->GetTransform()->GetLocalPosition(), {0, 0.5f, 0}));
    EXPECT_TRUE(Near(spare->GetTransform()->GetLocalScale(), {2, 2, 2}));
    EXPECT_EQ(spare->GetLayer(), LayerMask::IndexOf("Road"));
    EXPECT_EQ(spare->GetTag(), "Spare");
    EXPECT_NE(spare->GetComponent<Marker>(), nullptr);
    EXPECT_NE(Child(spare, "Bolt"), nullptr);

    // Each copy's "Hub" reference is its own hub.
    EXPECT_EQ(fl->GetComponent<Probe>()->targetAtWake, Child(fl, "Hub"));
    EXPECT_EQ(spare->GetComponent<Probe>()->targetAtWake, Child(spare, "Hub"));
    EXPECT_EQ(fl->GetComponent<Probe>()->label, "wheel");
    // The outer file reaches into its nested copies by their overridden names.
    auto* probe = car->GetComponent<Probe>();
    EXPECT_EQ(probe->targetAtWake, Child(fl, "Hub"));
    ASSERT_EQ(probe->nodes.size(), 2u);
    EXPECT_EQ(probe->nodes[0].Get(), fr->GetTransform());
    EXPECT_EQ(probe->nodes[1].Get(), Child(spare, "Bolt")->GetTransform());
}

TEST_F(TemplatesTest, OverridesGiveAComponentInsideTheCopyNewFieldsBeforeAnyWake) {
    SceneObject* red = Templates::Copy("RedRobot");
    ASSERT_NE(red, nullptr);
    auto* head = Child(red, "Body/Head")->GetComponent<Probe>();
    // Fields named by the override are read over the copy's own; the others stay.
    EXPECT_EQ(head->label, "red head");
    // Still the component's initial value. ReadFields passes the current value as the default, so
    // reading a second, smaller set of fields leaves whatever it does not name unchanged.
    EXPECT_EQ(head->count, -1);
    // A reference in an override is a path of the outer file.
    EXPECT_EQ(head->targetAtWake, Child(red, "Body/Wheel_FL"));
    // The root saw the new label when it woke.
    EXPECT_EQ(red->GetComponent<Probe>()->peerLabelAtWake, "red head");
    EXPECT_EQ(red->GetComponent<Probe>()->label, "boss");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "override 'Body/Nowhere': nothing at that path; skipped"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "override 'Body/Wheel_FL': no Probe there; skipped"));

    // The shared file is untouched: a plain copy keeps its own fields.
    SceneObject* plain = Templates::Copy("Robot");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(Child(plain, "Body/Head")->GetComponent<Probe>()->label, "head");
    EXPECT_EQ(Child(plain, "Body/Head")->GetComponent<Probe>()->targetAtWake, nullptr);
}

TEST_F(TemplatesTest, UnknownComponentIsSkippedWithAnError) {
    SceneObject* odd = Templates::Copy("Odd");
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->GetName(), "Odd");  // the file name when the root has none
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "template 'Odd' node '': unknown component type 'NoSuchThing'"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Transform: the transform comes from the node"));
    auto* probe = odd->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    // The probe beside the unknown component is still built, with its fields read and its disabled
    // state applied.
    EXPECT_EQ(probe->count, 2);
    EXPECT_FALSE(probe->IsEnabled());
    // The transform entry in the file adds no second transform, and the unknown type leaves no
    // empty slot.
    EXPECT_EQ(odd->Components().size(), 2u);  // the transform and the probe
}

struct BadTemplate {
    const char* path;
    // Text that the error log must contain for this path.
    const char* logFragment;
};

TEST_F(TemplatesTest, MissingBrokenOrUnsafeTemplatesGiveNoneAndAnError) {
    const BadTemplate cases[] = {
        {"Broken", "template 'Broken' is broken"},
        {"NotANode", "template 'NotANode' is broken: the file must hold one node object"},
        {"NotThere", "template 'NotThere' not found"},
        {"../scenes/Beta", "bad template path"},
        {"/etc/hosts", "bad template path"},
        {"Parts//Wheel", "bad template path"},
        {"", "bad template path"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Several cases expect the same text, so a message left from the case before would hide a
        // missing one.
        log.Clear();
        const auto before = SceneManager::GetActiveScene()->RootCount();
        EXPECT_EQ(Templates::Copy(c.path), nullptr);
        EXPECT_FALSE(Templates::Has(c.path));
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logFragment));
        // The number of roots shows that a failed copy leaves no half-built object in the scene.
        EXPECT_EQ(SceneManager::GetActiveScene()->RootCount(), before);
    }
}

// A nested template that cannot be built costs only its own node, and the nodes beside it are
// still made. For a loop, the file that is already being built is refused on its second
// appearance.
TEST_F(TemplatesTest, ABrokenOrLoopingNestedTemplateDropsOnlyThatNode) {
    SceneObject* holder = Templates::Copy("HasBrokenChild");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(Child(holder, "Lost"), nullptr);
    EXPECT_NE(Child(holder, "Fine"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "node 'Lost': template 'Broken' could not be built"));

    SceneObject* loop = Templates::Copy("LoopA");
    ASSERT_NE(loop, nullptr);
    // LoopA holds LoopB, which names LoopA again. Only that innermost node is dropped, and its
    // sibling AfterLoop is still there.
    EXPECT_NE(Child(loop, "LoopB/AfterLoop"), nullptr);
    EXPECT_EQ(Child(loop, "LoopB/LoopA"), nullptr);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "template 'LoopA' includes itself: 'LoopA' -> 'LoopB' -> 'LoopA'"));
}

TEST_F(TemplatesTest, AFileIsReadOnceAndEveryCopyIsItsOwnTree) {
    const auto dir = tempDir / "assets";
    std::filesystem::create_directories(dir / "templates");
    Application::SetAssetPath(dir.string());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next copy is made.
    const auto write = [&](const char* text) { std::ofstream(dir / "templates" / "Box.json") << text; };
    write(R"({"name": "First", "children": [{"name": "Lid"}]})");
    SceneObject* a = Templates::Copy("Box");
    // Changes the file after its first use; the second copy must not see it.
    write(R"({"name": "Second"})");
    SceneObject* b = Templates::Copy("Box");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    // The old name is the proof that the file was not read again. The lid check alone would not
    // show it, as a missing lid gives null and that differs too.
    EXPECT_EQ(b->GetName(), "First");
    EXPECT_NE(Child(a, "Lid"), Child(b, "Lid"));
}

// The root destroys itself inside its own Wake, before Copy returns. The caller must then get
// null, as a plain pointer to the object would dangle.
TEST_F(TemplatesTest, ACopyThatDestroysItselfAsItWakesGivesNone) {
    EXPECT_EQ(Templates::Copy("Doomed"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->RootCount(), 0);
}

}  // namespace
}  // namespace scene_test
