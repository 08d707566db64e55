/*
 * Opens SDL's default sound device and feeds it from an AudioMixer. The voice calls change the
 * mixer on the caller's thread while SDL's audio thread pulls samples through Fill, and one mutex
 * keeps the two apart. Open must succeed before a voice call is made, because the mixer exists
 * only from then on.
 */
#include "engine/audio/DeviceAudioOutput.h"

#include <SDL.h>

#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Plays through a device SDL opened. The device's callback runs on its own thread, so every
// change to the mixer holds the lock.
class DeviceAudioOutput final : public AudioOutput {
public:
    ~DeviceAudioOutput() override {
        // Closing the device ends the callbacks before the lock and mixer they use are destroyed.
        if (device != 0) SDL_CloseAudioDevice(device);
        if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // Opens the default device (it starts paused), mixes at the rate and channel count it took,
    // and starts it; false when there is none.
    bool Open(bool initialisedAudio) {
        // Noted before the open can fail, so the destructor knows what to shut down in either
        // case.
        ownsSubsystem = initialisedAudio;
        SDL_AudioSpec want{};
        want.freq = 44100;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = &DeviceAudioOutput::Fill;
        want.userdata = this;
        SDL_AudioSpec have{};
        // Only the rate and channel count may differ from the request. The format may not, so SDL
        // converts where needed and Fill can treat the buffer as floats.
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                     SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
        if (device == 0) return false;
        // The mixer has to exist before the device is unpaused, since Fill uses it without a
        // check.
        mixer.emplace(have.freq, have.channels);
        SDL_PauseAudioDevice(device, 0);
        return true;
    }

    void Started(const AudioVoice& voice) override {
        const std::lock_guard guard(lock);
        mixer->Start(voice);
    }
    void Stopped(const AudioVoice& voice, bool) override {
        const std::lock_guard guard(lock);
        mixer->Stop(voice.sourceId);
    }
    void Paused(const AudioVoice& voice) override {
        const std::lock_guard guard(lock);
        mixer->SetPaused(voice.sourceId, true);
    }
    void Resumed(const AudioVoice& voice) override {
        const std::lock_guard guard(lock);
        mixer->SetPaused(voice.sourceId, false);
    }
    void VolumeChanged(const AudioVoice& voice) override {
        const std::lock_guard guard(lock);
        mixer->SetVolume(voice.sourceId, voice.volume);
    }

private:
    static void Fill(void* self, Uint8* stream, int length) {
        auto* out = static_cast<DeviceAudioOutput*>(self);
        // The length is in bytes: 1024 stereo frames are 8192 bytes, which makes 2048 floats.
        const std::span<float> samples(reinterpret_cast<float*>(stream),
                                       static_cast<std::size_t>(length) / sizeof(float));
        const std::lock_guard guard(out->lock);
        out->mixer->Mix(samples);
    }

    SDL_AudioDeviceID device = 0;
    bool ownsSubsystem = false;
    std::mutex lock;
    std::optional<AudioMixer> mixer;
};

}  // namespace

std::unique_ptr<AudioOutput> OpenDeviceAudioOutput() {
    // Audio that was already initialised is not this output's to shut down, so only a start made
    // here is passed on to Open.
    const bool initialise = SDL_WasInit(SDL_INIT_AUDIO) == 0;
    if (initialise && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio: no sound device (") + SDL_GetError() + "); the game stays silent");
        return nullptr;
    }
    auto output = std::make_unique<DeviceAudioOutput>();
    if (!output->Open(initialise)) {
        Log::Warning(std::string("Audio: the sound device does not open (") + SDL_GetError() +
                     "); the game stays silent");
        return nullptr;  // the output's destructor gives the audio subsystem back
    }
    return output;
}

}  // namespace engine
