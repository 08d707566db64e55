/*
 * Makes copies of templates. Both Copy forms end in Build, which creates the objects, resolves
 * their references, places the root and only then activates it, so Wake sees a finished object.
 */
#include "engine/scene/Templates.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/TemplateCache.h"

namespace engine {
namespace {

SceneObject* Build(const std::string& path, Transform* parent, const Vector3* position,
                   const Quaternion* rotation) {
    if (!Engine::Exists()) {
        Log::Error("template '" + path + "': no engine is running");
        return nullptr;
    }
    // A parent that is only waiting to be destroyed is refused too, though it is still alive.
    if (parent && (!Object::IsAlive(parent) || parent->IsDestroyRequested())) {
        Log::Error("template '" + path + "': the parent is destroyed; nothing built");
        return nullptr;
    }
    ObjectBuilder builder;
    ObjectBuilder::Root root = builder.BuildTemplate(path, parent);
    if (!root.object) return nullptr;
    builder.ResolveReferences();
    // The Copy forms pass position and rotation together or neither, so testing position also
    // covers the rotation pointer.
    if (position) root.object->GetTransform()->SetPose(*position, *rotation);
    // Wake may destroy the copy (a second singleton, say): the handle then reads as none.
    if (root.wantActive) root.object->SetActive(true);
    return root.object.Get();
}

}  // namespace

SceneObject* Templates::Copy(const std::string& path, Transform* parent) {
    return Build(path, parent, nullptr, nullptr);
}

SceneObject* Templates::Copy(const std::string& path, const Vector3& position, const Quaternion& rotation,
                             Transform* parent) {
    return Build(path, parent, &position, &rotation);
}

bool Templates::Has(const std::string& path) {
    return TemplateCache::Get(path) != nullptr;
}

}  // namespace engine
