#pragma once

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "gameplay/props/MapProps.h"

// An animated set piece that starts its animation once, when its launch condition first holds.
class MapPropsAnimated : public MapProps {
public:
    enum class LaunchMode { immediate = 0, offscreen = 1, distance = 2 };

    LaunchMode launchMode = LaunchMode::offscreen;
    float distanceWithCamera = 80;
    engine::Handle<engine::Animation> animationComp;
    engine::Handle<engine::Animator> animator;

    MapPropsType type() const override { return MapPropsType::Animated; }
    // Never far enough behind for the runtime to drop it.
    float localZ() const override { return 999999; }
    void Enter() override;
    bool launched() const { return isLaunched; }

    void ReadFields(const engine::FieldReader& fields) override;

protected:
    void Wake() override;
    void Update() override;

private:
    void TryLaunch();

    engine::Handle<engine::Transform> cameraTransform;
    bool isLaunched = false;
};
