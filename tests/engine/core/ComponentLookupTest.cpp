#include <gmock/gmock.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class ComponentLookupTest : public testing_support::EngineFixture {};

// A small family as the game has them: a base class, a subclass of it, a class with a second base
// that sits away from the component's own address, and one that is none of these.
class Vehicle : public Behaviour {};
class Racer final : public Vehicle {};
class Scored {
public:
    virtual ~Scored() = default;
    int points = 7;
};
class ScoredRacer final : public Vehicle, public Scored {};
class Prop final : public Component {};

TEST_F(ComponentLookupTest, ByOwnClassByBaseAndBySecondBase) {
    SceneObject* g = SceneObject::Create("g");
    Prop* prop = g->AddComponent<Prop>();
    Racer* racer = g->AddComponent<Racer>();
    ScoredRacer* scored = g->AddComponent<ScoredRacer>();
    // The second base really lies elsewhere, or the case below would prove nothing.
    ASSERT_NE(static_cast<void*>(static_cast<Scored*>(scored)), static_cast<void*>(scored));

    // Each asked twice: the first answer is worked out, the second comes from what was kept.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(g->GetComponent<Prop>(), prop);
        EXPECT_EQ(g->GetComponent<Racer>(), racer);
        EXPECT_EQ(g->GetComponent<Vehicle>(), racer);
        EXPECT_EQ(g->GetComponent<Behaviour>(), racer);
        EXPECT_EQ(g->GetComponent<Component>(), g->GetTransform());
        EXPECT_EQ(g->GetComponent<ScoredRacer>(), scored);
        ASSERT_EQ(g->GetComponent<Scored>(), static_cast<Scored*>(scored));
        EXPECT_EQ(g->GetComponent<Scored>()->points, 7);
        EXPECT_THAT(g->GetComponents<Vehicle>(), testing::ElementsAre(racer, static_cast<Vehicle*>(scored)));
        EXPECT_THAT(g->GetComponents<Prop>(), testing::ElementsAre(prop));
    }
    EXPECT_EQ(scored->TypeName(), "ScoredRacer");
    EXPECT_EQ(g->GetComponentByTypeName("Racer"), racer);

    SceneObject* bare = SceneObject::Create("bare");
    EXPECT_EQ(bare->GetComponent<Vehicle>(), nullptr);
    EXPECT_EQ(bare->GetComponent<Scored>(), nullptr);
    EXPECT_TRUE(bare->GetComponents<Scored>().empty());

    Object::Destroy(racer);
    EXPECT_EQ(g->GetComponent<Vehicle>(), static_cast<Vehicle*>(scored));
    Frames(1);
    EXPECT_THAT(g->GetComponents<Vehicle>(), testing::ElementsAre(static_cast<Vehicle*>(scored)));
}

TEST_F(ComponentLookupTest, TreeLookupsFindSubclassesAndSkipInactiveBranches) {
    SceneObject* root = SceneObject::Create("root");
    SceneObject* mid = SceneObject::Create("mid", root->GetTransform());
    SceneObject* leaf = SceneObject::Create("leaf", mid->GetTransform());
    SceneObject* side = SceneObject::Create("side", root->GetTransform());
    ScoredRacer* deep = leaf->AddComponent<ScoredRacer>();
    Racer* near = side->AddComponent<Racer>();

    EXPECT_EQ(leaf->FindUpward<Scored>(), static_cast<Scored*>(deep));
    EXPECT_EQ(side->FindUpward<Scored>(), nullptr);
    EXPECT_EQ(root->FindInTree<Scored>(), static_cast<Scored*>(deep));
    EXPECT_THAT(root->CollectInTree<Vehicle>(),
                testing::ElementsAre(static_cast<Vehicle*>(deep), static_cast<Vehicle*>(near)));

    mid->SetActive(false);
    EXPECT_EQ(root->FindInTree<Scored>(), nullptr);
    EXPECT_EQ(root->FindInTree<Scored>(true), static_cast<Scored*>(deep));
    EXPECT_THAT(root->CollectInTree<Vehicle>(), testing::ElementsAre(static_cast<Vehicle*>(near)));
    EXPECT_EQ(root->CollectInTree<Vehicle>(true).size(), 2u);
}

}  // namespace
