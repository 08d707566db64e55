/*
 * Copies a stage template into the scene, finds the camera below it and gives the camera's target
 * texture to a window's loader.
 */
#include "ui/framework/CameraStage.h"

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Loader.h"
#include "foundation/assets/ResHelper.h"

engine::SceneObject* CameraStage::Build(const std::string& templatePath, const engine::Vector3& position,
                                        engine::ui::Loader* loader, std::string_view who) {
    engine::SceneObject* stage = ResHelper::Instantiate(templatePath);
    if (!stage) return nullptr;
    stage->GetTransform()->SetPosition(position);
    engine::SceneObject* cameraObject = ResHelper::FindObjectByNameInAllChildren(stage, "MainCamera");
    const engine::Camera* camera = cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr;
    const auto& texture = camera ? camera->GetTargetTexture() : nullptr;
    // One check covers a missing child, a child without a camera and a camera without a texture;
    // the caller still receives the stage.
    if (!texture) {
        engine::Log::Error(std::string(who) + ": the scene's MainCamera draws into no texture");
        return stage;
    }
    // The loader is optional. The picture is shown at the texture's own pixel size.
    if (loader)
        loader->ShowCameraTarget(texture, "MainCamera", static_cast<float>(texture->Width()),
                                 static_cast<float>(texture->Height()));
    return stage;
}
