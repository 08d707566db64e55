/*
 * Holds the playing sources as handles and advances them once a frame, and hands out clips from a
 * cache keyed by asset path. Sources add themselves when they play and remove themselves when they
 * halt, so the list can change while Frame runs.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <filesystem>

#include "engine/assets/ContentFiles.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace engine {

AudioSystem& AudioSystem::Get() {
    return Engine::Instance().GetOrAddSystem<AudioSystem>();
}

void AudioSystem::SetOutput(std::unique_ptr<AudioOutput> value) {
    // A null value brings back a recording output, so Output has something to dereference.
    output = value ? std::move(value) : std::make_unique<NullAudioOutput>();
}

NullAudioOutput* AudioSystem::Recorder() {
    return dynamic_cast<NullAudioOutput*>(output.get());
}

void AudioSystem::Add(AudioSource* source) {
    if (std::find(playing.begin(), playing.end(), source) == playing.end()) playing.emplace_back(source);
}

void AudioSystem::Remove(AudioSource* source) {
    // Handles whose source no longer exists are swept out on the same pass.
    std::erase_if(playing, [source](const Handle<AudioSource>& h) { return !h || h.Get() == source; });
}

void AudioSystem::Frame(float) {
    // A source that ends is taken out of the list while we walk a copy.
    const std::vector<Handle<AudioSource>> now = playing;
    for (const auto& h : now)
        if (AudioSource* s = h.Get()) s->Advance();
}

void AudioSystem::Shutdown() {
    playing.clear();
    clips.clear();
}

std::shared_ptr<AudioClip> AudioSystem::LoadClip(const std::string& assetPath) {
    if (auto it = clips.find(assetPath); it != clips.end()) return it->second;
    const auto file = ContentFiles::Resolve(assetPath, "AudioClip");
    if (!file) return nullptr;
    auto clip = AudioClip::FromWavFile(*file, file->stem().string());
    // A failed load is not cached, so the next request tries the file again.
    if (clip) clips.emplace(assetPath, clip);
    return clip;
}

}  // namespace engine
