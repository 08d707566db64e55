/*
 * Runs one state machine per controller layer: a current state with its time and, during a blend,
 * a next state with its own. Play and the cross-fades find their target through Resolve, while
 * parameters steer the transitions that StepLayer tries each frame. Update steps all layers first,
 * then lets the object's receivers set gaze and limb goals. State indices and parameter values
 * belong to the controller in use, so SetController rebuilds them at once.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/FieldReader.h"

namespace engine {
namespace {
// Gives AnimationClips something lasting to refer to when there is no controller.
const std::vector<AnimationClipInfo> kNoClips;

// How far through its clip a state is, as a state's view reports it.
float NormalizedTime(float time, float length) {
    // Not wrapped at 1: 3 seconds into a 2-second clip gives 1.5, one full loop and half of the
    // next. A length of 0 gives 0 instead of a division by zero.
    return length > 0 ? time / length : 0;
}

// Names seen by NameId, so that log lines about a hash can name it.
std::unordered_map<int, std::string>& HashedNames() {
    static std::unordered_map<int, std::string> names;
    return names;
}
}  // namespace

int Animator::NameId(const std::string& name) {
    // FNV-1a, 32 bits.
    std::uint32_t h = 2166136261u;
    // Bytes are taken as unsigned so that non-ASCII characters are not sign-extended into the
    // hash; the multiplication wraps at 32 bits.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    // Half of all hashes come out negative, "a" for one giving -468965076, so a negative id is as
    // valid as a positive one.
    const int hash = static_cast<int>(h);
    // The first name seen for a hash is kept. The table has no lock, so NameId must not run on
    // several threads at once.
    HashedNames().try_emplace(hash, name);
    return hash;
}

void Animator::OnActivated() {
    AnimSystem::Get().Add(this, this);
}

void Animator::OnDeactivated() {
    AnimSystem::Forget(this);
}

std::string Animator::ObjectName() const {
    return GetSceneObject() ? GetSceneObject()->GetName() : std::string();
}

void Animator::WarnOnce(const std::string& message) const {
    // The set belongs to this animator and is keyed by the whole message, so a call repeated every
    // frame logs once, while another name or layer in the text logs anew.
    if (warned.insert(message).second) Log::Warning("Animator on '" + ObjectName() + "': " + message);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> value) {
    controller = std::move(value);
    // Layers hold indices into the controller's state lists, which would point at the wrong states
    // after a swap. Setting the same controller again also restarts everything.
    ResetState();
}

const std::vector<AnimationClipInfo>& Animator::AnimationClips() const {
    return controller ? controller->clips : kNoClips;
}

// Puts each parameter back to its initial value and each layer into its default state. The layers
// are built in the controller's order, because the same index is used for both lists.
void Animator::ResetState() {
    layers.clear();
    values.clear();
    ik = {};
    if (!controller) return;
    for (const AnimatorParameter& p : controller->parameters) {
        Value v{p.type, p.initialFloat, p.initialInt, p.initialBool, p.name};
        values.emplace_back(NameId(p.name), v);
    }
    for (const AnimatorLayerDescription& desc : controller->layers) {
        Layer l;
        for (int i = 0; i < static_cast<int>(desc.states.size()); ++i)
            if (desc.states[i].name == desc.defaultState) l.current = i;
        // Without a matching default the first state is used; a layer with no states keeps a
        // negative index, and StepLayer skips it.
        if (l.current < 0 && !desc.states.empty()) l.current = 0;
        layers.push_back(l);
    }
}

void Animator::SetSpeed(float value) {
    // An infinite or NaN speed would spread into every state time, so the old speed is kept.
    if (std::isfinite(value)) speed = value;
}

// The bounds check that the length, speed and loop helpers rely on: a bad layer or index, such as
// the -1 of an empty layer, gives null. The pointer is into the controller and lasts no longer
// than it.
const AnimatorStateDescription* Animator::State(int layer, int index) const {
    if (!controller || layer < 0 || layer >= static_cast<int>(controller->layers.size())) return nullptr;
    const auto& states = controller->layers[layer].states;
    return index >= 0 && index < static_cast<int>(states.size()) ? &states[index] : nullptr;
}

float Animator::StateLength(int layer, int index) const {
    const AnimatorStateDescription* s = State(layer, index);
    if (!s) return 0;
    // The state's own length wins, then that of its clip. A state with neither counts as 1 second,
    // so normalized times still have something to measure against.
    if (s->length > 0) return s->length;
    const AnimationClipInfo* clip = controller->FindClip(s->clip);
    return clip ? clip->length : 1.0f;
}

float Animator::StateSpeed(int layer, int index) const {
    const AnimatorStateDescription* s = State(layer, index);
    if (!s) return 0;
    // A missing or non-float speed parameter leaves the multiplier at 1, so the state plays at its
    // own speed after a single warning.
    float multiplier = 1;
    if (!s->speedParameter.empty())
        if (const Value* v =
                FindValue(NameId(s->speedParameter), AnimatorParameterType::Float, "speed parameter"))
            multiplier = v->f;
    return s->speed * multiplier;
}

bool Animator::StateLoops(int layer, int index) const {
    const AnimatorStateDescription* s = State(layer, index);
    if (!s) return false;
    // A loop setting on the state overrides the clip's, also when it says false.
    if (s->loop) return *s->loop;
    const AnimationClipInfo* clip = controller->FindClip(s->clip);
    return clip && clip->loop;
}

StateView Animator::Info(int layer, int index, float time) const {
    StateView info;
    const AnimatorStateDescription* s = State(layer, index);
    if (!s) return info;
    info.name = s->name;
    info.nameId = NameId(s->name);
    // The path id hashes layer and state joined by a dot, as in "Base.Run"; lookups in FindState
    // use the bare state name and do not match it.
    info.pathId = NameId(controller->layers[layer].name + "." + s->name);
    info.length = StateLength(layer, index);
    info.normalizedTime = NormalizedTime(time, info.length);
    info.speed = StateSpeed(layer, index);
    info.loop = StateLoops(layer, index);
    return info;
}

StateView Animator::CurrentState(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return {};
    return Info(layer, layers[layer].current, layers[layer].time);
}

StateView Animator::NextState(int layer) const {
    if (layer < 0 || layer >= LayerCount() || layers[layer].next < 0) return {};
    return Info(layer, layers[layer].next, layers[layer].nextTime);
}

bool Animator::IsBlending(int layer) const {
    return layer >= 0 && layer < LayerCount() && layers[layer].next >= 0;
}

// Needs a controller and a valid layer, which Resolve makes sure of before calling.
int Animator::FindState(int layer, int hash) const {
    const auto& states = controller->layers[layer].states;
    for (int i = 0; i < static_cast<int>(states.size()); ++i)
        if (NameId(states[i].name) == hash) return i;
    return -1;
}

// Turns a hash into a layer and state. The layer goes in as a request and comes out as the answer:
// a negative one searches the layers from 0 up and is replaced by the first that has the state. On
// failure both are left alone and the reason is logged once under the caller's label.
bool Animator::Resolve(int hash, const std::string& label, const char* what, int& layer, int& state) const {
    if (!controller) {
        WarnOnce(std::string(what) + " " + label + " without a controller");
        return false;
    }
    if (layer >= LayerCount()) {
        WarnOnce(std::string(what) + " " + label + ": no layer " + std::to_string(layer));
        return false;
    }
    const int first = layer < 0 ? 0 : layer, last = layer < 0 ? LayerCount() - 1 : layer;
    for (int l = first; l <= last; ++l)
        if (const int s = FindState(l, hash); s >= 0) {
            layer = l;
            state = s;
            return true;
        }
    WarnOnce(std::string(what) + ": no state " + label);
    return false;
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    PlayState(NameId(stateName), "'" + stateName + "'", layer, normalizedTime);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    PlayState(stateHash, "hash " + std::to_string(stateHash), layer, normalizedTime);
}

void Animator::PlayState(int hash, const std::string& label, int layer, float normalizedTime) {
    int state = -1;
    if (!Resolve(hash, label, "Play", layer, state)) return;
    Layer& l = layers[layer];
    // Negative infinity stands for no particular start time: a state that is already current and
    // not blending just runs on, and any other starts at 0.
    const bool keep = std::isinf(normalizedTime) && normalizedTime < 0;
    if (keep && l.current == state && l.next < 0) return;
    // Drops a running blend; its target is abandoned, not finished.
    l.next = -1;
    l.current = state;
    // A start of 0.5 in a 2-second state puts the time at 1 second.
    l.time = keep ? 0.0f : normalizedTime * StateLength(layer, state);
}

void Animator::StartBlend(int layer, int state, float duration, float destinationTime) {
    Layer& l = layers[layer];
    // A layer holds one blend at most, so the running one is completed at once and its target
    // becomes the source of the new blend.
    if (l.next >= 0) FinishBlend(l);
    // A duration of 0, below 0 or NaN switches straight to the state, with no blend to step.
    if (!(duration > 0)) {
        l.current = state;
        l.time = destinationTime;
        return;
    }
    l.next = state;
    l.nextTime = destinationTime;
    l.blendDuration = duration;
    l.blendElapsed = 0;
}

void Animator::FinishBlend(Layer& l) {
    l.current = l.next;
    // The target keeps the time it gained during the blend, so it does not jump when it becomes
    // current.
    l.time = l.nextTime;
    l.next = -1;
    l.blendElapsed = l.blendDuration = 0;
}

void Animator::CrossFade(const std::string& stateName, float normalizedDuration, int layer,
                         float normalizedTimeOffset) {
    Blend(NameId(stateName), "'" + stateName + "'", layer, normalizedDuration, normalizedTimeOffset, false);
}

void Animator::CrossFade(int stateHash, float normalizedDuration, int layer, float normalizedTimeOffset) {
    Blend(stateHash, "hash " + std::to_string(stateHash), layer, normalizedDuration, normalizedTimeOffset,
          false);
}

void Animator::BlendToSeconds(const std::string& stateName, float seconds, int layer, float fixedTimeOffset) {
    Blend(NameId(stateName), "'" + stateName + "'", layer, seconds, fixedTimeOffset, true);
}

void Animator::BlendToSeconds(int stateHash, float seconds, int layer, float fixedTimeOffset) {
    Blend(stateHash, "hash " + std::to_string(stateHash), layer, seconds, fixedTimeOffset, true);
}

void Animator::Blend(int hash, const std::string& label, int layer, float duration, float offset,
                     bool fixed) {
    int state = -1;
    if (!Resolve(hash, label, fixed ? "BlendToSeconds" : "CrossFade", layer, state)) return;
    // Normalized values are measured in lengths of the destination state: a duration of 0.25 and
    // an offset of 0.5 into a 2-second state blend for 0.5 seconds from its 1-second mark. With a
    // length of 1, fixed values pass through as seconds.
    const float length = fixed ? 1.0f : StateLength(layer, state);
    if (!std::isfinite(offset)) offset = 0;
    // An unusable duration becomes 0, which StartBlend treats as an immediate switch.
    StartBlend(layer, state, std::isfinite(duration) ? duration * length : 0.0f, offset * length);
}

Animator::Value* Animator::FindValue(int id, AnimatorParameterType type, const char* what) {
    // Shares the const lookup; the cast is sound because this overload runs on a non-const
    // animator.
    return const_cast<Value*>(std::as_const(*this).FindValue(id, type, what));
}

const Animator::Value* Animator::FindValue(int id, AnimatorParameterType type, const char* what) const {
    for (const auto& [hash, v] : values)
        if (hash == id) {
            const bool boolish =
                type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
            const bool vBoolish =
                v.type == AnimatorParameterType::Bool || v.type == AnimatorParameterType::Trigger;
            // Kinds must match, with one exception: a bool request also accepts a trigger, so
            // SetBool and GetBool work on triggers. The reverse fails, and RaiseSignal on a plain
            // bool only warns.
            if (v.type == type || (boolish && vBoolish && type == AnimatorParameterType::Bool)) return &v;
            WarnOnce(std::string(what) + ": parameter '" + v.name + "' is of another kind");
            return nullptr;
        }
    // The id alone cannot be read by people, so the log uses the name if NameId has hashed it
    // before.
    const auto named = HashedNames().find(id);
    WarnOnce(std::string(what) + ": no parameter " +
             (named != HashedNames().end() ? "'" + named->second + "'" : "with hash " + std::to_string(id)));
    return nullptr;
}

bool Animator::HasParameter(const std::string& name) const {
    const int id = NameId(name);
    return std::any_of(values.begin(), values.end(), [id](const auto& v) { return v.first == id; });
}

void Animator::SetFloat(int id, float value) {
    // Checked before storing, so the last good value remains for transitions and speed parameters.
    if (!std::isfinite(value)) {
        WarnOnce("SetFloat: ignoring a value that is not a number");
        return;
    }
    if (Value* v = FindValue(id, AnimatorParameterType::Float, "SetFloat")) v->f = value;
}
float Animator::GetFloat(int id) const {
    const Value* v = FindValue(id, AnimatorParameterType::Float, "GetFloat");
    return v ? v->f : 0.0f;
}
void Animator::SetInteger(int id, int value) {
    if (Value* v = FindValue(id, AnimatorParameterType::Int, "SetInteger")) v->i = value;
}
int Animator::GetInteger(int id) const {
    const Value* v = FindValue(id, AnimatorParameterType::Int, "GetInteger");
    return v ? v->i : 0;
}
void Animator::SetBool(int id, bool value) {
    if (Value* v = FindValue(id, AnimatorParameterType::Bool, "SetBool")) v->b = value;
}
bool Animator::GetBool(int id) const {
    const Value* v = FindValue(id, AnimatorParameterType::Bool, "GetBool");
    return v && v->b;
}
void Animator::RaiseSignal(int id) {
    // The trigger stays raised until a transition that tests it is taken or it is cleared by hand.
    if (Value* v = FindValue(id, AnimatorParameterType::Trigger, "RaiseSignal")) v->b = true;
}
void Animator::ClearSignal(int id) {
    if (Value* v = FindValue(id, AnimatorParameterType::Trigger, "ClearSignal")) v->b = false;
}

// All conditions must hold, so a transition with none passes. A condition on an unknown parameter
// fails the transition without a log line, as this is asked every frame.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const int id = NameId(c.parameter);
        const Value* v = nullptr;
        for (const auto& [hash, value] : values)
            if (hash == id) v = &value;
        if (!v) return false;
        // Integers are compared as floats, which is exact up to 16777216 either way.
        const float number = v->type == AnimatorParameterType::Int ? static_cast<float>(v->i) : v->f;
        bool ok = false;
        switch (c.mode) {
            case ConditionTest::Set:
                ok = v->b;
                break;
            case ConditionTest::Clear:
                ok = !v->b;
                break;
            case ConditionTest::Above:
                ok = number > c.threshold;
                break;
            case ConditionTest::Below:
                ok = number < c.threshold;
                break;
            case ConditionTest::Equal:
                ok = number == c.threshold;
                break;
            case ConditionTest::Unequal:
                ok = number != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::ConsumeTriggers(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions) {
        const int id = NameId(c.parameter);
        for (auto& [hash, v] : values)
            if (hash == id && v.type == AnimatorParameterType::Trigger) v.b = false;
    }
}

// Moves one layer by a step already scaled by the animator's speed. While a blend runs, both
// states advance and no transition is tried; otherwise at most one transition is taken per step.
void Animator::StepLayer(int index, float dt) {
    Layer& l = layers[index];
    if (l.current < 0) return;
    auto advance = [&](int state, float& time) {
        time += dt * StateSpeed(index, state);
        // Playing backwards stops at the start of the state instead of wrapping to its end.
        if (time < 0) time = 0;
        const float length = StateLength(index, state);
        // Looping states keep counting loops; keep the number small enough to stay precise.
        if (StateLoops(index, state) && length > 0 && time > length * 1e5f) time = std::fmod(time, length);
    };
    advance(l.current, l.time);
    if (l.next >= 0) {
        advance(l.next, l.nextTime);
        // The absolute step lets a blend finish under a negative speed too; a speed of 0 freezes
        // it.
        l.blendElapsed += std::fabs(dt);
        if (l.blendElapsed + 1e-6f >= l.blendDuration) FinishBlend(l);
        // Also leaves on the step that ends the blend, so the new state's transitions are first
        // tried on the next one.
        return;
    }
    const auto& desc = controller->layers[index];
    const std::string& currentName = desc.states[l.current].name;
    // Only the time is wanted: the whole view would hash and join names every frame.
    const float normalized = NormalizedTime(l.time, StateLength(index, l.current));
    // Transitions from any state come first, then the current state's own, each in file order.
    for (int pass = 0; pass < 2; ++pass)
        for (const AnimatorTransition& t : desc.transitions) {
            const bool fromAny = t.from.empty();
            if ((pass == 0) != fromAny) continue;
            if (!fromAny && t.from != currentName) continue;
            // Without this, a condition that stays true would restart the current state again and
            // again.
            if (fromAny && t.to == currentName && !t.canReenter) continue;
            // Time counts on through loops, so a passed exit time stays passed: with 0.75 in a
            // 2-second state it holds from 1.5 seconds on, not just late in each loop.
            if (t.exitTime && normalized + 1e-6f < *t.exitTime) continue;
            if (!ConditionsHold(t)) continue;
            // Comes after every other test, so a transition that is held back by its exit time
            // leaves the trigger raised for later.
            ConsumeTriggers(t);
            int layer = index, state = -1;
            if (!Resolve(NameId(t.to), "'" + t.to + "'", "transition", layer, state)) return;
            const float length = StateLength(index, state);
            // A relative duration is measured in lengths of the state being left, unlike in Blend,
            // while the offset below uses the state being entered. Leaving a 4-second state with
            // 0.25 takes 1 second.
            const float duration = t.fixedDuration ? t.duration : t.duration * StateLength(index, l.current);
            StartBlend(index, state, duration, t.offset * length);
            return;
        }
}

void Animator::Update(float deltaTime) {
    // One infinite or NaN step would stay in the state times for good, so it is dropped.
    if (!controller || !std::isfinite(deltaTime)) return;
    const float dt = deltaTime * speed;
    // Receivers run foreign code that can destroy this animator; the handle shows it without
    // touching the object.
    Handle<Component> self(this);
    for (int i = 0; i < LayerCount(); ++i) StepLayer(i, dt);
    SceneObject* owner = GetSceneObject();
    if (!owner) return;
    // The layer count is read afresh on each turn, because a receiver may set another controller.
    for (int i = 0; i < LayerCount() && self; ++i) {
        if (!controller->layers[i].ikPass) continue;
        // Taken out while the receivers run: one of them may destroy this animator.
        std::vector<AnimatorIkReceiver*> receivers = std::move(ikReceivers);
        owner->GetComponents(receivers);
        const bool any = !receivers.empty();
        if (any) {
            // Each pass starts from nothing: goals hold only what this pass sets.
            ik = {};
            ik.layer = i;
            for (AnimatorIkReceiver* r : receivers) {
                // Checked before each call, since the previous receiver may have ended this
                // animator; after that no member may be touched.
                if (!self) return;
                r->OnAnimatorIK(i);
            }
            if (!self) return;
        }
        // Handed back so that the next pass can reuse the list's memory.
        ikReceivers = std::move(receivers);
        // The object has no receivers, so later layers would find none either.
        if (!any) return;
    }
}

void Animator::AdvanceFrame(float deltaTime) {
    Update(deltaTime);
}

// Goals are meant to be set from within OnAnimatorIK: the next pass with receivers clears whatever
// was set before it.
void Animator::SetGazePoint(const Vector3& position) {
    ik.lookAtPosition = position;
}

// Weights go through ClampUnit before they are stored, while the gaze point is kept as given.
void Animator::SetGazeWeights(float weight, float bodyWeight, float headWeight, float eyeWeightShare,
                              float turnLimit) {
    ik.lookAtWeight = Maths::ClampUnit(weight);
    ik.bodyWeight = Maths::ClampUnit(bodyWeight);
    ik.headWeight = Maths::ClampUnit(headWeight);
    ik.eyeWeightShare = Maths::ClampUnit(eyeWeightShare);
    ik.turnLimit = Maths::ClampUnit(turnLimit);
}

// The enum's number is the index into the goals, with no range check, so each Limb value needs its
// own slot there.
void Animator::SetLimbTarget(Limb goal, const Vector3& position) {
    ik.goals[static_cast<int>(goal)].position = position;
}
void Animator::SetLimbTargetWeight(Limb goal, float weight) {
    ik.goals[static_cast<int>(goal)].positionWeight = Maths::ClampUnit(weight);
}
void Animator::SetLimbTurn(Limb goal, const Quaternion& rotation) {
    ik.goals[static_cast<int>(goal)].rotation = rotation;
}
void Animator::SetLimbTurnWeight(Limb goal, float weight) {
    ik.goals[static_cast<int>(goal)].rotationWeight = Maths::ClampUnit(weight);
}
Vector3 Animator::GetLimbTarget(Limb goal) const {
    return ik.goals[static_cast<int>(goal)].position;
}
float Animator::GetLimbTargetWeight(Limb goal) const {
    return ik.goals[static_cast<int>(goal)].positionWeight;
}

void Animator::ReadFields(const FieldReader& fields) {
    // A named controller wins over one described in place. With neither, the present controller
    // and its running states are left untouched.
    if (fields.Has("controller")) {
        SetController(AnimatorController::Load(fields.ReadString("controller")));
    } else if (fields.Has("layers") || fields.Has("states")) {
        SetController(AnimatorController::FromFields(fields, fields.Where()));
    }
    // A missing speed or rule keeps its present value.
    SetSpeed(fields.ReadFloat("speed", speed));
    offscreenRule = fields.ReadEnum("offscreenRule", offscreenRule,
                                    {{"Always", OffscreenRule::Always},
                                     {"PoseOnly", OffscreenRule::PoseOnly},
                                     {"Skip", OffscreenRule::Skip}});
}

}  // namespace engine
