#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine {

class AudioClip;

// Mixes the started voices' clip samples into interleaved float frames at one rate and channel
// count: each voice at its volume, resampled from its clip's rate, looping or ending where its
// clip does. Not thread-safe; a device output guards it.
class AudioMixer {
public:
    AudioMixer(int frequency, int channels);

    int Frequency() const { return frequency; }
    int Channels() const { return channels; }

    // A voice of a source that already plays starts over.
    void Start(const AudioVoice& voice);
    void Stop(std::uint64_t sourceId);
    void SetPaused(std::uint64_t sourceId, bool paused);
    void SetVolume(std::uint64_t sourceId, float volume);
    // Voices playing or paused; those whose clip ran out are gone.
    int VoiceCount() const { return static_cast<int>(voices.size()); }

    // Fills `out` (whole frames of Channels() samples) with the next stretch of sound, kept in [-1, 1].
    void Mix(std::span<float> out);

private:
    struct Voice {
        std::uint64_t sourceId;
        std::shared_ptr<const AudioClip> clip;
        float volume;
        bool loop;
        bool paused = false;
        double position = 0;  // in the clip's frames
    };
    // Adds one voice into `out`; false once its clip has run out.
    bool MixVoice(Voice& voice, std::span<float> out) const;
    Voice* Find(std::uint64_t sourceId);

    int frequency, channels;
    std::vector<Voice> voices;
};

}  // namespace engine
