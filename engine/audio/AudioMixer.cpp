/*
 * Mixes playing clips into an interleaved float buffer, resampling each to the output rate. Start,
 * Stop, SetPaused and SetVolume address a voice by its source id, and Mix adds up the voices and
 * drops those that have ended. Each voice carries its own fractional position from one buffer to
 * the next.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

AudioMixer::AudioMixer(int freq, int ch) : frequency(std::max(freq, 1)), channels(std::max(ch, 1)) {}

// The pointer is meant for immediate use, before voices are added or removed.
AudioMixer::Voice* AudioMixer::Find(std::uint64_t sourceId) {
    auto it =
        std::find_if(voices.begin(), voices.end(), [&](const Voice& v) { return v.sourceId == sourceId; });
    return it == voices.end() ? nullptr : &*it;
}

void AudioMixer::Start(const AudioVoice& voice) {
    // Stopping first keeps one voice per source. It also means that starting a clip without
    // samples silences what the source played before.
    Stop(voice.sourceId);
    // A clip without samples has nothing to mix.
    if (!voice.clip || voice.clip->SampleData().empty() || voice.clip->Channels() <= 0 ||
        voice.clip->Frequency() <= 0)
        return;
    voices.push_back({voice.sourceId, voice.clip, std::clamp(voice.volume, 0.0f, 1.0f), voice.loop});
}

void AudioMixer::Stop(std::uint64_t sourceId) {
    std::erase_if(voices, [&](const Voice& v) { return v.sourceId == sourceId; });
}

void AudioMixer::SetPaused(std::uint64_t sourceId, bool paused) {
    if (Voice* v = Find(sourceId)) v->paused = paused;
}

void AudioMixer::SetVolume(std::uint64_t sourceId, float volume) {
    if (Voice* v = Find(sourceId)) v->volume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioMixer::Mix(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    // A paused voice is neither mixed nor removed, so it keeps its position. A voice that ends in
    // this buffer has already added its last frames when it is dropped.
    std::erase_if(voices, [&](Voice& v) { return !v.paused && !MixVoice(v, out); });
    // Limited after summing, because voices at 0.8 and 0.7 add up to 1.5.
    for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
}

bool AudioMixer::MixVoice(Voice& voice, std::span<float> out) const {
    const AudioClip& clip = *voice.clip;
    const std::vector<float>& data = clip.SampleData();
    const std::size_t clipChannels = static_cast<std::size_t>(clip.Channels());
    const std::size_t frames = data.size() / clipChannels;
    if (frames == 0) return false;
    // Clip frames per output frame: a 22050 Hz clip on a 44100 Hz output advances by 0.5.
    const double step = static_cast<double>(clip.Frequency()) / frequency;
    const std::size_t outChannels = static_cast<std::size_t>(channels);
    const std::size_t outFrames = out.size() / outChannels;
    // The clip's left and right at a frame (a mono clip plays on both sides).
    const auto at = [&](std::size_t frame, std::size_t side) {
        return data[frame * clipChannels + std::min(side, clipChannels - 1)];
    };
    for (std::size_t f = 0; f < outFrames; ++f) {
        if (voice.position >= static_cast<double>(frames)) {
            if (!voice.loop) return false;
            // The remainder keeps the fraction, so a loop of 100 frames at 100.5 continues at 0.5
            // without a timing jump.
            voice.position = std::fmod(voice.position, static_cast<double>(frames));
        }
        // Linear between the two nearest frames; past the last one a loop reads its first.
        const std::size_t i = static_cast<std::size_t>(voice.position);
        // At position 2.25, i is 2 and t is 0.25, a quarter of the way from frame 2 to frame 3.
        const float t = static_cast<float>(voice.position - static_cast<double>(i));
        const std::size_t next = i + 1 < frames ? i + 1 : (voice.loop ? 0 : i);
        const float left = at(i, 0) + (at(next, 0) - at(i, 0)) * t;
        const float right = at(i, 1) + (at(next, 1) - at(i, 1)) * t;
        float* frame = out.data() + f * outChannels;
        // Mono output averages both sides; with more than two channels, only the first two receive
        // sound.
        if (outChannels == 1) {
            frame[0] += (left + right) * 0.5f * voice.volume;
        } else {
            frame[0] += left * voice.volume;
            frame[1] += right * voice.volume;
        }
        voice.position += step;
    }
    // A clip that ends exactly with the buffer is dropped now, while a loop past its end wraps on
    // the next call.
    return voice.loop || voice.position < static_cast<double>(frames);
}

}  // namespace engine
