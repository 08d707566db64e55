#include "engine/assets/TemplateAsset.h"

#include "engine/scene/Templates.h"

namespace engine {

TemplateAsset::TemplateAsset(std::string p) : path(std::move(p)) {
    const auto slash = path.rfind('/');
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

GameObject* TemplateAsset::Instantiate(Transform* parent) const {
    return Templates::Instantiate(path, parent);
}

GameObject* TemplateAsset::Instantiate(const Vector3& position, const Quaternion& rotation,
                                       Transform* parent) const {
    return Templates::Instantiate(path, position, rotation, parent);
}

}  // namespace engine
