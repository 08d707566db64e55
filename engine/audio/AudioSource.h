#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace engine {

class AudioClip;
struct AudioVoice;

// Plays one clip at a time. A playing source that does not loop stops by itself once its clip's
// length has passed in game time; a looping one starts over. A source only plays while it is
// enabled and its object active: disabling or destroying it stops it.
class AudioSource final : public Component {
public:
    const std::shared_ptr<AudioClip>& GetClip() const { return clip; }
    // A new clip stops the source.
    void SetClip(std::shared_ptr<AudioClip> value);
    float GetVolume() const { return volume; }
    void SetVolume(float value);  // kept within 0..1
    bool GetLoop() const { return loop; }
    void SetLoop(bool value) { loop = value; }
    bool GetMute() const { return mute; }
    void SetMute(bool value);
    // Starts the clip whenever the source becomes enabled; off by default, so pooled sources do
    // not replay their last clip when their object comes back.
    bool GetPlayOnWake() const { return playOnWake; }
    void SetPlayOnWake(bool value) { playOnWake = value; }

    // From the start of the clip; nothing (with a warning) without a clip or while disabled.
    void Play();
    void Stop();
    void Pause();
    void Resume();
    bool IsPlaying() const { return playing && !paused; }
    bool IsPaused() const { return playing && paused; }
    // Seconds into the clip.
    float GetTime() const { return time; }
    void SetTime(float seconds);

    // "clip": a WAV file path under the asset folder; "volume", "loop", "mute", "playOnWake".
    void ReadFields(const FieldReader& fields) override;

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    friend class AudioSystem;
    AudioVoice Voice() const;
    void Advance();  // a frame of the audio system
    void Halt(bool finished);
    void Sync();  // adds the game time passed since the last sync

    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnWake = false;
    bool playing = false;
    bool paused = false;
    float time = 0.0f;
    float syncedAt = 0.0f;  // game time of the last sync
};

}  // namespace engine
