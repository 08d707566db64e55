/*
 * Looks up, adds and lists components and children of a scene object, and applies layers and
 * material colours over its subtree. No state is kept between calls. Component lookups that find
 * nothing answer nullptr.
 */
#include "foundation/util/SceneObjectExtension.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"

#include "engine/core/Layers.h"

namespace {

// Sets the object first, then recurses into each child, so the call depth follows the depth of the
// hierarchy.
void SetLayerTree(engine::SceneObject* go, int layer) {
    go->SetLayer(layer);
    for (const auto& child : go->Children()) SetLayerTree(child.get(), layer);
}

}  // namespace

engine::Component* SceneObjectExtension::GetComponentByName(engine::SceneObject* go,
                                                            const std::string& typeName) {
    return go->GetComponentByTypeName(typeName);
}

engine::Component* SceneObjectExtension::GetComponentInChildByName(engine::SceneObject* go,
                                                                   const std::string& typeName) {
    for (const auto& child : go->Children())
        if (engine::Component* c = child->GetComponentByTypeName(typeName)) return c;
    return nullptr;
}

std::vector<engine::SceneObject*> SceneObjectExtension::GetChilds(engine::SceneObject* go) {
    // A copy of raw pointers: the loop over it survives changes to the child list, but the
    // pointers own nothing.
    std::vector<engine::SceneObject*> out;
    out.reserve(go->Children().size());
    for (const auto& child : go->Children()) out.push_back(child.get());
    return out;
}

void SceneObjectExtension::SetLayer(engine::SceneObject* go, const std::string& layerName, bool isCycle) {
    const int layer = engine::LayerMask::IndexOf(layerName);
    // Leaving before either branch means a tree is never left half changed.
    if (layer < 0) {
        engine::Log::Error("SetLayer: no layer named \"" + layerName + "\" for " + go->GetName());
        return;
    }
    if (isCycle)
        SetLayerTree(go, layer);
    else
        go->SetLayer(layer);
}

void SceneObjectExtension::NotAnInterface(const std::string& typeName) {
    engine::Log::Error(typeName + ": is not an actual interface!");
}

engine::Component* SceneObjectExtension::GetOrAddComponent(engine::SceneObject* go,
                                                           const std::string& typeName) {
    // Looking first keeps a repeated call from adding a second component of the same type.
    if (engine::Component* existing = engine::ComponentRegistry::FindOn(go, typeName)) return existing;
    std::unique_ptr<engine::Component> made = engine::ComponentRegistry::Create(typeName);
    // The registry made nothing for this name, so callers must expect nullptr.
    if (!made) {
        engine::Log::Error(go->GetName() + "can not add component : " + typeName);
        return nullptr;
    }
    // Ownership passes to the object; the returned pointer only refers to the component.
    return go->AddComponent(std::move(made));
}

void SceneObjectExtension::SetChildColor(engine::SceneObject* go, const engine::Color& color) {
    for (engine::Renderer* r : go->CollectInTree<engine::Renderer>(true))
        r->GetMaterial()->SetMainColor(color);
}
