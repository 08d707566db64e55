/*
 * Logs each call as an event with its own copy of the voice, and beside that log keeps a list of
 * the voices now playing, at most one per source id. Starts, stops and volume changes update both.
 * Pausing and resuming touch the log alone, so a paused voice stays in the list.
 */
#include "engine/audio/AudioOutput.h"

#include <algorithm>

namespace engine {

// The pointer goes into the vector, so it holds only until the next voice is added or erased.
AudioVoice* NullAudioOutput::Find(std::uint64_t sourceId) {
    auto it = std::find_if(playing.begin(), playing.end(),
                           [&](const AudioVoice& v) { return v.sourceId == sourceId; });
    return it == playing.end() ? nullptr : &*it;
}

void NullAudioOutput::Started(const AudioVoice& voice) {
    events.push_back({EventKind::Start, voice});
    if (AudioVoice* v = Find(voice.sourceId))
        *v = voice;
    else
        playing.push_back(voice);
}

void NullAudioOutput::Stopped(const AudioVoice& voice, bool finished) {
    events.push_back({finished ? EventKind::End : EventKind::Stop, voice});
    std::erase_if(playing, [&](const AudioVoice& v) { return v.sourceId == voice.sourceId; });
}

void NullAudioOutput::Paused(const AudioVoice& voice) {
    events.push_back({EventKind::Pause, voice});
}

void NullAudioOutput::Resumed(const AudioVoice& voice) {
    events.push_back({EventKind::Resume, voice});
}

void NullAudioOutput::VolumeChanged(const AudioVoice& voice) {
    events.push_back({EventKind::Volume, voice});
    if (AudioVoice* v = Find(voice.sourceId)) *v = voice;
}

int NullAudioOutput::StartCount(const std::string& clipName) const {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const Event& e) {
        return e.kind == EventKind::Start && e.voice.clipName == clipName;
    }));
}

void NullAudioOutput::Clear() {
    events.clear();
    playing.clear();
}

}  // namespace engine
