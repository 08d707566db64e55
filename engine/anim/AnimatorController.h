#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FieldReader;

// An animation's name and length; headless there is nothing else to it.
struct AnimationClipInfo {
    std::string name;
    float length = 1.0f;  // seconds
    bool loop = false;
};

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float initialFloat = 0;
    int initialInt = 0;
    bool initialBool = false;
};

enum class ConditionTest { Set, Clear, Above, Below, Equal, Unequal };

struct AnimatorCondition {
    std::string parameter;
    ConditionTest mode = ConditionTest::Set;
    float threshold = 0;
};

// A move from one state (or from any state, with `from` empty) to another when every condition
// holds and, with an exit time, once the source state's normalised time has reached it.
struct AnimatorTransition {
    std::string from;  // empty: any state
    std::string to;
    float duration = 0.1f;  // a share of the source state's length, or seconds with fixedDuration
    bool fixedDuration = false;
    std::optional<float> exitTime;
    float offset = 0;  // normalised start time in the destination
    bool canReenter = false;
    std::vector<AnimatorCondition> conditions;
};

struct AnimatorStateDescription {
    std::string name;
    std::string clip;  // a clip of the controller; the state lasts as long as it
    float length = 0;  // seconds; overrides the clip's when above 0
    float speed = 1;
    std::string speedParameter;  // a float parameter that multiplies the speed
    std::optional<bool> loop;    // overrides the clip's
};

struct AnimatorLayerDescription {
    std::string name;
    std::string defaultState;  // the first state when empty
    bool ikPass = true;        // the animator runs an IK pass for this layer
    std::vector<AnimatorStateDescription> states;
    std::vector<AnimatorTransition> transitions;
};

// A state machine of animations described in content: clips, parameters and layers of states
// with transitions.
//
// { "clips": [{"name": "run", "length": 0.8, "loop": true}],
//   "parameters": [{"name": "Run", "type": "Bool", "default": false}],
//   "layers": [{"name": "Base", "defaultState": "idle",
//               "states": [{"name": "idle", "clip": "idle"}, {"name": "run", "clip": "run",
//                           "speedParameter": "MultSpeed"}],
//               "transitions": [{"from": "idle", "to": "run", "duration": 0.1,
//                                "conditions": [{"parameter": "Run", "mode": "If"}]}]}] }
//
// A controller with "states" and "transitions" but no "layers" has one layer. Problems (a
// transition to a missing state, a condition on a missing parameter, a clip length that is not
// above 0) are logged and the offending entry is dropped.
class AnimatorController {
public:
    std::string name;
    std::vector<AnimationClipInfo> clips;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayerDescription> layers;

    static std::shared_ptr<const AnimatorController> FromFields(const FieldReader& fields, std::string name);
    // <AssetPath>/animators/<path>.json, read once per engine; none (logged) when missing or broken.
    static std::shared_ptr<const AnimatorController> Load(const std::string& path);

    const AnimationClipInfo* FindClip(const std::string& clipName) const;
    const AnimatorParameter* FindParameter(const std::string& parameterName) const;
};

}  // namespace engine
