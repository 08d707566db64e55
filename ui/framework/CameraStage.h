#pragma once

#include <string>
#include <string_view>

#include "engine/math/Math.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Loader;
}  // namespace engine::ui

// A 3D stage shown in a window: an object template whose child "MainCamera" draws into the picture
// a loader shows (the Christmas decoration, the trial car).
class CameraStage {
public:
    CameraStage() = delete;

    // The stage copied from `templatePath` and placed at `position`, away from the level; none when
    // the template is missing. A stage without a camera texture is kept and logged under `who`.
    static engine::SceneObject* Build(const std::string& templatePath, const engine::Vector3& position,
                                      engine::ui::Loader* loader, std::string_view who);
};
