/*
 * Keeps a list of named clip states and moves the playing one along by game time. Activation
 * enters the component in AnimSystem, which then calls AdvanceFrame; deactivation takes it out and
 * rewinds the clips, so an object switched on again starts over. The end rule of each clip decides
 * whether its time stops, runs on or is held.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/FieldReader.h"

namespace engine {

void Animation::OnActivated() {
    AnimSystem::Get().Add(this, this);
    if (autoPlay && !defaultClip.empty()) Play();
}

void Animation::OnDeactivated() {
    AnimSystem::Forget(this);
    Stop();
}

void Animation::AddClip(const std::string& name, float length, ClipEnd wrapMode) {
    // Written as a negation so that NaN is caught along with zero and negative lengths.
    if (!(length > 0)) {
        Log::Warning("Animation: clip '" + name + "' needs a length above 0; using 1");
        length = 1;
    }
    // A known name is updated in place: its time and playing flag stay as they are.
    if (AnimationState* s = GetState(name)) {
        s->length = length;
        s->wrapMode = wrapMode;
        return;
    }
    // May move the whole list, so pointers from GetState do not outlast an added clip.
    states.push_back({name, length, wrapMode});
    if (defaultClip.empty()) defaultClip = name;
}

AnimationState* Animation::GetState(const std::string& name) {
    for (AnimationState& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

bool Animation::Play() {
    if (defaultClip.empty()) {
        Log::Warning("Animation on '" + GetSceneObject()->GetName() + "': no default clip to play");
        return false;
    }
    return Play(defaultClip);
}

bool Animation::Play(const std::string& name) {
    AnimationState* target = GetState(name);
    if (!target) {
        Log::Warning("Animation on '" + GetSceneObject()->GetName() + "': no clip '" + name + "'");
        return false;
    }
    // The target is rewound too, so playing a running clip restarts it.
    for (AnimationState& s : states) {
        s.playing = false;
        s.time = 0;
    }
    target->playing = true;
    return true;
}

bool Animation::CrossFade(const std::string& name, float) {
    return Play(name);
}

void Animation::Stop() {
    for (AnimationState& s : states) {
        s.playing = false;
        s.time = 0;
    }
}

void Animation::Stop(const std::string& name) {
    if (AnimationState* s = GetState(name)) {
        s->playing = false;
        s->time = 0;
    }
}

bool Animation::IsPlaying() const {
    return std::any_of(states.begin(), states.end(), [](const AnimationState& s) { return s.playing; });
}

bool Animation::IsPlaying(const std::string& name) const {
    return std::any_of(states.begin(), states.end(),
                       [&](const AnimationState& s) { return s.playing && s.name == name; });
}

void Animation::AdvanceFrame(float deltaTime) {
    for (AnimationState& s : states) {
        if (!s.playing) continue;
        s.time += deltaTime * s.speed;
        switch (s.wrapMode) {
            case ClipEnd::Once:
                // The small margin ends a clip whose summed frame times fall just short of its
                // length. A negative speed ends it as soon as the time drops below 0.
                if (s.time + 1e-5f >= s.length || s.time < 0) {
                    s.playing = false;
                    s.time = 0;
                }
                break;
            // Wrapping by twice the length keeps the direction of a ping-pong: with length 2, a
            // time of 200001 becomes 1, the same point of the 4-second there-and-back cycle.
            case ClipEnd::Loop:
            case ClipEnd::PingPong:
                // The time runs on; keep it small enough to stay precise.
                if (s.time > s.length * 1e5f) s.time = std::fmod(s.time, 2 * s.length);
                break;
            case ClipEnd::HoldLast:
                // The clip stays playing at its last moment, so IsPlaying remains true until it is
                // stopped.
                s.time = std::clamp(s.time, 0.0f, s.length);
                break;
        }
    }
}

void Animation::ReadFields(const FieldReader& fields) {
    for (const FieldReader& c : fields.Objects("clips"))
        AddClip(c.ReadString("name"), c.ReadFloat("length", 1),
                c.ReadEnum("wrapMode", ClipEnd::Once,
                           {{"Once", ClipEnd::Once},
                            {"Loop", ClipEnd::Loop},
                            {"PingPong", ClipEnd::PingPong},
                            {"HoldLast", ClipEnd::HoldLast}}));
    // Read after the clips, so that without this field the first clip added remains the default.
    defaultClip = fields.ReadString("clip", defaultClip);
    autoPlay = fields.ReadBool("autoPlay", autoPlay);
}

}  // namespace engine
