#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "foundation/events/HandlerList.h"

// Hands the inverse-kinematics pass of the animator on the same object to whoever aims the body
// (the robot's ranged weapons).
class AnimatorIKHolder final : public engine::Component, public engine::AnimatorIkReceiver {
public:
    // Called with the animator layer of each pass; empty until a weapon registers.
    HandlerList<int> onIkCall;

    void OnAnimatorIK(int layerIndex) override { onIkCall(layerIndex); }
};
