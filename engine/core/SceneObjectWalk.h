#pragma once

#include <vector>

#include "engine/core/Engine.h"

namespace engine {

// Engine::ForEachSceneObject's walk with the visit inlined, for callers that visit every object
// every frame: every live object of the loaded scenes, roots first in scene order, depth first.
template <class Visit>
void VisitSceneObjects(const Engine& engine, Visit&& visit, bool includeInactive) {
    // One stack of objects still to visit for the whole walk, rather than a copy of every object's
    // children: each object's children are taken after its visit (which may add or destroy some),
    // and every object is checked alive when its turn comes.
    std::vector<SceneObject*> pending;
    for (Scene* s : engine.LoadedScenes()) {
        const std::vector<SceneObject*> roots = s->GetRootObjects();
        pending.insert(pending.end(), roots.rbegin(), roots.rend());
        while (!pending.empty()) {
            SceneObject* g = pending.back();
            pending.pop_back();
            if (!Object::IsAlive(g) || g->IsDestroyRequested()) continue;
            if (!includeInactive && !g->ActiveFlag()) continue;
            visit(g);
            if (!Object::IsAlive(g)) continue;
            const auto& kids = g->Children();
            for (auto k = kids.rbegin(); k != kids.rend(); ++k) pending.push_back(k->get());
        }
    }
}

}  // namespace engine
