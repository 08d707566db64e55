#include "foundation/startup/DontDestroy.h"

#include "engine/core/Engine.h"

void DontDestroy::Awake() {
    engine::Engine::Instance().DontDestroyOnLoad(GetGameObject());
}
