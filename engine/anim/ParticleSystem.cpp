/*
 * Simulates a particle effect: it spawns particles in a cone, moves them under gravity and drag,
 * and reports their size and colour by age. Particles are stored in the coordinates of whatever
 * Frame returns, so spawning, reading and switching frames all convert through it. AdvanceFrame
 * ages and removes old particles first, then emits, then checks the duration. The playing flag
 * outlasts the emitting flag until the last particle is gone.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/FieldReader.h"

namespace engine {
namespace {

// A value the effect cannot use is logged and brought back within reach.
float Within(const std::string& owner, const char* what, float value, float low, float high) {
    // NaN fails both comparisons and so reaches the repair below, where it becomes the low bound
    // because clamp would pass it through. A spread of 200 becomes 180.
    if (value >= low && value <= high) return value;
    const float kept = std::isnan(value) ? low : std::clamp(value, low, high);
    Log::Warning("ParticleSystem on '" + owner + "': " + what + " out of range; using " +
                 std::to_string(kept));
    return kept;
}

Color Blend(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

void ParticleSystem::OnActivated() {
    AnimSystem::Get().Add(this, this);
    if (playOnWake) Play(false);
}

// Flags, clock and particles are left as they are, so a system that was running carries on from
// there once it is active again.
void ParticleSystem::OnDeactivated() {
    AnimSystem::Forget(this);
}

template <class F>
void ParticleSystem::ForTree(bool withChildren, F&& f) {
    if (!withChildren || !GetSceneObject()) {
        f(*this);
        return;
    }
    for (ParticleSystem* p : GetSceneObject()->CollectInTree<ParticleSystem>(true)) f(*p);
}

void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) {
        // Resuming keeps the clock and particles and fires no second burst.
        if (p.paused) {
            p.paused = false;
            return;
        }
        // A system that has stopped emitting but still has particles in flight counts as playing,
        // so Play does not restart it yet.
        if (p.playing) return;
        p.playing = p.emitting = true;
        p.time = 0;
        p.emitDebt = 0;
        // The burst comes once per start, not once per loop.
        if (p.burst > 0) p.Spawn(p.burst);
    });
}

void ParticleSystem::Stop(bool withChildren, StopMode behavior) {
    ForTree(withChildren, [behavior](ParticleSystem& p) {
        // Unless cleared, particles in flight go on moving and ageing, since AdvanceFrame runs
        // while any are left.
        p.playing = p.paused = p.emitting = false;
        p.time = 0;
        if (behavior == StopMode::Clear) p.particles.clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) {
        if (p.playing) p.paused = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) { p.particles.clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (!withChildren || !GetSceneObject()) return playing || !particles.empty();
    for (ParticleSystem* p : GetSceneObject()->CollectInTree<ParticleSystem>(true))
        if (p->playing || !p->particles.empty()) return true;
    return false;
}

// Null means world space, which also covers a custom space with no transform; the callers then use
// coordinates unchanged.
const Transform* ParticleSystem::Frame() const {
    switch (space) {
        case EmitSpace::Local:
            return GetTransform();
        case EmitSpace::Custom:
            return customSpace.Get();
        case EmitSpace::World:
            break;
    }
    return nullptr;
}

// Frames follow their transform's place and turn but not its scale, so sizes and speeds stay metres.
Vector3 ParticleSystem::ToWorld(const Vector3& p) const {
    const Transform* f = Frame();
    return f ? f->GetPosition() + f->GetRotation() * p : p;
}

Vector3 ParticleSystem::FromWorld(const Vector3& p) const {
    const Transform* f = Frame();
    return f ? Quat::Inverse(f->GetRotation()) * (p - f->GetPosition()) : p;
}

// Takes every particle to world space under the old frame, changes the frame, then converts back,
// so nothing jumps on screen. With an unturned frame at x = 5, a particle stored at x = 1 is
// stored at x = 6 after a switch to World. Velocities are only turned, as they have no origin.
template <class F>
void ParticleSystem::KeepInPlace(F&& changeFrame) {
    std::vector<Vector3> at, moving;
    const Transform* before = Frame();
    for (const Particle& p : particles) {
        at.push_back(ToWorld(p.position));
        moving.push_back(before ? before->GetRotation() * p.velocity : p.velocity);
    }
    changeFrame();
    const Transform* after = Frame();
    for (std::size_t i = 0; i < particles.size(); ++i) {
        particles[i].position = FromWorld(at[i]);
        particles[i].velocity = after ? Quat::Inverse(after->GetRotation()) * moving[i] : moving[i];
    }
}

void ParticleSystem::SetEmitSpace(EmitSpace value) {
    KeepInPlace([&] { space = value; });
}

void ParticleSystem::SetSpaceOwner(Transform* value) {
    KeepInPlace([&] { customSpace = value; });
}

float ParticleSystem::NextUnit() {
    // xorshift32: cheap, and the same effect looks the same on every run.
    noise ^= noise << 13;
    noise ^= noise >> 17;
    noise ^= noise << 5;
    // The 24 bits kept fit a float exactly, so the result reaches 16777215/16777216 at most and
    // never 1.
    return static_cast<float>(noise >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Spawn(int count) {
    // The limit may have been lowered below the number alive, hence the floor at 0. With a limit
    // of 100 and 90 alive, a request for 25 spawns 10.
    const int room = std::max(0, maxParticles - static_cast<int>(particles.size()));
    count = std::min(count, room);
    const Transform* own = GetTransform();
    const Vector3 axis = Vec3::LengthSquared(direction) > 1e-12f ? Vec3::Normalized(direction) : Vec3::up;
    // Two axes square to the emission axis, for turning a cone offset around it.
    const Vector3 helper = std::abs(axis.y) < 0.9f ? Vec3::up : Vec3::right;
    // The helper changes when the axis is nearly vertical, because the cross product of parallel
    // vectors is zero and gives no direction.
    const Vector3 side = Vec3::Normalized(Vec3::Cross(helper, axis)), other = Vec3::Cross(axis, side);
    const float cosSpread = std::cos(spread * Maths::kRadPerDeg);
    for (int i = 0; i < count; ++i) {
        // Drawing the cosine evenly, not the angle, spreads directions evenly over the cap instead
        // of crowding them at the axis. A spread of 60 gives cosines from 0.5 to 1, and 180 covers
        // the whole sphere.
        const float cosTheta = 1.0f - NextUnit() * (1.0f - cosSpread);
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = NextUnit() * 6.2831853f;
        const Vector3 localDir = axis * cosTheta + (side * std::cos(phi) + other * std::sin(phi)) * sinTheta;
        // The cube root evens out density by volume; without it particles would bunch at the
        // centre. With radius 2, a draw of 0.125 gives a reach of 1.
        const float reach = radius * std::cbrt(NextUnit());
        // Positions start round the object whatever the frame; velocities in the object's axes.
        const Vector3 worldDir = own ? own->GetRotation() * localDir : localDir;
        const Vector3 origin = own ? own->GetPosition() : Vector3(0, 0, 0);
        Particle p;
        p.position = FromWorld(origin + worldDir * reach);
        const Transform* f = Frame();
        const Vector3 worldVelocity = worldDir * speed;
        p.velocity = f ? Quat::Inverse(f->GetRotation()) * worldVelocity : worldVelocity;
        particles.push_back(p);
    }
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return ToWorld(p.position);
}

// Uses the current lifetime, not one stored at spawn, so changing it affects particles already in
// flight. A lifetime of 0 counts as fully aged.
float ParticleSystem::LifeShare(const Particle& p) const {
    return startLifetime > 0 ? std::clamp(p.age / startLifetime, 0.0f, 1.0f) : 1.0f;
}

// Going from size 1 to 3 over 2 seconds, a particle aged 0.5 has share 0.25 and size 1.5.
float ParticleSystem::SizeOf(const Particle& p) const {
    return std::max(0.0f, sizeFrom + (sizeTo - sizeFrom) * LifeShare(p));
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    return Blend(colorFrom, colorTo, LifeShare(p));
}

// Works on a stopped system and with emission disabled; only the particle limit applies.
void ParticleSystem::Emit(int count) {
    if (count > 0) Spawn(count);
}

void ParticleSystem::AdvanceFrame(float deltaTime) {
    if (paused) return;
    const float dt = deltaTime * simulationSpeed;
    if (!(dt > 0)) return;
    // A finished system with nothing in flight has nothing to move: most of them, most frames.
    if (!playing && particles.empty()) return;
    const Transform* f = Frame();
    // Gravity points down in the world, so it is turned into the frame's axes; otherwise a tilted
    // frame would make particles fall sideways.
    const Vector3 fall =
        f ? Quat::Inverse(f->GetRotation()) * Vector3(0, -gravity, 0) : Vector3(0, -gravity, 0);
    // Floored at 0 so that strong drag or a long step halts a particle instead of reversing it.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (Particle& p : particles) {
        p.age += dt;
        p.velocity = (p.velocity + fall * dt) * keep;
        p.position += p.velocity * dt;
    }
    // Done before emission, so expired particles make room under the limit in the same step.
    std::erase_if(particles, [this](const Particle& p) { return p.age >= startLifetime; });
    if (!playing) return;
    time += dt;
    if (emitting && emissionEnabled && perSecond > 0) {
        // The fraction carries over between steps: at 10 per second and steps of 0.25 the debt is
        // 2.5, spawning 2, then 3.0, spawning 3.
        emitDebt += perSecond * dt;
        const int whole = static_cast<int>(std::min(emitDebt, 1e6f));
        // The whole amount is paid off even if the limit lets fewer spawn, so no backlog bursts
        // out later.
        emitDebt -= static_cast<float>(whole);
        Spawn(whole);
    }
    if (time >= duration) {
        // The remainder is kept so loops do not drift: 5.2 with a duration of 5 goes on from 0.2.
        // A duration of 0 ends emission even when looping, as there is no remainder to take.
        if (loop && duration > 0) {
            time = std::fmod(time, duration);
        } else {
            emitting = false;
            time = duration;
        }
    }
    // Playing ends only here after a natural finish, which lets Play start the effect afresh.
    if (!emitting && particles.empty()) playing = false;
}

void ParticleSystem::ReadFields(const FieldReader& fields) {
    duration = fields.ReadFloat("duration", duration);
    loop = fields.ReadBool("loop", loop);
    startLifetime = fields.ReadFloat("startLifetime", startLifetime);
    perSecond = fields.ReadFloat("perSecond", perSecond);
    emissionEnabled = fields.ReadBool("emissionEnabled", emissionEnabled);
    playOnWake = fields.ReadBool("playOnWake", playOnWake);
    simulationSpeed = fields.ReadFloat("simulationSpeed", simulationSpeed);
    maxParticles = fields.ReadInt("maxParticles", maxParticles);
    space = fields.ReadEnum(
        "space", space,
        {{"Local", EmitSpace::Local}, {"World", EmitSpace::World}, {"Custom", EmitSpace::Custom}});
    const std::string owner = GetSceneObject() ? GetSceneObject()->GetName() : std::string();
    burst = static_cast<int>(
        Within(owner, "burst", static_cast<float>(fields.ReadInt("burst", burst)), 0, 10000));
    speed = Within(owner, "speed", fields.ReadFloat("speed", speed), 0, 1000);
    direction = fields.ReadVector3("direction", direction);
    spread = Within(owner, "spread", fields.ReadFloat("spread", spread), 0, 180);
    radius = Within(owner, "radius", fields.ReadFloat("radius", radius), 0, 1000);
    gravity = Within(owner, "gravity", fields.ReadFloat("gravity", gravity), -1000, 1000);
    drag = Within(owner, "drag", fields.ReadFloat("drag", drag), 0, 1000);
    sizeFrom = Within(owner, "sizeFrom", fields.ReadFloat("sizeFrom", sizeFrom), 0, 1000);
    sizeTo = Within(owner, "sizeTo", fields.ReadFloat("sizeTo", sizeTo), 0, 1000);
    colorFrom = fields.ReadColor("colorFrom", colorFrom);
    colorTo = fields.ReadColor("colorTo", colorTo);
}

}  // namespace engine
