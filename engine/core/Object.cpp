/*
 * Gives each object a process-unique id and a shared life record that outlasts it, so handles can
 * tell that it died. Destruction goes through the engine's queue, or happens at once without an
 * engine.
 */
#include "engine/core/Object.h"

#include <atomic>

#include "engine/core/Engine.h"
#include "engine/core/SceneTreeStamp.h"

namespace engine {
namespace {
std::atomic<std::uint64_t> nextInstanceId{1};
}

Object::Object() : instanceId(nextInstanceId++), life(std::make_shared<ObjectLife>()) {
    life->object = this;
}

Object::~Object() {
    SceneTreeStamp::Bump();
    life->alive = false;
    life->object = nullptr;
}

void Object::Destroy(Object* object, float delay) {
    if (!IsAlive(object)) return;
    // With no engine there is no frame to wait for, so delay is ignored.
    if (!Engine::Exists()) {
        DestroyAtOnce(object);
        return;
    }
    Engine::Instance().RequestDestroy(object, delay);
}

void Object::DestroyAtOnce(Object* object) {
    if (!IsAlive(object)) return;
    // Set before DestroyNow so that teardown callbacks already see the request.
    object->destroyRequested = true;
    SceneTreeStamp::Bump();
    object->DestroyNow();
}

}  // namespace engine
