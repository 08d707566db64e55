#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/FieldReader.h"

namespace engine {

void ParticleSystem::OnActivated() {
    AnimSystem::Get().Add(this, this);
    if (playOnWake) Play(false);
}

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
        if (p.paused) {
            p.paused = false;
            return;
        }
        if (p.playing) return;
        p.playing = p.emitting = true;
        p.time = 0;
        p.emitDebt = 0;
    });
}

void ParticleSystem::Stop(bool withChildren, StopMode behavior) {
    ForTree(withChildren, [behavior](ParticleSystem& p) {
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

void ParticleSystem::Spawn(int count) {
    const int room = std::max(0, maxParticles - static_cast<int>(particles.size()));
    particles.insert(particles.end(), static_cast<std::size_t>(std::min(count, room)), 0.0f);
}

void ParticleSystem::Emit(int count) {
    if (count > 0) Spawn(count);
}

void ParticleSystem::AdvanceFrame(float deltaTime) {
    if (paused) return;
    const float dt = deltaTime * simulationSpeed;
    if (!(dt > 0)) return;
    for (float& age : particles) age += dt;
    std::erase_if(particles, [this](float age) { return age >= startLifetime; });
    if (!playing) return;
    time += dt;
    if (emitting && emissionEnabled && perSecond > 0) {
        emitDebt += perSecond * dt;
        const int whole = static_cast<int>(std::min(emitDebt, 1e6f));
        emitDebt -= static_cast<float>(whole);
        Spawn(whole);
    }
    if (time >= duration) {
        if (loop && duration > 0) {
            time = std::fmod(time, duration);
        } else {
            emitting = false;
            time = duration;
        }
    }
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
}

}  // namespace engine
