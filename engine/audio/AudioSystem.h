#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Engine.h"

namespace engine {

class AudioClip;
class AudioSource;

// The audio of one engine: its output (the recording null output unless one is set), the master
// volume and pause, and the playing sources, which it moves along their clips every frame.
class AudioSystem final : public EngineSystem {
public:
    static AudioSystem& Get();

    FramePhase Phase() const override { return FramePhase::Audio; }
    void Frame(float deltaTime) override;
    void Shutdown() override;

    AudioOutput& Output() { return *output; }
    void SetOutput(std::unique_ptr<AudioOutput> value);
    // The output when it is the recording one, else none.
    NullAudioOutput* Recorder();

    float masterVolume = 1.0f;
    bool paused = false;

    // A WAV file under the asset folder, read once per engine; none (logged) when it is missing,
    // broken or the path leaves the asset folder.
    std::shared_ptr<AudioClip> LoadClip(const std::string& assetPath);

private:
    friend class AudioSource;
    void Add(AudioSource* source);
    void Remove(AudioSource* source);

    std::unique_ptr<AudioOutput> output = std::make_unique<NullAudioOutput>();
    std::vector<Handle<AudioSource>> playing;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
};

}  // namespace engine
