/*
 * Asks the engine, on waking, to carry this component's scene object through later loads.
 */
#include "foundation/startup/DontDestroy.h"

#include "engine/core/Engine.h"

void DontDestroy::Wake() {
    engine::Engine::Instance().KeepAcrossLoads(GetSceneObject());
}
