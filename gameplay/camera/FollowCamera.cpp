/*
 * Moves the camera rig after the frame's other updates, by a damped spring toward a point offset
 * from the followed car or, without one, from a plain transform. OnSingletonWake records the built
 * poses, StartRun releases the rig, and ResetForLevel restores those poses between levels.
 * LateFrame rewrites the rig's position and rotation while it follows, so other code steers it
 * through the target, posOffset and eulerAngles. The delayed end view is tied to the rig's scene
 * object, the slow motion to a separate holder, so they are cancelled separately.
 */
#include "gameplay/camera/FollowCamera.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/FieldReader.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "foundation/timing/TweenTimers.h"
#include "gameplay/cars/CarBase.h"

void FollowCamera::ReadFields(const engine::FieldReader& fields) {
    fields.ReadRef("cameraTransform", cameraTransform);
    fields.ReadRef("breathAnim", breathAnim);
    horizontalFactor = fields.ReadFloat("horizontalFactor", horizontalFactor);
    smoothness = fields.ReadFloat("smoothness", smoothness);
}

// The rig's built world position doubles as the follow offset: with the car at the origin, the
// follow point is exactly where the rig was built.
void FollowCamera::OnSingletonWake() {
    engine::Transform* rig = GetTransform();
    posOffset = rig->GetPosition();
    eulerAngles = rig->GetEulerAngles();
    if (engine::Transform* shake = rig->Find("BreathCamera/ShakeCamera"))
        shakeCamAnim = shake->GetSceneObject()->GetComponent<engine::Animation>();
    timeScaleHolder = engine::SceneObject::Create("timeScaleHolder", rig);
    if (cameraTransform && cameraTransform->ChildCount() > 0)
        accCameraEffectObj = cameraTransform->GetChild(0)->GetSceneObject();
    builtRig = {rig->GetPosition(), rig->GetRotation()};
    if (rig->ChildCount() > 0) {
        const engine::Transform* view = rig->GetChild(0);
        builtView = {view->GetLocalPosition(), view->GetLocalRotation()};
    }
    if (const engine::Transform* cam = cameraTransform.Get())
        builtCamera = {cam->GetLocalPosition(), cam->GetLocalRotation()};
}

void FollowCamera::LateFrame() {
    if (!startFollow) return;
    const float dt = engine::Time::DeltaTime();
    // The ramp takes about 1.7 seconds from 0 to 1. Until then it cuts the carried velocity every
    // frame, so the rig gathers momentum gradually after a reset.
    yFollowSpeedScale = std::clamp(yFollowSpeedScale + dt * 0.6f, 0.0f, 1.0f);
    curVel *= yFollowSpeedScale;
    engine::Vector3 point;
    float smoothTime;
    if (CarBase* car = target.Get()) {
        const engine::Vector3 p = car->GetTransform()->GetPosition();
        // With the factor at 0.1, a car at x = 2 puts the follow point at 1.8 plus the offset, so
        // the car drifts a little off the middle of the view.
        point = p + posOffset + engine::Vector3(-p.x * horizontalFactor, 0, 0);
        // ChangeToEndView later reuses the height of this point.
        targetPosCache = point;
        // With smoothness 0.1 this is 0.0013 seconds, or 0.001 while idling, far below a frame, so
        // the rig sticks closely to its point.
        smoothTime = smoothness * (car->idlingDrive ? 0.01f : 0.013f);
    } else if (engine::Transform* t = targetTrans.Get()) {
        const engine::Vector3 p = t->GetPosition();
        // A target that falls below -3 no longer pulls the rig down with it.
        point = {p.x + posOffset.x, posOffset.y + std::clamp(p.y, -3.0f, 9999.0f), p.z + posOffset.z};
        smoothTime = smoothness * 0.03f;
    } else {
        return;
    }
    // Critically damped spring step toward the follow point.
    engine::Transform* rig = GetTransform();
    const engine::Vector3 position = rig->GetPosition();
    const float omega = 2 / std::max(smoothTime, 0.0001f);
    const float x = omega * dt;
    const float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const engine::Vector3 c = position - point;
    const engine::Vector3 t = (curVel + omega * c) * dt;
    curVel = (curVel - omega * t) * e;
    engine::Vector3 next = point + (c + t) * e;
    // The dot product is positive once the step has passed the follow point. The rig then lands on
    // the point and drops its velocity, so it cannot swing back and forth.
    if (engine::Vec3::Dot(point - position, next - point) > 0) {
        next = point;
        curVel = {0, 0, 0};
    }
    rig->SetPosition(next);
    rig->SetRotation(engine::Quat::Euler(eulerAngles));
}

// Besides releasing the rig, this eases the camera from its show pose to the rig's origin, pitched
// by -12 degrees, within a second.
void FollowCamera::StartRun() {
    startFollow = true;
    if (breathAnim) breathAnim->Stop();
    if (engine::Transform* cam = cameraTransform.Get()) {
        engine::Tweens::MoveLocal(cam, {0, 0, 0}, 1).SetEase(engine::Ease::OutQuad);
        engine::Tweens::RotateLocal(cam, engine::Vector3(-12, 0, 0), 1).SetEase(engine::Ease::OutQuad);
    }
}

// The two overloads clear each other's target. LateFrame looks at the car first, so a car left in
// place would hide a transform set later.
void FollowCamera::SetTarget(CarBase* car) {
    target = car;
    targetTrans.Reset();
}

void FollowCamera::SetTarget(engine::Transform* trans) {
    target.Reset();
    targetTrans = trans;
}

// An omitted argument keeps the present value. Without a new offset the ramp jumps to 1, so the
// rig follows with its full velocity at once.
void FollowCamera::SetFollowPara(std::optional<engine::Vector3> offset,
                                 std::optional<engine::Vector3> angles) {
    if (angles) eulerAngles = *angles;
    if (offset)
        posOffset = *offset;
    else
        yFollowSpeedScale = 1;
    engine::Transform* cam = cameraTransform.Get();
    const engine::Vector3 camPos = cam ? cam->GetPosition() : engine::Vector3(0, 0, 0);
    const engine::Quaternion camRot = cam ? cam->GetRotation() : engine::Quat::identity;
    GetTransform()->SetRotation(engine::Quat::Euler(eulerAngles));
    // Putting the camera back to its world pose after the rig has turned keeps the picture from
    // jumping. The difference now sits in the camera's local pose, which StartRun eases away.
    if (cam) cam->SetPose(camPos, camRot);
}

void FollowCamera::Shake() {
    if (isEnd || !shakeCamAnim) return;
    // Stopping first lets a new shake begin while an earlier one is still playing.
    shakeCamAnim->Stop();
    shakeCamAnim->Play();
}

void FollowCamera::HideCamera() {
    GetSceneObject()->SetActive(false);
}

void FollowCamera::ShowCamera() {
    GetSceneObject()->SetActive(true);
}

void FollowCamera::ChangeToEndView(float endZ) {
    engine::SceneObject* rig = GetSceneObject();
    // A second call replaces an end view still waiting. The callback holds a handle because the
    // camera may be gone 0.6 seconds later.
    engine::Tweens::Kill(rig);
    const engine::Handle<FollowCamera> self(this);
    TweenTimers::delayedCall(rig, 0.6f, [self, endZ] {
        FollowCamera* camera = self.Get();
        if (!camera) return;
        // With both targets cleared LateFrame returns early and leaves the end pose alone.
        camera->target.Reset();
        camera->targetTrans.Reset();
        camera->isEnd = true;
        // The x and z are replaced while y keeps the height last followed behind a car.
        camera->targetPosCache.x = 0;
        camera->targetPosCache.z = endZ;
        engine::Transform* t = camera->GetTransform();
        t->SetPosition(camera->targetPosCache);
        if (t->ChildCount() == 0) return;
        engine::Transform* view = t->GetChild(0);
        engine::Tweens::MoveLocal(view, {9.15f, 35.13f, 38.92f}, 0.01f);
        engine::Tweens::RotateLocal(view, engine::Vector3(75.762f, -130.734f, 42.828f), 0.01f);
    });
}

void FollowCamera::ResetForLevel() {
    engine::Transform* rig = GetTransform();
    // A pending end view would otherwise land in the new level.
    engine::Tweens::Kill(GetSceneObject());
    // Running tweens are killed before the poses are written, since they would overwrite them on
    // their next step. The same goes for the view and the camera below.
    engine::Tweens::Kill(rig);
    rig->SetPose(builtRig.position, builtRig.rotation);
    if (rig->ChildCount() > 0) {
        engine::Transform* view = rig->GetChild(0);
        engine::Tweens::Kill(view);
        view->SetLocalPosition(builtView.position);
        view->SetLocalRotation(builtView.rotation);
    }
    if (engine::Transform* cam = cameraTransform.Get()) {
        engine::Tweens::Kill(cam);
        cam->SetLocalPosition(builtCamera.position);
        cam->SetLocalRotation(builtCamera.rotation);
    }
    posOffset = builtRig.position;
    // Read after SetPose, so these are the built angles and not those of the last level.
    eulerAngles = rig->GetEulerAngles();
    curVel = {0, 0, 0};
    yFollowSpeedScale = 0;
    startFollow = false;
    isEnd = false;
    if (shakeCamAnim) shakeCamAnim->Stop();
    if (breathAnim) breathAnim->Play();
    StopAccEft();
}

// Time slows at once, holds through the delay, then climbs back to 1 over durTime. With 0.2, 1 and
// 0.5 it runs at a fifth for half a second and is normal again one second later.
void FollowCamera::CameraSlowShow(float scaleValue, float durTime, float delay) {
    engine::SceneObject* holder = timeScaleHolder.Get();
    if (!holder) return;
    engine::Tweens::Kill(holder);
    engine::Time::SetTimeScale(scaleValue);
    engine::Tweens::Float(holder, scaleValue, 1, durTime,
                          [](const float& v) { engine::Time::SetTimeScale(v); })
        .SetDelay(delay)
        .SetUnscaled(true);
}

void FollowCamera::StartAccEft() {
    if (accCameraEffectObj) accCameraEffectObj->SetActive(true);
}

void FollowCamera::StopAccEft() {
    if (accCameraEffectObj) accCameraEffectObj->SetActive(false);
}
