/*
 * Keeps a source's position in its clip in game time and tells the audio system's output about
 * changes. Play lists the source with the system and sends Started; the system then calls Advance,
 * which adds the elapsed time through Sync and, at the clip's end, wraps or halts. Stopping,
 * changing the clip and deactivation also go through Halt, which unlists the source and sends
 * Stopped.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/scene/FieldReader.h"

namespace engine {
namespace {
// Float steps of frame time may land a hair short of the clip's end.
constexpr float kEndTolerance = 1e-4f;
}  // namespace

AudioVoice AudioSource::Voice() const {
    AudioVoice v;
    v.sourceId = GetInstanceId();
    v.objectName = GetSceneObject() ? GetSceneObject()->GetName() : std::string();
    v.clipName = clip ? clip->GetName() : std::string();
    v.clip = clip;
    // Muting goes out as volume 0 while the field keeps its value, so unmuting brings it back.
    v.volume = mute ? 0.0f : volume;
    v.loop = loop;
    return v;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> value) {
    if (value == clip) return;
    // Halting before the swap lets the Stopped voice still carry the old clip.
    if (playing) Halt(false);
    clip = std::move(value);
    time = 0;
}

void AudioSource::SetVolume(float value) {
    // std::clamp would let a NaN through, as comparisons with it are false.
    if (!std::isfinite(value)) {
        Log::Warning("AudioSource: ignoring a volume that is not a number");
        return;
    }
    value = std::clamp(value, 0.0f, 1.0f);
    if (value == volume) return;
    volume = value;
    if (playing) AudioSystem::Get().Output().VolumeChanged(Voice());
}

void AudioSource::SetMute(bool value) {
    if (value == mute) return;
    mute = value;
    if (playing) AudioSystem::Get().Output().VolumeChanged(Voice());
}

void AudioSource::Play() {
    if (!IsLive()) {
        Log::Warning("AudioSource on '" + (GetSceneObject() ? GetSceneObject()->GetName() : std::string()) +
                     "': cannot play while disabled or inactive");
        return;
    }
    if (!clip) {
        Log::Warning("AudioSource on '" + GetSceneObject()->GetName() + "': no clip to play");
        return;
    }
    AudioSystem& system = AudioSystem::Get();
    // A restart ends the old run first, so the output gets a stop before the second start.
    if (playing) system.Output().Stopped(Voice(), false);
    playing = true;
    paused = false;
    time = 0;
    syncedAt = Time::GetTime();
    system.Add(this);
    system.Output().Started(Voice());
}

void AudioSource::Stop() {
    if (playing) Halt(false);
    time = 0;
}

void AudioSource::Halt(bool finished) {
    playing = false;
    paused = false;
    time = 0;
    if (auto* system = Engine::Instance().FindSystem<AudioSystem>()) {
        system->Remove(this);
        system->Output().Stopped(Voice(), finished);
    }
}

void AudioSource::Pause() {
    if (!playing || paused) return;
    // The time up to now is counted before the flag is set, because Sync adds nothing while
    // paused.
    Sync();
    paused = true;
    AudioSystem::Get().Output().Paused(Voice());
}

void AudioSource::Resume() {
    if (!playing || !paused) return;
    paused = false;
    syncedAt = Time::GetTime();
    AudioSystem::Get().Output().Resumed(Voice());
}

void AudioSource::SetTime(float seconds) {
    if (!std::isfinite(seconds)) return;
    time = std::clamp(seconds, 0.0f, clip ? clip->Length() : 0.0f);
    // Without this, the time since the last sync would be added on top of the new position.
    syncedAt = Time::GetTime();
}

void AudioSource::Sync() {
    const float now = Time::GetTime();
    if (!paused && !AudioSystem::Get().paused) time += now - syncedAt;
    // The mark moves on even while paused, so paused time is dropped instead of being added later.
    syncedAt = now;
}

void AudioSource::Advance() {
    if (!playing) return;
    Sync();
    const float length = clip ? clip->Length() : 0.0f;
    // For a 2 s clip, 1.99995 already counts as the end, since adding 0.0001 passes 2.
    if (time + kEndTolerance < length) return;
    if (!loop) {
        Halt(true);
    } else {
        // Keeps the overshoot: 2.5 s into a 2 s clip becomes 0.5. The check avoids fmod by zero,
        // which gives NaN.
        time = length > 0 ? std::fmod(time, length) : 0.0f;
    }
}

void AudioSource::OnActivated() {
    if (playOnWake && clip) Play();
}

void AudioSource::OnDeactivated() {
    if (playing) Halt(false);
}

void AudioSource::ReadFields(const FieldReader& fields) {
    if (fields.Has("clip")) clip = AudioSystem::Get().LoadClip(fields.ReadString("clip"));
    SetVolume(fields.ReadFloat("volume", volume));
    loop = fields.ReadBool("loop", loop);
    mute = fields.ReadBool("mute", mute);
    playOnWake = fields.ReadBool("playOnWake", playOnWake);
}

}  // namespace engine
