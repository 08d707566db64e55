#pragma once

#include "engine/core/Transform.h"
#include "gameplay/cars/CarPlayer.h"
#include "gameplay/level/LevelRuntime.h"

namespace e2e_steps {

// The player's car put half a metre past the finish line of the running level, in its lane; the
// level ends at its next frame.
inline void PutAcrossTheFinish() {
    LevelRuntime* runtime = LevelRuntime::Singleton();
    CarPlayer* host = runtime ? runtime->host.Get() : nullptr;
    if (!host) return;
    engine::Transform* car = host->GetTransform();
    const engine::Vector3 at = car->GetPosition();
    car->SetPosition({at.x, at.y, runtime->totalLength + 0.5f});
}

}  // namespace e2e_steps
