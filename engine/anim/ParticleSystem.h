#pragma once

#include <vector>

#include "engine/anim/AnimSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;

enum class EmitSpace { Local = 0, World = 1, Custom = 2 };
enum class StopMode { Clear, Drain };

// A particle effect as state: whether it plays and emits, and how many particles live. Particles
// are emitted at `perSecond` while it emits (and on Emit) and each lives `startLifetime`
// seconds of game time. A system that does not loop stops emitting after `duration` and stops
// playing once its last particle is gone. Play, Stop, Pause and Clear reach the systems below
// it too unless told otherwise.
class ParticleSystem final : public Component, private AnimSystem::Animated {
public:
    float duration = 5.0f;
    bool loop = true;
    float startLifetime = 5.0f;
    float perSecond = 10.0f;
    bool emissionEnabled = true;
    bool playOnWake = true;
    float simulationSpeed = 1.0f;
    int maxParticles = 1000;

    EmitSpace GetEmitSpace() const { return space; }
    void SetEmitSpace(EmitSpace value) { space = value; }
    // The frame particles move in while the space is Custom.
    Transform* GetSpaceOwner() const { return customSpace.Get(); }
    void SetSpaceOwner(Transform* value) { customSpace = value; }

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopMode behavior = StopMode::Drain);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits that many particles at once, playing or not.
    void Emit(int count);

    bool IsPlaying() const { return playing && !paused; }
    bool IsEmitting() const { return playing && !paused && emitting; }
    bool IsPaused() const { return paused; }
    bool IsStopped() const { return !playing && !paused && particles.empty(); }
    // Playing or with particles left (in the systems below too).
    bool IsAlive(bool withChildren = true) const;
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    // Seconds into the current cycle.
    float GetTime() const { return time; }

    // "duration", "loop", "startLifetime", "perSecond", "emissionEnabled", "playOnWake",
    // "simulationSpeed", "maxParticles", "space" ("Local", "World", "Custom").
    void ReadFields(const FieldReader& fields) override;

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    void AdvanceFrame(float deltaTime) override;
    template <class F>
    void ForTree(bool withChildren, F&& f);
    void Spawn(int count);

    EmitSpace space = EmitSpace::Local;
    Handle<Transform> customSpace;
    bool playing = false;
    bool paused = false;
    bool emitting = false;
    float time = 0;
    float emitDebt = 0;            // fractional particles owed to the rate
    std::vector<float> particles;  // age of each live particle
};

}  // namespace engine
