#pragma once

#include <optional>

#include "engine/anim/Animation.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "foundation/events/SingletonBehaviour.h"

class CarBase;

// The race camera rig: holds a show pose before the run, then follows the host car smoothly with a
// fixed offset; shakes, shows a boost effect, slows time and turns to a fixed end view.
class FollowCamera : public SingletonBehaviour<FollowCamera> {
public:
    float horizontalFactor = 0.1f;  // share of the car's x the rig does not follow
    float smoothness = 0.1f;        // base smoothing time
    engine::Handle<CarBase> target;
    engine::Handle<engine::Transform> targetTrans;  // followed when there is no car
    engine::Vector3 posOffset{0, 0, 0};
    engine::Vector3 curVel{0, 0, 0};  // smoothing velocity carried between frames
    engine::Handle<engine::Animation> shakeCamAnim;
    engine::Vector3 eulerAngles{0, 0, 0};
    bool startFollow = false;
    engine::Handle<engine::Transform> cameraTransform;
    engine::Handle<engine::Animation> breathAnim;  // idle animation before the run
    float yFollowSpeedScale = 0;                   // damping ramp of the smoothing velocity
    bool isEnd = false;
    engine::Vector3 targetPosCache{0, 0, 0};
    engine::Handle<engine::SceneObject> timeScaleHolder;  // owns the slow-motion tween
    engine::Handle<engine::SceneObject> accCameraEffectObj;

    void StartRun();
    void SetTarget(CarBase* car);
    void SetTarget(engine::Transform* trans);
    void SetFollowPara(std::optional<engine::Vector3> offset, std::optional<engine::Vector3> angles);
    void Shake();
    void HideCamera();
    void ShowCamera();
    void ChangeToEndView(float endZ);
    void CameraSlowShow(float scaleValue, float durTime, float delay);
    void StartAccEft();
    void StopAccEft();
    // Back to the rig as it was built, holding its show pose: the rig outlives the levels, so a
    // level must not start in the last one's end view, nor with its shake lock or spent ramp.
    void ResetForLevel();

    // "cameraTransform", "breathAnim" (references), "horizontalFactor", "smoothness".
    void ReadFields(const engine::FieldReader& fields) override;

protected:
    void OnSingletonWake() override;
    void LateFrame() override;

private:
    struct Pose {
        engine::Vector3 position{0, 0, 0};
        engine::Quaternion rotation = engine::Quat::identity;
    };
    // Taken when the rig is built: the rig's world pose, its first child's and the camera's local.
    Pose builtRig;
    Pose builtView;
    Pose builtCamera;
};
