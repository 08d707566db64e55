/*
 * Keeps a template's path, derives its short name once, and passes each copy request to the
 * template store, so no built object is held here.
 */
#include "engine/assets/TemplateAsset.h"

#include "engine/scene/Templates.h"

namespace engine {

TemplateAsset::TemplateAsset(std::string p) : path(std::move(p)) {
    // A path without a slash is its own name.
    const auto slash = path.rfind('/');
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

SceneObject* TemplateAsset::Copy(Transform* parent) const {
    return Templates::Copy(path, parent);
}

SceneObject* TemplateAsset::Copy(const Vector3& position, const Quaternion& rotation,
                                 Transform* parent) const {
    return Templates::Copy(path, position, rotation, parent);
}

}  // namespace engine
