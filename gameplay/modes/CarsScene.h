#pragma once

#include "engine/core/Object.h"
#include "engine/render/Rect.h"
#include "foundation/scenes/LogicSceneBase.h"

namespace engine {
class SceneObject;
}

// The garage page's 3D showroom: a copy of "CarsSceneRoot" placed far from the track, drawn unbent
// and without fog while it shows. Kept after its first entry.
class CarsScene final : public LogicSceneBase {
public:
    static constexpr const char* RootTemplate = "CarsSceneRoot";

    void Init() override;
    void Show() override;
    void Hide() override;
    void Destroy() override;
    engine::Transform* GetSceneRoot() override;

    // The showroom camera's normalised viewport on a screen `screenHeight` pixels high with that
    // safe area (pixels, origin bottom-left). The bottom is cut by twice the top inset.
    static engine::Rect ShowroomViewport(float screenHeight, const engine::Rect& safeArea);

    engine::Handle<engine::SceneObject> sceneRoot;
};
