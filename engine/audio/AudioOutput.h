#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

// One playing sound as the output sees it.
struct AudioVoice {
    std::uint64_t sourceId = 0;  // the source's instance id
    std::string objectName;      // the source's scene object
    std::string clipName;
    std::shared_ptr<const AudioClip> clip;  // its samples, for an output that plays them
    float volume = 1;                       // the source's volume, 0 while it is muted
    bool loop = false;
};

// Where the sources' sound goes. Calls come on the main thread.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void Started(const AudioVoice& voice) = 0;
    // `finished`: the clip ran out rather than being stopped.
    virtual void Stopped(const AudioVoice& voice, bool finished) = 0;
    virtual void Paused(const AudioVoice& voice) = 0;
    virtual void Resumed(const AudioVoice& voice) = 0;
    virtual void VolumeChanged(const AudioVoice& voice) = 0;
};

// The headless output: plays nothing and remembers everything it was told.
class NullAudioOutput final : public AudioOutput {
public:
    enum class EventKind { Start, Stop, End, Pause, Resume, Volume };
    struct Event {
        EventKind kind;
        AudioVoice voice;
    };

    void Started(const AudioVoice& voice) override;
    void Stopped(const AudioVoice& voice, bool finished) override;
    void Paused(const AudioVoice& voice) override;
    void Resumed(const AudioVoice& voice) override;
    void VolumeChanged(const AudioVoice& voice) override;

    const std::vector<Event>& Events() const { return events; }
    // The voices started and not stopped, paused ones included, with their latest volume.
    const std::vector<AudioVoice>& Playing() const { return playing; }
    // How many times a clip of that name was started.
    int StartCount(const std::string& clipName) const;
    void Clear();

private:
    AudioVoice* Find(std::uint64_t sourceId);
    std::vector<Event> events;
    std::vector<AudioVoice> playing;
};

}  // namespace engine
