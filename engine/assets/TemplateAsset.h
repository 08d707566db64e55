#pragma once

#include <string>

#include "engine/math/Math.h"

namespace engine {

class SceneObject;
class Transform;

// An object template of the template store, by its path; each Copy builds a new copy.
class TemplateAsset {
public:
    explicit TemplateAsset(std::string path);

    const std::string& GetPath() const { return path; }
    // The last part of the path ("HpBar" for "Entities/Other/HpBar").
    const std::string& GetName() const { return name; }

    // A copy under `parent` (at the root of the active scene without one); none, logged, when the
    // template cannot be built.
    SceneObject* Copy(Transform* parent = nullptr) const;
    SceneObject* Copy(const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr) const;

private:
    std::string path;
    std::string name;
};

}  // namespace engine
