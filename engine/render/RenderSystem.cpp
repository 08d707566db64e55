/*
 * Keeps the list of cameras, draws them late in each frame and logs the draws. Cameras are held by
 * handle, so one that has been destroyed is skipped when the list is read.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace engine {

RenderSystem& RenderSystem::Get() {
    return Engine::Instance().GetOrAddSystem<RenderSystem>();
}

void RenderSystem::AddCamera(Camera* camera) {
    // Removing first prevents duplicates and moves a camera added again to the end.
    RemoveCamera(camera);
    cameras.emplace_back(camera);
}

void RenderSystem::RemoveCamera(Camera* camera) {
    std::erase_if(cameras, [camera](const Handle<Camera>& h) { return !h || h.Get() == camera; });
}

std::vector<Camera*> RenderSystem::Cameras() const {
    std::vector<Camera*> out;
    for (const auto& h : cameras)
        if (Camera* c = h.Get()) out.push_back(c);
    return out;
}

void RenderSystem::RecordRender(Camera& camera) {
    const long frame = Time::FrameCount();
    // The first draw of a new frame drops the old records; later draws in that frame append.
    if (frame != rendersFrame) {
        renders.clear();
        rendersFrame = frame;
    }
    renders.push_back(
        {Handle<Camera>(&camera), camera.GetSceneObject()->GetName(), renderSettings.fog, frame});
}

void RenderSystem::LateFrame(float) {
    std::vector<Camera*> order = Cameras();
    // Lowest depth draws first; the stable sort keeps cameras of equal depth in the order they
    // were enabled.
    std::stable_sort(order.begin(), order.end(),
                     [](const Camera* a, const Camera* b) { return a->GetDepth() < b->GetDepth(); });
    std::vector<Handle<Camera>> handles(order.begin(), order.end());
    // A listener may disable or destroy a later camera.
    for (const auto& h : handles)
        if (Camera* c = h.Get(); c && c->IsLive()) c->Render();
}

void RenderSystem::Shutdown() {
    cameras.clear();
    renders.clear();
    globals = {};
    renderSettings.skybox.reset();
}

}  // namespace engine
