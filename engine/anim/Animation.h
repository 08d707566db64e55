#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimSystem.h"
#include "engine/core/Component.h"

namespace engine {

enum class WrapMode { Once, Loop, PingPong, ClampForever };

// One clip of a legacy animation and where it is.
struct AnimationState {
    std::string name;
    float length = 1;  // seconds
    WrapMode wrapMode = WrapMode::Once;
    float speed = 1;
    float time = 0;
    bool playing = false;
    float NormalizedTime() const { return length > 0 ? time / length : 0; }
};

// Plays named clips one at a time, in game time. A clip that plays once stops by itself at its
// end; looping, ping-pong and clamped clips go on until stopped.
class Animation final : public Component, private AnimSystem::Animated {
public:
    void AddClip(const std::string& name, float length, WrapMode wrapMode = WrapMode::Once);
    int GetClipCount() const { return static_cast<int>(states.size()); }
    // The clip Play() and playAutomatically play.
    const std::string& GetDefaultClip() const { return defaultClip; }
    void SetDefaultClip(std::string name) { defaultClip = std::move(name); }
    bool GetPlayAutomatically() const { return playAutomatically; }
    void SetPlayAutomatically(bool value) { playAutomatically = value; }

    // Plays the clip from its start and stops the others; false (logged) for an unknown clip.
    bool Play();
    bool Play(const std::string& name);
    // The same; headless there is no blend to wait for.
    bool CrossFade(const std::string& name, float fadeLength = 0.3f);
    // Stops every clip and rewinds it.
    void Stop();
    void Stop(const std::string& name);
    bool IsPlaying() const;
    bool IsPlaying(const std::string& name) const;
    // None for an unknown clip.
    AnimationState* GetState(const std::string& name);
    const std::vector<AnimationState>& States() const { return states; }

    // "clips": [{"name", "length", "wrapMode"}], "clip" (the default), "playAutomatically".
    void ReadFields(const FieldReader& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void AdvanceFrame(float deltaTime) override;

    std::vector<AnimationState> states;
    std::string defaultClip;
    bool playAutomatically = true;
};

}  // namespace engine
