/*
 * Manages a renderer's materials, reads its fields and works out its bounds. A material slot
 * starts out shared and becomes a private copy when GetMaterial or GetMaterials first asks for it.
 * The instanced flags record which slots are private, so they must change together with the
 * materials.
 */
#include "engine/render/Renderer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/FieldReader.h"

namespace engine {

void Renderer::SetMaterialAssets(std::vector<std::shared_ptr<Material>> value) {
    materials = std::move(value);
    // New assets count as shared, so the next GetMaterial makes a fresh copy.
    instanced.assign(materials.size(), false);
}

std::shared_ptr<Material> Renderer::GetMaterialAsset() const {
    return materials.empty() ? nullptr : materials[0];
}

void Renderer::SetMaterialAsset(std::shared_ptr<Material> value) {
    if (materials.empty()) {
        materials.push_back(std::move(value));
        instanced.push_back(false);
    } else {
        materials[0] = std::move(value);
        instanced[0] = false;
    }
}

std::shared_ptr<Material> Renderer::GetMaterial() {
    // Makes sure slot 0 exists before its flag is read.
    if (materials.empty()) SetMaterialAsset(nullptr);
    if (!instanced[0]) {
        materials[0] = materials[0] ? Material::InstanceOf(*materials[0]) : std::make_shared<Material>();
        instanced[0] = true;
    }
    return materials[0];
}

std::vector<std::shared_ptr<Material>> Renderer::GetMaterials() {
    for (std::size_t i = 0; i < materials.size(); ++i)
        if (!instanced[i]) {
            // A shared slot is replaced by its copy once; later calls return that same copy, and
            // an empty slot gets a new material.
            materials[i] = materials[i] ? Material::InstanceOf(*materials[i]) : std::make_shared<Material>();
            instanced[i] = true;
        }
    return materials;
}

void Renderer::SetMaterial(std::shared_ptr<Material> value) {
    SetMaterialAsset(std::move(value));
    // Must follow SetMaterialAsset, which creates slot 0 if needed and clears its flag.
    instanced[0] = true;
}

Bounds Renderer::GetBounds() const {
    const Transform* t = GetTransform();
    // LocalBounds is virtual, so a MeshRenderer supplies its mesh's box here; without a transform
    // the box stays in local space.
    return t ? LocalBounds().Transformed(t->LocalToWorldMatrix()) : LocalBounds();
}

void Renderer::ReadFields(const FieldReader& fields) {
    // A present list replaces all materials, even when empty; without the key they stay.
    if (fields.Has("materials")) {
        std::vector<std::shared_ptr<Material>> read;
        for (const FieldReader& m : fields.Objects("materials")) read.push_back(Material::FromFields(m));
        SetMaterialAssets(std::move(read));
    }
    shadowCast = fields.ReadEnum("castShadows", shadowCast,
                                 {{"Off", ShadowCast::Off},
                                  {"On", ShadowCast::On},
                                  {"BothSides", ShadowCast::BothSides},
                                  {"Only", ShadowCast::Only}});
    receiveShadows = fields.ReadBool("receiveShadows", receiveShadows);
    sortingOrder = fields.ReadInt("sortingOrder", sortingOrder);
    if (fields.Has("bounds")) {
        const FieldReader b = fields.Object("bounds");
        // The file gives the full size but Bounds takes half of it: a size of (2, 4, 6) is stored
        // as (1, 2, 3).
        localBounds = {b.ReadVector3("center", localBounds.center),
                       b.ReadVector3("size", localBounds.Size()) * 0.5f};
    }
}

Bounds MeshRenderer::LocalBounds() const {
    if (const auto* filter = GetComponent<MeshSlot>();
        filter && filter->GetMesh() && filter->GetMesh()->VertexCount() > 0)
        return filter->GetMesh()->GetBounds();
    // The qualified name calls the base version; a plain call would recurse.
    return Renderer::LocalBounds();
}

}  // namespace engine
