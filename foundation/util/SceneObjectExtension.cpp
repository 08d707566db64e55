#include "foundation/util/SceneObjectExtension.h"

#include "engine/core/Layers.h"

namespace {

void SetLayerTree(engine::GameObject* go, int layer) {
    go->SetLayer(layer);
    for (const auto& child : go->Children()) SetLayerTree(child.get(), layer);
}

}  // namespace

engine::Component* SceneObjectExtension::GetComponentByName(engine::GameObject* go,
                                                            const std::string& typeName) {
    return go->GetComponentByTypeName(typeName);
}

engine::Component* SceneObjectExtension::GetComponentInChildByName(engine::GameObject* go,
                                                                   const std::string& typeName) {
    for (const auto& child : go->Children())
        if (engine::Component* c = child->GetComponentByTypeName(typeName)) return c;
    return nullptr;
}

std::vector<engine::GameObject*> SceneObjectExtension::GetChilds(engine::GameObject* go) {
    std::vector<engine::GameObject*> out;
    out.reserve(go->Children().size());
    for (const auto& child : go->Children()) out.push_back(child.get());
    return out;
}

void SceneObjectExtension::SetLayer(engine::GameObject* go, const std::string& layerName, bool isCycle) {
    const int layer = engine::LayerMask::NameToLayer(layerName);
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
