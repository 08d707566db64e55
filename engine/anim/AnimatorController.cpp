/*
 * Turns JSON descriptions of animation state machines into shared controllers that callers cannot
 * modify, and looks up their clips and parameters by name. Load finds and parses a file, then
 * hands it to FromFields, which reads clips, parameters and layers in that order and runs Check
 * over the result. Check comes last because states refer to clips, and transitions refer to states
 * and parameters. Loaded controllers are shared through the path-keyed map in AnimSystem; a
 * controller built by calling FromFields directly is not put there.
 */
#include "engine/anim/AnimatorController.h"

#include <set>

#include "engine/anim/AnimSystem.h"
#include "engine/assets/ContentFiles.h"
#include "engine/core/Log.h"
#include "engine/scene/FieldReader.h"

namespace engine {
namespace {

AnimatorStateDescription ReadState(const FieldReader& f) {
    AnimatorStateDescription s;
    s.name = f.ReadString("name");
    s.clip = f.ReadString("clip");
    s.length = f.ReadFloat("length", 0);
    s.speed = f.ReadFloat("speed", 1);
    s.speedParameter = f.ReadString("speedParameter");
    // Left unset when the field is absent, so the clip's own loop setting applies; a default of
    // false here would override it.
    if (f.Has("loop")) s.loop = f.ReadBool("loop");
    return s;
}

AnimatorTransition ReadTransition(const FieldReader& f) {
    AnimatorTransition t;
    t.from = f.ReadString("from");
    // Both spellings become the empty source that means any state, so a state really named "Any"
    // or "AnyState" cannot be the source of a transition by name.
    if (t.from == "Any" || t.from == "AnyState") t.from.clear();
    t.to = f.ReadString("to");
    t.duration = f.ReadFloat("duration", t.duration);
    t.fixedDuration = f.ReadBool("fixedDuration", false);
    // Unset and 0 differ: without the field there is no exit time to wait for.
    if (f.Has("exitTime")) t.exitTime = f.ReadFloat("exitTime");
    t.offset = f.ReadFloat("offset", 0);
    t.canReenter = f.ReadBool("canReenter", false);
    for (const FieldReader& c : f.Objects("conditions")) {
        AnimatorCondition cond;
        cond.parameter = c.ReadString("parameter");
        // Set is the default, so a condition that gives only a parameter tests that it is on.
        cond.mode = c.ReadEnum("mode", ConditionTest::Set,
                               {{"If", ConditionTest::Set},
                                {"Clear", ConditionTest::Clear},
                                {"Greater", ConditionTest::Above},
                                {"Less", ConditionTest::Below},
                                {"Equals", ConditionTest::Equal},
                                {"Unequal", ConditionTest::Unequal}});
        cond.threshold = c.ReadFloat("threshold", 0);
        t.conditions.push_back(std::move(cond));
    }
    return t;
}

// Also called with the controller's own fields when it has no "layers"; the controller's "name",
// if given, then becomes the layer's name ahead of the fallback.
AnimatorLayerDescription ReadLayer(const FieldReader& f, const std::string& fallbackName) {
    AnimatorLayerDescription layer;
    layer.name = f.ReadString("name", fallbackName);
    layer.defaultState = f.ReadString("defaultState");
    layer.ikPass = f.ReadBool("ikPass", true);
    for (const FieldReader& s : f.Objects("states")) layer.states.push_back(ReadState(s));
    for (const FieldReader& t : f.Objects("transitions")) layer.transitions.push_back(ReadTransition(t));
    return layer;
}

// Drops what cannot work, with a log line for each.
void Check(AnimatorController& c, const std::string& where) {
    // Written as a negated test so that NaN is caught along with 0 and negatives. The clip is kept
    // with length 1, so states that name it still find it.
    for (auto& clip : c.clips)
        if (!(clip.length > 0)) {
            Log::Warning(where + ": clip '" + clip.name + "' needs a length above 0; using 1");
            clip.length = 1;
        }
    for (auto& layer : c.layers) {
        // Filled afresh for each layer with the states that survive, so a transition cannot lead
        // into another layer.
        std::set<std::string> names;
        std::erase_if(layer.states, [&](const AnimatorStateDescription& s) {
            // The insert doubles as the duplicate test: of idle, run, idle the first two stay and
            // the third goes.
            if (s.name.empty() || !names.insert(s.name).second) {
                Log::Warning(where + ": layer '" + layer.name +
                             "' has a state without a name or twice named '" + s.name + "'; dropping it");
                return true;
            }
            // A missing clip only logs; the state stays, and so do the transitions that use it.
            if (!s.clip.empty() && !c.FindClip(s.clip))
                Log::Warning(where + ": state '" + s.name + "' names the missing clip '" + s.clip + "'");
            return false;
        });
        // Tested against the surviving names. Clearing it selects the first state, as an absent
        // field does.
        if (!layer.defaultState.empty() && !names.count(layer.defaultState)) {
            Log::Warning(where + ": layer '" + layer.name + "' has no default state '" + layer.defaultState +
                         "'; using its first state");
            layer.defaultState.clear();
        }
        // Must follow the pass over the states, which completes the set of names. An empty source
        // passes as any state, while an empty destination is never in the set and drops the
        // transition.
        std::erase_if(layer.transitions, [&](const AnimatorTransition& t) {
            if ((!t.from.empty() && !names.count(t.from)) || !names.count(t.to)) {
                Log::Warning(where + ": dropping a transition from '" + t.from + "' to '" + t.to +
                             "' (a state is missing)");
                return true;
            }
            // One unknown parameter drops the whole transition, since ignoring just that condition
            // would let it fire too easily. A transition with no conditions passes.
            for (const auto& cond : t.conditions)
                if (!c.FindParameter(cond.parameter)) {
                    Log::Warning(where + ": dropping a transition to '" + t.to +
                                 "' on the missing parameter '" + cond.parameter + "'");
                    return true;
                }
            return false;
        });
    }
}

}  // namespace

// Clip names are not checked for duplicates, so the first match wins. The pointer leads into the
// controller's own vector and is good only while the controller lives and its clips are not
// changed.
const AnimationClipInfo* AnimatorController::FindClip(const std::string& clipName) const {
    for (const auto& c : clips)
        if (c.name == clipName) return &c;
    return nullptr;
}

const AnimatorParameter* AnimatorController::FindParameter(const std::string& parameterName) const {
    for (const auto& p : parameters)
        if (p.name == parameterName) return &p;
    return nullptr;
}

std::shared_ptr<const AnimatorController> AnimatorController::FromFields(const FieldReader& f,
                                                                         std::string name) {
    auto c = std::make_shared<AnimatorController>();
    c->name = std::move(name);
    for (const FieldReader& clip : f.Objects("clips"))
        c->clips.push_back(
            {clip.ReadString("name"), clip.ReadFloat("length", 1), clip.ReadBool("loop", false)});
    for (const FieldReader& p : f.Objects("parameters")) {
        AnimatorParameter param;
        param.name = p.ReadString("name");
        param.type = p.ReadEnum("type", AnimatorParameterType::Float,
                                {{"Float", AnimatorParameterType::Float},
                                 {"Int", AnimatorParameterType::Int},
                                 {"Bool", AnimatorParameterType::Bool},
                                 {"Trigger", AnimatorParameterType::Trigger}});
        // Only the default that fits the type is read; the others stay at zero. Triggers share the
        // bool, so one can start out raised.
        switch (param.type) {
            case AnimatorParameterType::Float:
                param.initialFloat = p.ReadFloat("default", 0);
                break;
            case AnimatorParameterType::Int:
                param.initialInt = p.ReadInt("default", 0);
                break;
            default:
                param.initialBool = p.ReadBool("default", false);
                break;
        }
        // Tested before the parameter is added, so it cannot match itself; the first of two with
        // one name is kept.
        if (param.name.empty() || c->FindParameter(param.name)) {
            Log::Warning(f.Where() + ": a parameter without a name or named twice ('" + param.name +
                         "'); dropping it");
            continue;
        }
        c->parameters.push_back(std::move(param));
    }
    // "layers" wins when both forms are present. Unnamed layers are called "Layer 0", "Layer 1"
    // and so on by position, and with neither form the controller has no layers.
    if (f.Has("layers")) {
        int i = 0;
        for (const FieldReader& layer : f.Objects("layers"))
            c->layers.push_back(ReadLayer(layer, "Layer " + std::to_string(i++)));
    } else if (f.Has("states")) {
        c->layers.push_back(ReadLayer(f, "Base Layer"));
    }
    Check(*c, f.Where());
    return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path) {
    AnimSystem& system = AnimSystem::Get();
    // The key is the path as given, so two spellings of one path make two controllers.
    if (auto it = system.controllers.find(path); it != system.controllers.end()) return it->second;
    const std::string where = "animator '" + path + "'";
    const auto file = ContentFiles::Resolve("animators/" + path + ".json", where);
    if (!file) return nullptr;
    const auto doc = ContentFiles::ReadJson(*file, where);
    if (!doc) return nullptr;
    auto controller = FromFields(FieldReader(*doc, where), path);
    // Reached only on success: a path that failed to resolve or parse is tried again, and can log
    // again, on the next call.
    system.controllers.emplace(path, controller);
    return controller;
}

}  // namespace engine
