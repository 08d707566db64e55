#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/ContentOperation.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class AssetTable;
class AudioClip;
class AudioSource;
class SceneObject;
class Transform;
}  // namespace engine

// The game's one door to its assets and its noise: the asset table, template copies, short-lived
// effects, sounds and music by sound row, the pool of sound objects, haptics and the user switches.
class ResHelper {
public:
    static constexpr int MaxPooledSounds = 100;
    static constexpr int ClickSoundId = 1008;

    // Loads the catalogue "AllAssets" through the remote-content loader; `complete` runs once it
    // is kept. A failed load stays in the returned handle and `complete` never runs.
    static engine::ContentHandle<engine::Asset> LoadAllAssets(std::function<void()> complete);
    // The table the game looks paths up in (tests and tools may hand one in directly).
    static void SetAllAssets(std::shared_ptr<const engine::AssetTable> table);
    static const std::map<std::string, engine::Asset>& allAssets();

    static engine::SceneObject* Instantiate(const std::string& path);
    static engine::SceneObject* Instantiate(const std::string& path, engine::Transform* parent);

    // Each copy is destroyed `destoryTime` seconds later.
    static engine::SceneObject* PlayEffect(const std::string& path, engine::Transform* parent,
                                           float destoryTime);
    static engine::SceneObject* PlayEffect(const std::string& path, engine::Transform* parent,
                                           const engine::Vector3& position, float destoryTime);
    static engine::SceneObject* PlayEffect(const std::string& path, const engine::Vector3& position,
                                           const engine::Quaternion& rotation, float destoryTime);
    static engine::SceneObject* PlayEffect(const std::string& path, const engine::Vector3& position,
                                           float destoryTime);

    static void Init();
    static void PlaySound(int id);
    static void PlaySound(const std::string& path, float volume, bool loop);
    static void PlayBGM(int id);
    static void PlayBGM(const std::string& path, float volume);
    static void StopBGM();
    static void StopAllSound();
    static std::shared_ptr<engine::AudioClip> GetSoundClip(int cfgId);
    static void SetMusicVolume(float volume);
    static void SetAllSoundVolume(float volume);
    static void DestroyAllSound();
    // A stopped sound object holding the row's clip; none without the row or the clip.
    static engine::SceneObject* CreateSound(int id);
    // The asset only when the remote-content loader already holds it.
    static engine::Asset GetLoadedAsset(const std::string& key);

    static bool MusicFlag();
    static void MusicFlag(bool value);
    static bool SoundFlag();
    static void SoundFlag(bool value);
    static bool VibrationFlag();
    static void VibrationFlag(bool value);

    // How interface buttons get their click sound (clip name; empty: silent). Start-up points it at
    // the window framework; until then the toolkit's setting is written directly.
    static void SetButtonAudioHandler(std::function<void(const std::string&)> handler);

    static void Haptic(int type);

    static engine::SceneObject* AddChild(engine::SceneObject* child, engine::SceneObject* parent,
                                         const engine::Vector3& localPos,
                                         const engine::Quaternion& localRotation,
                                         const engine::Vector3& localScale);
    static engine::SceneObject* AddChild(engine::SceneObject* child, engine::SceneObject* parent);
    static engine::SceneObject* FindObjectByName(const engine::SceneObject* parent, const std::string& name);
    static engine::SceneObject* FindObjectByNameInAllChildren(const engine::SceneObject* parent,
                                                              const std::string& name);
    static void ParticlesSimulationToCustom(engine::SceneObject* node, engine::Transform* spaceOwner);

    // State for tests: the holder, the music source and the idle pool.
    static engine::SceneObject* audioHolder();
    static engine::AudioSource* bgAudioSource();
    static int PoolCount();

private:
    // The entry under `path`; none, with an error line, when the table lacks it.
    static const engine::Asset* Lookup(const std::string& path);
    static engine::SceneObject* CopyTemplate(const std::string& path, engine::Transform* parent,
                                             const char* missingText);
    static engine::SceneObject* TakeSoundObject();
    static void ReturnSoundObject(engine::SceneObject* sound);
    static void StoreSwitch(const char* key, bool on);
};
