/*
 * Numbers scenes from 1 and lists their live roots as borrowed pointers.
 */
#include "engine/core/Scene.h"

#include "engine/core/SceneObject.h"

namespace engine {
namespace {
std::uint64_t lastSceneId = 0;
}

Scene::Scene(std::string name) : name(std::move(name)), id(++lastSceneId) {}

// Defined here because deleting the roots needs the complete SceneObject type.
Scene::~Scene() = default;

std::vector<SceneObject*> Scene::GetRootObjects() const {
    std::vector<SceneObject*> out;
    out.reserve(roots.size());
    for (const auto& r : roots)
        if (Object::IsAlive(r.get())) out.push_back(r.get());
    return out;
}

}  // namespace engine
