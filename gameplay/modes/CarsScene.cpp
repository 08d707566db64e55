/*
 * Creates the showroom copy and switches the global drawing state that goes with it. Init places
 * the copy and trims its camera's viewport; Show and Hide then toggle the copy together with the
 * fog. The copy is held by a handle that may be empty, so each use checks it first.
 */
#include "gameplay/modes/CarsScene.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "foundation/assets/ResHelper.h"

void CarsScene::Init() {
    ExitDestory = false;
    sceneRoot = ResHelper::Instantiate(RootTemplate);
    engine::SceneObject* root = sceneRoot.Get();
    if (!root) return;  // the lookup has logged it; the garage shows an empty page
    root->GetTransform()->SetPosition({2000, 2000, -1000});
    engine::Transform* cameraObject = root->GetTransform()->Find("MainCamera");
    engine::Camera* camera =
        cameraObject ? cameraObject->GetSceneObject()->GetComponent<engine::Camera>() : nullptr;
    if (!camera) {
        engine::Log::Error("CarsScene: the showroom has no \"MainCamera\" with a camera");
        return;
    }
    camera->SetRect(
        ShowroomViewport(static_cast<float>(engine::Screen::Height()), engine::Screen::SafeArea()));
}

// With a height of 2000 and a safe area at y = 60 that is 1840 high, top is 100, cut is 0.1 and
// the result is {0, 0.1, 1, 0.9}. The height is a divisor and must not be zero.
engine::Rect CarsScene::ShowroomViewport(float screenHeight, const engine::Rect& safeArea) {
    const float top = screenHeight - safeArea.y - safeArea.height;
    const float cut = 2 * top / screenHeight;
    return {0, cut, 1, 1 - cut};
}

void CarsScene::Show() {
    // Shared floats reach every shader that reads them, so values left by a level would bend the
    // cars here too.
    for (const char* axis : {"_Global_WorldCurved_X", "_Global_WorldCurved_Y", "_Global_WorldCurved_Z"})
        engine::Shader::SetSharedFloat(axis, 0);
    engine::RenderSettings::SetFog(false);
    if (engine::SceneObject* root = sceneRoot.Get()) root->SetActive(true);
}

void CarsScene::Hide() {
    engine::RenderSettings::SetFog(true);
    if (engine::SceneObject* root = sceneRoot.Get()) root->SetActive(false);
}

void CarsScene::Destroy() {
    if (engine::SceneObject* root = sceneRoot.Get()) engine::Object::Destroy(root);
}

engine::Transform* CarsScene::GetSceneRoot() {
    engine::SceneObject* root = sceneRoot.Get();
    return root ? root->GetTransform() : nullptr;
}
