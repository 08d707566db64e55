#pragma once

#include <array>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimSystem.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

enum class Limb { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };
enum class OffscreenRule { Always, PoseOnly, Skip };

// Where one layer of an animator is.
struct StateView {
    std::string name;  // empty when there is no state
    int nameId = 0;    // Animator::NameId(name)
    int pathId = 0;    // of "<layer name>.<state name>"
    float normalizedTime =
        0;             // whole part: loops done; for a state that does not loop it passes 1 and goes on
    float length = 0;  // seconds
    float speed = 1;   // the state's speed times its speed parameter
    bool loop = false;
    bool Is(const std::string& stateName) const { return !name.empty() && stateName == name; }
};

// Components on an animator's object that want its IK pass. Goals set on the animator during the
// call are what the pass uses; the animator starts each pass with every weight at 0.
class AnimatorIkReceiver {
public:
    virtual void OnAnimatorIK(int layerIndex) = 0;

protected:
    ~AnimatorIkReceiver() = default;
};

// Runs a controller's state machine on a scene object. Play and CrossFade take effect at once;
// parameter changes are acted on at the next update, which the engine runs after the frame's
// Update in game time, times `speed`. Parameters are found by name or by NameId of the
// name; an unknown parameter or a value of the wrong kind is logged once and ignored.
class Animator final : public Component, private AnimSystem::Animated {
public:
    static int NameId(const std::string& name);
    static constexpr float KeepTime = -std::numeric_limits<float>::infinity();

    const std::shared_ptr<const AnimatorController>& GetController() const { return controller; }
    // Starts every layer in its default state with the parameters at their defaults.
    void SetController(std::shared_ptr<const AnimatorController> value);
    // The controller's clips (empty without a controller).
    const std::vector<AnimationClipInfo>& AnimationClips() const;
    void ResetState();

    float GetSpeed() const { return speed; }
    void SetSpeed(float value);
    OffscreenRule GetOffscreenRule() const { return offscreenRule; }
    void SetOffscreenRule(OffscreenRule value) { offscreenRule = value; }
    int LayerCount() const { return static_cast<int>(layers.size()); }

    bool HasParameter(const std::string& name) const;
    void SetFloat(const std::string& name, float value) { SetFloat(NameId(name), value); }
    void SetFloat(int id, float value);
    float GetFloat(const std::string& name) const { return GetFloat(NameId(name)); }
    float GetFloat(int id) const;
    void SetInteger(const std::string& name, int value) { SetInteger(NameId(name), value); }
    void SetInteger(int id, int value);
    int GetInteger(const std::string& name) const { return GetInteger(NameId(name)); }
    int GetInteger(int id) const;
    void SetBool(const std::string& name, bool value) { SetBool(NameId(name), value); }
    void SetBool(int id, bool value);
    bool GetBool(const std::string& name) const { return GetBool(NameId(name)); }
    bool GetBool(int id) const;
    // Set until a transition uses it or it is reset.
    void RaiseSignal(const std::string& name) { RaiseSignal(NameId(name)); }
    void RaiseSignal(int id);
    void ClearSignal(const std::string& name) { ClearSignal(NameId(name)); }
    void ClearSignal(int id);

    // Switches to the state at once. `layer` -1 takes the first layer that has the state. Without a
    // time the state starts from 0, unless it is already the current one (then nothing changes).
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = KeepTime);
    void Play(int stateHash, int layer = -1, float normalizedTime = KeepTime);
    // Blends into the state over a share of the destination state's length. A cross-fade while
    // another runs finishes the running one first.
    void CrossFade(const std::string& stateName, float normalizedDuration, int layer = -1,
                   float normalizedTimeOffset = KeepTime);
    void CrossFade(int stateHash, float normalizedDuration, int layer = -1,
                   float normalizedTimeOffset = KeepTime);
    // The same with the blend in seconds.
    void BlendToSeconds(const std::string& stateName, float seconds, int layer = -1,
                        float fixedTimeOffset = 0);
    void BlendToSeconds(int stateHash, float seconds, int layer = -1, float fixedTimeOffset = 0);

    // During a blend the current state is the one blended from.
    StateView CurrentState(int layer) const;
    // The state blended into; empty outside a blend.
    StateView NextState(int layer) const;
    bool IsBlending(int layer) const;

    // Advances by `deltaTime` seconds (times `speed`) at once, enabled or not.
    void Update(float deltaTime);

    // IK goals, meant to be set from an AnimatorIkReceiver during the pass.
    void SetGazePoint(const Vector3& position);
    void SetGazeWeights(float weight, float bodyWeight = 0, float headWeight = 1, float eyeWeightShare = 0,
                        float turnLimit = 0.5f);
    void SetLimbTarget(Limb goal, const Vector3& position);
    void SetLimbTargetWeight(Limb goal, float weight);
    void SetLimbTurn(Limb goal, const Quaternion& rotation);
    void SetLimbTurnWeight(Limb goal, float weight);
    Vector3 GetLimbTarget(Limb goal) const;
    float GetLimbTargetWeight(Limb goal) const;

    // The IK goals as the last pass left them.
    struct IkGoal {
        Vector3 position{0, 0, 0};
        float positionWeight = 0;
        Quaternion rotation{1, 0, 0, 0};
        float rotationWeight = 0;
    };
    struct IkState {
        int layer = -1;  // of the last pass; -1 before any
        Vector3 lookAtPosition{0, 0, 0};
        float lookAtWeight = 0, bodyWeight = 0, headWeight = 0, eyeWeightShare = 0, turnLimit = 0;
        std::array<IkGoal, 4> goals{};
        const IkGoal& Goal(Limb g) const { return goals[static_cast<int>(g)]; }
    };
    const IkState& Ik() const { return ik; }

    // "controller": a path under animators/, or the controller inline ("clips", "parameters",
    // "layers" or "states"/"transitions"); "speed"; "offscreenRule".
    void ReadFields(const FieldReader& fields) override;

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    struct Layer {
        int current = -1;
        float time = 0;  // seconds into the current state
        int next = -1;   // the state blended into, -1 outside a blend
        float nextTime = 0;
        float blendDuration = 0;
        float blendElapsed = 0;
    };
    struct Value {
        AnimatorParameterType type;
        float f = 0;
        int i = 0;
        bool b = false;
        std::string name;
    };

    void AdvanceFrame(float deltaTime) override;
    const AnimatorStateDescription* State(int layer, int index) const;
    float StateLength(int layer, int index) const;
    float StateSpeed(int layer, int index) const;
    bool StateLoops(int layer, int index) const;
    StateView Info(int layer, int index, float time) const;
    int FindState(int layer, int hash) const;
    // The layer and state for a hash (first layer that has it when `layer` is -1); false with a log.
    bool Resolve(int hash, const std::string& label, const char* what, int& layer, int& state) const;
    void PlayState(int hash, const std::string& label, int layer, float normalizedTime);
    // `fixed`: duration and offset in seconds, else shares of the destination state's length.
    void Blend(int hash, const std::string& label, int layer, float duration, float offset, bool fixed);
    void StartBlend(int layer, int state, float duration, float destinationTime);
    void FinishBlend(Layer& l);
    bool ConditionsHold(const AnimatorTransition& t) const;
    void ConsumeTriggers(const AnimatorTransition& t);
    void StepLayer(int index, float deltaTime);
    Value* FindValue(int id, AnimatorParameterType type, const char* what);
    const Value* FindValue(int id, AnimatorParameterType type, const char* what) const;
    void WarnOnce(const std::string& message) const;
    std::string ObjectName() const;

    std::shared_ptr<const AnimatorController> controller;
    float speed = 1.0f;
    OffscreenRule offscreenRule = OffscreenRule::Always;
    std::vector<Layer> layers;
    std::vector<std::pair<int, Value>> values;  // by parameter hash
    IkState ik;
    std::vector<AnimatorIkReceiver*> ikReceivers;  // Update's room, kept between frames
    mutable std::set<std::string> warned;
};

}  // namespace engine
