#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"

namespace engine {

class Material;

enum class ShadowCast { Off = 0, On = 1, BothSides = 2, Only = 3 };

// Base of everything drawn: its materials, shadow flags and bounds. Headless it draws nothing;
// it is visible while it is enabled and its object active.
class Renderer : public Component {
public:
    // The materials shared with other renderers.
    const std::vector<std::shared_ptr<Material>>& GetMaterialAssets() const { return materials; }
    void SetMaterialAssets(std::vector<std::shared_ptr<Material>> value);
    std::shared_ptr<Material> GetMaterialAsset() const;
    void SetMaterialAsset(std::shared_ptr<Material> value);
    // This renderer's own copy of its first material, made on first use so that changes stay
    // here; a renderer without material gets a new one.
    std::shared_ptr<Material> GetMaterial();
    std::vector<std::shared_ptr<Material>> GetMaterials();
    // Taken as this renderer's own material.
    void SetMaterial(std::shared_ptr<Material> value);

    ShadowCast GetShadowCast() const { return shadowCast; }
    void SetShadowCast(ShadowCast value) { shadowCast = value; }
    bool GetReceiveShadows() const { return receiveShadows; }
    void SetReceiveShadows(bool value) { receiveShadows = value; }
    int GetSortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int value) { sortingOrder = value; }

    bool IsVisible() const { return IsLive(); }
    // The box in world space around what it draws.
    Bounds GetBounds() const;
    // In the object's own space; subclasses with geometry answer from it.
    virtual Bounds LocalBounds() const { return localBounds; }
    void SetLocalBounds(const Bounds& value) { localBounds = value; }

    // "materials": list of material objects (see Material::FromFields), "castShadows",
    // "receiveShadows", "sortingOrder", "bounds": {"center", "size"}.
    void ReadFields(const FieldReader& fields) override;

protected:
    Renderer() = default;

private:
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<bool> instanced;  // parallel to materials: the slot holds this renderer's own copy
    ShadowCast shadowCast = ShadowCast::On;
    bool receiveShadows = true;
    int sortingOrder = 0;
    Bounds localBounds;
};

// Draws the mesh of the MeshSlot on its object; its bounds come from that mesh when it has
// vertices, else from its own local bounds.
class MeshRenderer final : public Renderer {
public:
    Bounds LocalBounds() const override;
};

}  // namespace engine
