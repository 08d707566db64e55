/*
 * Holds a set piece's animation still until its launch condition is met, then starts it once. Wake
 * finds and silences the animation component, and both Enter and Update try the launch, so the
 * condition is tested whether or not the prop has been entered.
 */
#include "gameplay/props/MapPropsAnimated.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/scene/FieldReader.h"

void MapPropsAnimated::ReadFields(const engine::FieldReader& fields) {
    MapProps::ReadFields(fields);
    launchMode = fields.ReadEnum("launchMode", launchMode,
                                 {{"immediate", LaunchMode::immediate},
                                  {"offscreen", LaunchMode::offscreen},
                                  {"distance", LaunchMode::distance}});
    distanceWithCamera = fields.ReadFloat("distanceWithCamera", distanceWithCamera);
}

void MapPropsAnimated::Wake() {
    if (auto* animation = GetSceneObject()->FindInTree<engine::Animation>(true)) {
        animationComp = animation;
        animation->SetEnabled(false);
        animation->Stop();
    } else if (auto* found = GetComponent<engine::Animator>()) {
        animator = found;
        found->SetEnabled(false);
    }
    // Looked up once. Without a main camera here, the two camera-based modes never launch;
    // immediate still does.
    if (engine::Camera* camera = engine::Camera::Main()) cameraTransform = camera->GetTransform();
}

void MapPropsAnimated::Enter() {
    MapProps::Enter();
    TryLaunch();
}

void MapPropsAnimated::Update() {
    TryLaunch();
}

void MapPropsAnimated::TryLaunch() {
    if (isLaunched) return;
    const float propZ = GetTransform()->GetPosition().z;
    bool go = launchMode == LaunchMode::immediate;
    if (!go && cameraTransform) {
        const float cameraZ = cameraTransform->GetPosition().z;
        // Compares world z. For a prop at z 200, offscreen waits until the camera has passed 200,
        // while distance with the default 80 fires once the camera is beyond 120.
        go = launchMode == LaunchMode::offscreen ? cameraZ > propZ : propZ < cameraZ + distanceWithCamera;
    }
    if (!go) return;
    isLaunched = true;
    if (engine::Animation* animation = animationComp.Get()) {
        animation->SetEnabled(true);
        animation->Play();
    } else if (engine::Animator* found = animator.Get()) {
        found->SetEnabled(true);
    }
}
