#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimSystem.h"
#include "engine/core/Component.h"

namespace engine {

enum class ClipEnd { Once, Loop, PingPong, HoldLast };

// One clip of a legacy animation and where it is.
struct AnimationState {
    std::string name;
    float length = 1;  // seconds
    ClipEnd wrapMode = ClipEnd::Once;
    float speed = 1;
    float time = 0;
    bool playing = false;
    float NormalizedTime() const { return length > 0 ? time / length : 0; }
};

// Plays named clips one at a time, in game time. A clip that plays once stops by itself at its
// end; looping, ping-pong and clamped clips go on until stopped.
class Animation final : public Component, private AnimSystem::Animated {
public:
    void AddClip(const std::string& name, float length, ClipEnd wrapMode = ClipEnd::Once);
    int GetClipCount() const { return static_cast<int>(states.size()); }
    // The clip Play() and autoPlay play.
    const std::string& GetDefaultClip() const { return defaultClip; }
    void SetDefaultClip(std::string name) { defaultClip = std::move(name); }
    bool GetAutoPlay() const { return autoPlay; }
    void SetAutoPlay(bool value) { autoPlay = value; }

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

    // "clips": [{"name", "length", "wrapMode"}], "clip" (the default), "autoPlay".
    void ReadFields(const FieldReader& fields) override;

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    void AdvanceFrame(float deltaTime) override;

    std::vector<AnimationState> states;
    std::string defaultClip;
    bool autoPlay = true;
};

}  // namespace engine
