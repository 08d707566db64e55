#pragma once

#include <cstdint>
#include <vector>

#include "engine/anim/AnimSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

class Transform;

enum class EmitSpace { Local = 0, World = 1, Custom = 2 };
enum class StopMode { Clear, Drain };

// One live particle, in the frame its system simulates in: the system's own object for Local, the
// world for World, the custom space's transform for Custom.
struct Particle {
    Vector3 position{0, 0, 0};
    Vector3 velocity{0, 0, 0};
    float age = 0;
};

// A particle effect as state: whether it plays and emits, and its live particles. Particles
// are emitted at `perSecond` while it emits (`burst` at once on each Play, and on Emit) and each
// lives `startLifetime` seconds of game time, leaving a small sphere around the object at `speed`
// within `spread` degrees of `direction`, falling with `gravity` and slowed by `drag`, its size and
// colour running from the "from" values to the "to" values over its life. A system that does not
// loop stops emitting after `duration` and stops playing once its last particle is gone. Play,
// Stop, Pause and Clear reach the systems below it too unless told otherwise.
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
    int burst = 0;
    float speed = 1.0f;
    Vector3 direction{0, 1, 0};  // in the object's own axes
    float spread = 30.0f;        // degrees from `direction`, 180 for every way
    float radius = 0.1f;         // of the sphere particles leave from
    float gravity = 0.0f;        // metres per second squared downwards; negative rises
    float drag = 0.0f;           // share of the velocity lost per second
    float sizeFrom = 0.5f, sizeTo = 0.5f;
    Color colorFrom{1, 1, 1, 1}, colorTo{1, 1, 1, 0};

    // A change of space keeps the live particles where they are in the world.
    EmitSpace GetEmitSpace() const { return space; }
    void SetEmitSpace(EmitSpace value);
    // The frame particles move in while the space is Custom; without one they move in the world.
    Transform* GetSpaceOwner() const { return customSpace.Get(); }
    void SetSpaceOwner(Transform* value);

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
    const std::vector<Particle>& Particles() const { return particles; }
    Vector3 WorldPosition(const Particle& p) const;
    // Share of its life a particle has lived, 0 to 1.
    float LifeShare(const Particle& p) const;
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;
    // Seconds into the current cycle.
    float GetTime() const { return time; }

    // "duration", "loop", "startLifetime", "perSecond", "emissionEnabled", "playOnWake",
    // "simulationSpeed", "maxParticles", "space" ("Local", "World", "Custom"), "burst", "speed",
    // "direction", "spread", "radius", "gravity", "drag", "sizeFrom", "sizeTo", "colorFrom",
    // "colorTo". Values out of range are logged and kept in range.
    void ReadFields(const FieldReader& fields) override;

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    void AdvanceFrame(float deltaTime) override;
    template <class F>
    void ForTree(bool withChildren, F&& f);
    void Spawn(int count);
    // The frame particles are kept in, as a transform; none for the world.
    const Transform* Frame() const;
    Vector3 ToWorld(const Vector3& p) const;
    Vector3 FromWorld(const Vector3& p) const;
    // Runs a change of frame and re-expresses the live particles in the new one, so they stay
    // where they were and keep flying the same way.
    template <class F>
    void KeepInPlace(F&& changeFrame);
    float NextUnit();  // 0..1 from the system's own sequence, so effects never touch the game's dice

    EmitSpace space = EmitSpace::Local;
    Handle<Transform> customSpace;
    bool playing = false;
    bool paused = false;
    bool emitting = false;
    float time = 0;
    float emitDebt = 0;  // fractional particles owed to the rate
    std::uint32_t noise = 0x2545F491u;
    std::vector<Particle> particles;
};

}  // namespace engine
