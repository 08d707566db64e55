#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class AnimatorController;

// Moves the animation state of one engine along: animators, legacy animations and particle
// systems after the frame's Update (in game time), trails late in the frame, after things moved.
class AnimSystem final : public EngineSystem {
public:
    static AnimSystem& Get();

    // Something that advances with the frame.
    class Animated {
    public:
        virtual void AdvanceFrame(float deltaTime) = 0;

    protected:
        ~Animated() = default;
    };

    FramePhase Phase() const override { return FramePhase::Animation; }
    void Frame(float deltaTime) override;
    void LateFrame(float deltaTime) override;
    void Shutdown() override;

    // `late`: advanced in the late frame step instead.
    void Add(Component* component, Animated* animated, bool late = false);
    void Remove(Component* component);
    // Takes the component out of the running engine's system, if there is one (teardown paths).
    static void Forget(Component* component);

    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers;

private:
    struct Entry {
        Handle<Component> component;
        Animated* animated;
        bool late;
        bool removed = false;  // taken out during a run; dropped once it ends
    };
    void Run(bool late, float deltaTime);
    std::vector<Entry> entries;
    // While a run walks `entries`, removals only mark them, so the walk needs no copy of the list.
    bool running = false;
};

}  // namespace engine
