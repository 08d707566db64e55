#include <gtest/gtest.h>
#include <functional>

#include "engine/anim/AnimSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;

// Counts its frames (into a count that outlives it) and runs an errand in its first one.
class Counted final : public Component, public AnimSystem::Animated {
public:
    int* frames = nullptr;
    std::function<void()> errand;
    void AdvanceFrame(float) override {
        ++*frames;
        if (auto once = std::move(errand)) {
            errand = nullptr;
            once();
        }
    }
};

class AnimSystemTest : public testing_support::EngineFixture {
protected:
    Counted* Listed(const char* name, int* frames) {
        auto* c = SceneObject::Create(name)->AddComponent<Counted>();
        c->frames = frames;
        AnimSystem::Get().Add(c, c);
        return c;
    }
};

// What a frame's animation step advances when something it advances changes the list meanwhile:
// what was listed when the step began runs while it lives; what is added waits for the next frame.
TEST_F(AnimSystemTest, ChangesToTheListDuringAFrameTakeEffectAsListedWhenItBegan) {
    struct Pair {
        Counted* first;
        Counted* second;
        int* thirdFrames;
        Handle<Counted> third;
    };
    struct Case {
        const char* what;
        std::function<void(Pair&)> errand;
        int secondFrames;  // after two frames
        int thirdFrames;
    };
    const Case cases[] = {
        {"the second is destroyed", [](Pair& p) { Object::DestroyAtOnce(p.second->GetSceneObject()); }, 0, 0},
        {"the second is taken out", [](Pair& p) { AnimSystem::Get().Remove(p.second); }, 1, 0},
        {"the second is listed again", [](Pair& p) { AnimSystem::Get().Add(p.second, p.second); }, 2, 0},
        {"the first lists itself again", [](Pair& p) { AnimSystem::Get().Add(p.first, p.first); }, 2, 0},
        {"a third is listed", [this](Pair& p) { p.third = Listed("third", p.thirdFrames); }, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int firstFrames = 0, secondFrames = 0, thirdFrames = 0;
        Pair pair{Listed("first", &firstFrames), Listed("second", &secondFrames), &thirdFrames, {}};
        Handle<Counted> second(pair.second);
        pair.first->errand = [&] { c.errand(pair); };
        Frames(2);
        EXPECT_EQ(firstFrames, 2);
        EXPECT_EQ(secondFrames, c.secondFrames);
        EXPECT_EQ(thirdFrames, c.thirdFrames);
        Object::DestroyAtOnce(pair.first->GetSceneObject());
        if (second) Object::DestroyAtOnce(second->GetSceneObject());
        if (pair.third) Object::DestroyAtOnce(pair.third->GetSceneObject());
    }
}

}  // namespace
