/*
 * Finds assets by path in one shared table and builds template copies, timed effects, pooled
 * sounds, background music and saved switches on top of it. The table must be set before anything
 * is looked up, and Init must have made the audio holder before sounds can play. A sound request
 * goes from its config row, perhaps through a delay, to a clip and then to a source taken from the
 * pool, which a timer returns later. Timers are bound to the holder or to the sound object, so
 * cancelling on that object drops them. The shared state lives in one struct that a process-state
 * reset puts back to its defaults.
 */
#include "foundation/assets/ResHelper.h"

#include <cassert>
#include <chrono>

#include <fmt/format.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/assets/AssetTable.h"
#include "engine/assets/RemoteContent.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneObject.h"
#include "engine/haptics/Haptics.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiSettings.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/timing/TweenTimers.h"

namespace {

// Delays up to and including this value start the sound at once, without a timer.
constexpr float kMinDelay = 0.01f;

// The handles can turn empty when their objects are destroyed, so users test them before each use.
struct ResState {
    std::shared_ptr<const engine::AssetTable> table;
    engine::Handle<engine::SceneObject> audioHolder;
    engine::Handle<engine::Transform> audioParentTransform;
    engine::Handle<engine::AudioSource> bgAudioSource;
    // Last in, first out.
    std::vector<engine::Handle<engine::SceneObject>> audioGObjPool;
    // When set, it receives the button clip's name in place of UiSettings.
    std::function<void(const std::string&)> buttonAudio;
};

// Built on first use, so it does not depend on the order in which static objects are initialised.
ResState& State() {
    static ResState state;
    return state;
}

// The constant exists only so that its initialiser registers the reset at start-up. A reset drops
// the table, the pool and the button handler along with the audio handles.
[[maybe_unused]] const bool resetRegistered = engine::ProcessState::OnReset([] { State() = ResState(); });

// Gives allAssets something with a lasting address to refer to while no table is set.
const std::map<std::string, engine::Asset>& EmptyAssets() {
    static const std::map<std::string, engine::Asset> empty;
    return empty;
}

const SoundItem* SoundRow(int id) {
    return ConfigsManager::Instance().SoundSet.GetItem(id);
}

// Switches are stored inverted, 0 for on and 1 for off, so a key that was never written reads as
// on.
bool ReadSwitch(const char* key) {
    return engine::Prefs::GetInt(key, 0) == 0;
}

void SetButtonAudio(const std::string& clipName) {
    if (State().buttonAudio)
        State().buttonAudio(clipName);
    else
        engine::ui::UiSettings::buttonSound = clipName;
}

}  // namespace

// Returns the handle straight away. The callback runs only on success; a failed load or an asset
// of another kind is logged and the callback is not called.
engine::ContentHandle<engine::Asset> ResHelper::LoadAllAssets(std::function<void()> complete) {
    const auto started = std::chrono::steady_clock::now();
    auto handle = engine::RemoteContent::LoadAssetAsync("AllAssets");
    handle->Completed([started, complete = std::move(complete)](engine::ContentOperation<engine::Asset>& op) {
        if (!op.Succeeded()) {
            engine::Log::Error("LoadAllAssets failed: " + op.Error());
            return;
        }
        auto table = op.Result().As<engine::AssetTable>();
        if (!table) {
            engine::Log::Error("LoadAllAssets: \"AllAssets\" is no asset table");
            return;
        }
        // Comes before the callback, so the callback can already look up paths.
        SetAllAssets(table);
        const float seconds =
            std::chrono::duration<float>(std::chrono::steady_clock::now() - started).count();
        engine::Log::Info(
            fmt::format("<color=red> LoadAllAssets Finished Duration {0} AssetsNumber {1}</color>", seconds,
                        table->Size()));
        if (complete) complete();
    });
    return handle;
}

void ResHelper::SetAllAssets(std::shared_ptr<const engine::AssetTable> table) {
    State().table = std::move(table);
}

const std::map<std::string, engine::Asset>& ResHelper::allAssets() {
    return State().table ? State().table->Assets() : EmptyAssets();
}

// Null means the path is unknown or no table is set yet. Both are logged here, so callers can
// return without a message of their own.
const engine::Asset* ResHelper::Lookup(const std::string& path) {
    const engine::Asset* asset = State().table ? State().table->Find(path) : nullptr;
    if (!asset) engine::Log::Error("asset path not in the asset table: " + path);
    return asset;
}

// Yields null both for an unknown path and for an asset that is not a template. Lookup reports the
// first; the second is logged here with the caller's text in front of the path.
engine::SceneObject* ResHelper::CopyTemplate(const std::string& path, engine::Transform* parent,
                                             const char* missingText) {
    const engine::Asset* asset = Lookup(path);
    if (!asset) return nullptr;
    auto tpl = asset->As<engine::TemplateAsset>();
    if (!tpl) {
        engine::Log::Error(missingText + path);
        return nullptr;
    }
    return tpl->Copy(parent);
}

engine::SceneObject* ResHelper::Instantiate(const std::string& path) {
    return Instantiate(path, nullptr);
}

engine::SceneObject* ResHelper::Instantiate(const std::string& path, engine::Transform* parent) {
    return CopyTemplate(path, parent, "不能找到资源:");
}

engine::SceneObject* ResHelper::PlayEffect(const std::string& path, engine::Transform* parent,
                                           float destoryTime) {
    engine::SceneObject* copy = CopyTemplate(path, parent, "不能找到资源:");
    if (!copy) return nullptr;
    // Puts the copy exactly at the parent's position and rotation, whatever pose the template had.
    // Without a parent the copy keeps the pose it was made with.
    if (parent) copy->GetTransform()->SetPose(parent->GetPosition(), parent->GetRotation());
    engine::Object::Destroy(copy, destoryTime);
    return copy;
}

engine::SceneObject* ResHelper::PlayEffect(const std::string& path, engine::Transform* parent,
                                           const engine::Vector3& position, float destoryTime) {
    // This form trusts the entry to be a template; a wrong kind still yields none rather than a crash.
    engine::SceneObject* copy = CopyTemplate(path, parent, "不能找到资源:");
    if (!copy) return nullptr;
    // Applied after parenting and through SetPosition, not SetLocalPosition, so the position is
    // meant in world space even with a parent.
    copy->GetTransform()->SetPosition(position);
    engine::Object::Destroy(copy, destoryTime);
    return copy;
}

engine::SceneObject* ResHelper::PlayEffect(const std::string& path, const engine::Vector3& position,
                                           const engine::Quaternion& rotation, float destoryTime) {
    engine::SceneObject* copy = CopyTemplate(path, nullptr, "不能找到资源:");
    if (!copy) return nullptr;
    copy->GetTransform()->SetPose(position, rotation);
    engine::Object::Destroy(copy, destoryTime);
    return copy;
}

engine::SceneObject* ResHelper::PlayEffect(const std::string& path, const engine::Vector3& position,
                                           float destoryTime) {
    // An empty path means no effect is wanted, so it returns before Lookup would log an error.
    if (path.empty()) return nullptr;
    engine::SceneObject* copy = CopyTemplate(path, nullptr, "不能发现特效:");
    if (!copy) return nullptr;
    copy->GetTransform()->SetPosition(position);
    engine::Object::Destroy(copy, destoryTime);
    return copy;
}

// Does nothing while a holder is alive; otherwise it builds the holder with the listener and the
// looping music source.
void ResHelper::Init() {
    ResState& s = State();
    if (s.audioHolder) return;  // one holder for the life of the process
    engine::SceneObject* holder = engine::SceneObject::Create("_audioHolder");
    // The music source and the sound objects hang on this holder, so it has to outlast scene
    // changes.
    engine::Engine::Instance().KeepAcrossLoads(holder);
    holder->AddComponent<engine::AudioListener>();
    auto* music = holder->AddComponent<engine::AudioSource>();
    music->SetPlayOnWake(false);
    music->SetLoop(true);
    // The preference is a whole percentage: 50 gives a volume of 0.5, and a missing value gives
    // 1.0.
    music->SetVolume(static_cast<float>(engine::Prefs::GetInt("MusicVolume", 100)) / 100.0f);
    s.audioHolder = holder;
    s.audioParentTransform = holder->GetTransform();
    s.bgAudioSource = music;
    // Any objects still listed were children of an earlier holder.
    s.audioGObjPool.clear();
}

// Null before Init, and again once the holder has been destroyed.
engine::SceneObject* ResHelper::audioHolder() {
    return State().audioHolder.Get();
}
engine::AudioSource* ResHelper::bgAudioSource() {
    return State().bgAudioSource.Get();
}
int ResHelper::PoolCount() {
    return static_cast<int>(State().audioGObjPool.size());
}

// The switch is tested here and again when the path form runs, so a delayed sound stays silent if
// sound is turned off while it waits.
void ResHelper::PlaySound(int id) {
    if (!SoundFlag()) return;
    const SoundItem* row = SoundRow(id);
    if (!row) return;
    if (row->delay() > kMinDelay) {
        // Copied into the timer's closure, so nothing relies on the row pointer once the delay has
        // passed.
        std::string path = row->clipPath();
        const float volume = row->volume();
        const bool loop = row->IsLoop();
        // Bound to the holder, which lets StopAllSound cancel sounds that have not started yet.
        TweenTimers::delayedCall(audioHolder(), row->delay(),
                                 [path, volume, loop] { PlaySound(path, volume, loop); });
        return;
    }
    PlaySound(row->clipPath(), row->volume(), row->IsLoop());
}

void ResHelper::PlaySound(const std::string& path, float volume, bool loop) {
    if (!SoundFlag()) return;
    const engine::Asset* asset = Lookup(path);
    if (!asset) return;
    auto clip = asset->As<engine::AudioClip>();
    if (!clip) {
        engine::Log::Info("Load " + path + " error");
        return;
    }
    // Taken only after the clip is known to exist, so a bad path does not use up a pooled object.
    engine::SceneObject* sound = TakeSoundObject();
    if (!sound) return;
    // Objects from the pool were switched off when they were returned.
    sound->SetActive(true);
    auto* source = sound->GetComponent<engine::AudioSource>();
    assert(source);
    source->SetClip(clip);
    source->SetEnabled(true);
    source->SetLoop(loop);
    source->Play();
    source->SetVolume(volume);
    // A timer left over from the object's previous use would otherwise send it back to the pool
    // too early.
    TweenTimers::cancel(sound);
    // The object may be destroyed before the clip's length has passed, for instance by
    // StopAllSound, so the timer checks a handle instead of holding a raw pointer.
    engine::Handle<engine::SceneObject> keep = sound;
    TweenTimers::delayedCall(sound, clip->Length(), [keep] {
        if (keep) ReturnSoundObject(keep.Get());
    });
}

// Reuses the object returned last. If that one is gone or about to be destroyed, its entry is
// dropped and a new object is made without trying the next entry.
engine::SceneObject* ResHelper::TakeSoundObject() {
    ResState& s = State();
    if (!s.audioParentTransform) {
        engine::Log::Error("ResHelper: sounds played before Init");
        return nullptr;
    }
    if (!s.audioGObjPool.empty()) {
        engine::Handle<engine::SceneObject> top = s.audioGObjPool.back();
        s.audioGObjPool.pop_back();
        if (top && !top->IsDestroyRequested()) return top.Get();
    }
    // Made as a child of the holder, which is where StopAllSound looks for sounds.
    engine::SceneObject* sound = engine::SceneObject::Create("audio", s.audioParentTransform.Get());
    auto* source = sound->AddComponent<engine::AudioSource>();
    source->SetPlayOnWake(false);
    return sound;
}

void ResHelper::ReturnSoundObject(engine::SceneObject* sound) {
    ResState& s = State();
    // Being inactive is what marks an object as idle, and StopAllSound relies on it to spare the
    // pool.
    sound->SetActive(false);
    // Once the pool holds MaxPooledSounds objects, further ones are destroyed, so a burst of
    // sounds does not enlarge it for good.
    if (static_cast<int>(s.audioGObjPool.size()) >= MaxPooledSounds) {
        engine::Object::Destroy(sound);
        return;
    }
    s.audioGObjPool.emplace_back(sound);
}

// First cancels the delayed starts bound to the holder, delayed music included, then destroys the
// active children. Inactive children are the pooled ones and stay for reuse. Objects from
// CreateSound are children too and go if they are active.
void ResHelper::StopAllSound() {
    engine::SceneObject* holder = audioHolder();
    if (!holder) return;
    TweenTimers::cancel(holder);
    const auto& children = holder->Children();
    // Walks from the back, so a child leaving the list would not shift those still to be visited.
    for (auto i = static_cast<int>(children.size()) - 1; i >= 0; --i) {
        engine::SceneObject* child = children[static_cast<std::size_t>(i)].get();
        if (child->ActiveFlag()) engine::Object::Destroy(child);
    }
}

// Does not test the music switch itself; the path form does that when it runs, after any delay.
void ResHelper::PlayBGM(int id) {
    const SoundItem* row = SoundRow(id);
    if (!row) return;
    if (row->delay() > kMinDelay) {
        std::string path = row->clipPath();
        const float volume = row->volume();
        TweenTimers::delayedCall(audioHolder(), row->delay(), [path, volume] { PlayBGM(path, volume); });
        return;
    }
    PlayBGM(row->clipPath(), row->volume());
}

void ResHelper::PlayBGM(const std::string& path, float volume) {
    // Drops whatever is still waiting on the holder, so a track delayed earlier can't start over
    // this one.
    if (engine::SceneObject* holder = audioHolder()) TweenTimers::cancel(holder);
    const engine::Asset* asset = Lookup(path);
    if (!asset) return;
    auto clip = asset->As<engine::AudioClip>();
    engine::AudioSource* music = bgAudioSource();
    if (!clip || !music) return;
    // Set even when music is off, so that turning the switch on later plays the track asked for
    // last.
    music->SetClip(clip);
    if (!MusicFlag()) {
        music->Stop();
        return;
    }
    music->SetVolume(volume);
    music->Play();
}

void ResHelper::StopBGM() {
    if (engine::AudioSource* music = bgAudioSource()) music->Stop();
}

// Null when the row, the path or a clip of the right kind is missing.
std::shared_ptr<engine::AudioClip> ResHelper::GetSoundClip(int cfgId) {
    const SoundItem* row = SoundRow(cfgId);
    if (!row) return nullptr;
    const engine::Asset* asset = Lookup(row->clipPath());
    return asset ? asset->As<engine::AudioClip>() : nullptr;
}

// Changes the live source only: the preference is not written, and the next PlayBGM that starts a
// track sets its own volume.
void ResHelper::SetMusicVolume(float volume) {
    if (engine::AudioSource* music = bgAudioSource()) music->SetVolume(volume);
}

void ResHelper::SetAllSoundVolume(float volume) {
    for (auto& sound : State().audioGObjPool)
        if (sound)
            if (auto* source = sound->GetComponent<engine::AudioSource>()) source->SetVolume(volume);
}

void ResHelper::DestroyAllSound() {
    for (auto& sound : State().audioGObjPool)
        if (sound) engine::Object::Destroy(sound.Get());
    // Clearing the handles frees their places under MaxPooledSounds and keeps TakeSoundObject from
    // meeting dead entries.
    State().audioGObjPool.clear();
}

// Gives the caller an object outside the pool, set up from the row but not started. The sound
// switch and the row's delay are not consulted, and no timer reclaims the object, so stopping or
// destroying it is up to the caller.
engine::SceneObject* ResHelper::CreateSound(int id) {
    const SoundItem* row = SoundRow(id);
    if (!row || !State().audioParentTransform) return nullptr;
    const engine::Asset* asset = Lookup(row->clipPath());
    auto clip = asset ? asset->As<engine::AudioClip>() : nullptr;
    if (!clip) return nullptr;
    engine::SceneObject* sound = engine::SceneObject::Create("audio", State().audioParentTransform.Get());
    auto* source = sound->AddComponent<engine::AudioSource>();
    source->SetPlayOnWake(false);
    source->SetClip(clip);
    source->SetVolume(row->volume());
    source->SetLoop(row->IsLoop());
    return sound;
}

// Asks RemoteContent by key instead of searching the table that Lookup uses.
engine::Asset ResHelper::GetLoadedAsset(const std::string& key) {
    return engine::RemoteContent::GetLoadedAsset(key);
}

// Writes the inverted value that ReadSwitch expects and saves at once.
void ResHelper::StoreSwitch(const char* key, bool on) {
    engine::Prefs::SetInt(key, on ? 0 : 1);
    engine::Prefs::Save();
}

bool ResHelper::MusicFlag() {
    return ReadSwitch("MusicFlag");
}

// The choice is stored before the source is tested, so it is kept even when Init has not run.
// Turning music on plays the clip that was set last.
void ResHelper::MusicFlag(bool value) {
    StoreSwitch("MusicFlag", value);
    engine::AudioSource* music = bgAudioSource();
    if (!music) return;
    if (value)
        music->Play();
    else
        music->Stop();
}

bool ResHelper::SoundFlag() {
    return ReadSwitch("SoundFlag");
}

// Turning sound off clears the button clip's name. Turning it on finds the name again through the
// ClickSoundId row, so the config row and the asset table must be available by then for the click
// to come back.
void ResHelper::SoundFlag(bool value) {
    StoreSwitch("SoundFlag", value);
    if (!value) {
        SetButtonAudio({});
        return;
    }
    auto clip = GetSoundClip(ClickSoundId);
    SetButtonAudio(clip ? clip->GetName() : std::string());
}

bool ResHelper::VibrationFlag() {
    return ReadSwitch("VibrationFlag");
}
void ResHelper::VibrationFlag(bool value) {
    StoreSwitch("VibrationFlag", value);
}

// The handler is only stored; it first hears a name at the next change of the sound switch.
void ResHelper::SetButtonAudioHandler(std::function<void(const std::string&)> handler) {
    State().buttonAudio = std::move(handler);
}

void ResHelper::Haptic(int type) {
    if (!VibrationFlag()) return;
    engine::Haptics::Play(type);
}

// A null parent leaves the child without one. The local values are set after the parent because
// they are relative to it.
engine::SceneObject* ResHelper::AddChild(engine::SceneObject* child, engine::SceneObject* parent,
                                         const engine::Vector3& localPos,
                                         const engine::Quaternion& localRotation,
                                         const engine::Vector3& localScale) {
    if (!child) return nullptr;
    engine::Transform* t = child->GetTransform();
    t->SetParent(parent ? parent->GetTransform() : nullptr, true);
    t->SetLocalPosition(localPos);
    t->SetLocalRotation(localRotation);
    t->SetLocalScale(localScale);
    return child;
}

// Places the child at the parent's origin with no rotation and a scale of 1.
engine::SceneObject* ResHelper::AddChild(engine::SceneObject* child, engine::SceneObject* parent) {
    return AddChild(child, parent, engine::Vector3(0, 0, 0), engine::Quaternion(1, 0, 0, 0),
                    engine::Vector3(1, 1, 1));
}

// Looks at direct children only and returns the first match. Objects already marked for
// destruction are passed over, so a replacement with the same name is found instead.
engine::SceneObject* ResHelper::FindObjectByName(const engine::SceneObject* parent, const std::string& name) {
    if (!parent) return nullptr;
    for (const auto& child : parent->Children())
        if (!child->IsDestroyRequested() && child->GetName() == name) return child.get();
    return nullptr;
}

// Checks a node's direct children before going deeper, then takes the branches in order. With
// A/C/x and B/x below the parent, a search for x returns the one under A although the other lies
// nearer the top.
engine::SceneObject* ResHelper::FindObjectByNameInAllChildren(const engine::SceneObject* parent,
                                                              const std::string& name) {
    if (!parent) return nullptr;
    if (engine::SceneObject* direct = FindObjectByName(parent, name)) return direct;
    for (const auto& child : parent->Children())
        if (engine::SceneObject* deep = FindObjectByNameInAllChildren(child.get(), name)) return deep;
    return nullptr;
}

void ResHelper::ParticlesSimulationToCustom(engine::SceneObject* node, engine::Transform* spaceOwner) {
    if (!node) return;
    for (auto* ps : node->CollectInTree<engine::ParticleSystem>(false)) {
        // Only systems that emit in world space are switched over; those with another emit space
        // keep it along with their owner.
        if (ps->GetEmitSpace() != engine::EmitSpace::World) continue;
        ps->SetEmitSpace(engine::EmitSpace::Custom);
        ps->SetSpaceOwner(spaceOwner);
    }
}
