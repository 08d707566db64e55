#pragma once

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace engine {

// Object templates from <AssetPath>/templates/<path>.json, each file read once per engine.
class Templates {
public:
    // A new copy of the template under `parent` (at the root of the active scene without one), the
    // root keeping its file's local placement. Components have their fields and references before
    // Wake runs. None, with a log line, when the template is missing or broken.
    static SceneObject* Copy(const std::string& path, Transform* parent = nullptr);
    // The same, placed at a world position and rotation before Wake runs.
    static SceneObject* Copy(const std::string& path, const Vector3& position, const Quaternion& rotation,
                             Transform* parent = nullptr);
    // True when the template loads (it is then cached); a missing or broken one logs.
    static bool Has(const std::string& path);
};

}  // namespace engine
