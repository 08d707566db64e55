/*
 * Passes master volume and pause to the engine's audio system, so they apply without any listener
 * in the scene.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"

namespace engine {

float AudioListener::GetVolume() {
    return AudioSystem::Get().masterVolume;
}

void AudioListener::SetVolume(float value) {
    // NaN and infinities leave the old volume, as clamp would not stop a NaN.
    if (std::isfinite(value)) AudioSystem::Get().masterVolume = std::clamp(value, 0.0f, 1.0f);
}

bool AudioListener::GetPause() {
    return AudioSystem::Get().paused;
}

void AudioListener::SetPause(bool value) {
    AudioSystem::Get().paused = value;
}

int AudioListener::ActiveCount() {
    return static_cast<int>(Engine::Instance().FindAll<AudioListener>().size());
}

}  // namespace engine
