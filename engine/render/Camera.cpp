/*
 * Registers cameras with the render system while they are active, and converts points between
 * world, viewport and pixel space. WorldToView and ViewToWorld hold the projection maths, and the
 * pixel versions add only the camera's rectangle on top. Both directions take the aspect from
 * GetAspect and the perspective slope from TanHalfFov, so they stay inverses of each other. Scene
 * data goes through the same setters as code does wherever a value has limits.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/scene/FieldReader.h"

namespace engine {
namespace {

// Keeps divisions away from zero without changing the sign.
float NonZero(float v) {
    // Values closer to zero than this are pushed out to it, so -1e-9 becomes -1e-6 and zero
    // becomes +1e-6.
    constexpr float tiny = 1e-6f;
    if (std::fabs(v) >= tiny) return v;
    return v < 0 ? -tiny : tiny;
}

}  // namespace

Camera* Camera::Main() {
    for (Camera* c : RenderSystem::Get().Cameras())
        if (c->IsLive() && c->GetSceneObject()->HasTag(MainCameraTag)) return c;
    return nullptr;
}

// The list is the caller's own, but its pointers do not keep the cameras alive.
std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> out;
    for (Camera* c : RenderSystem::Get().Cameras())
        if (c->IsLive()) out.push_back(c);
    return out;
}

void Camera::OnActivated() {
    RenderSystem::Get().AddCamera(this);
}

void Camera::OnDeactivated() {
    // Looks the system up without assuming it exists, so a camera switched off when there is no
    // render system does nothing here.
    if (auto* system = Engine::Instance().FindSystem<RenderSystem>()) system->RemoveCamera(this);
}

void Camera::SetFieldOfView(float degrees) {
    if (!std::isfinite(degrees)) {
        Log::Warning("Camera: ignoring a field of view that is not a number");
        return;
    }
    fieldOfView = std::clamp(degrees, 0.01f, 179.0f);
}

void Camera::SetNearClipPlane(float value) {
    if (std::isfinite(value)) nearClipPlane = std::max(value, 0.01f);
}

void Camera::SetFarClipPlane(float value) {
    // The floor depends on the near plane at the time of the call, which is why ReadFields sets
    // the near plane first.
    if (std::isfinite(value)) farClipPlane = std::max(value, nearClipPlane + 0.01f);
}

void Camera::SetOrthographicSize(float value) {
    if (std::isfinite(value)) orthographicSize = value;
}

void Camera::SetRect(const Rect& value) {
    // Clamps the edges rather than the size, so a rectangle hanging over the border is cut, not
    // shifted: x -0.25 with width 0.5 becomes x 0 with width 0.25. One wholly outside ends up with
    // no area.
    const float x0 = std::clamp(value.x, 0.0f, 1.0f), y0 = std::clamp(value.y, 0.0f, 1.0f);
    const float x1 = std::clamp(value.x + value.width, 0.0f, 1.0f);
    const float y1 = std::clamp(value.y + value.height, 0.0f, 1.0f);
    rect = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Rect Camera::GetPixelRect() const {
    const float w =
        targetTexture ? static_cast<float>(targetTexture->Width()) : static_cast<float>(Screen::Width());
    const float h =
        targetTexture ? static_cast<float>(targetTexture->Height()) : static_cast<float>(Screen::Height());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

int Camera::PixelWidth() const {
    // Rounds to the nearest pixel, halves upwards: half of a 1365 pixel wide target is 682.5 and
    // gives 683.
    return static_cast<int>(std::lround(GetPixelRect().width));
}
int Camera::PixelHeight() const {
    return static_cast<int>(std::lround(GetPixelRect().height));
}

float Camera::GetAspect() const {
    // Zero means no override, which is why SetAspect ignores values that are not positive. A
    // rectangle without height gives 1 instead of dividing by zero.
    if (aspectOverride > 0) return aspectOverride;
    const Rect r = GetPixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

void Camera::SetAspect(float value) {
    if (std::isfinite(value) && value > 0) aspectOverride = value;
}

float Camera::TanHalfFov() const {
    // Half the view height at distance 1: a 90 degree field of view gives 1. The 179 degree limit
    // keeps the half angle below 90, where the tangent has no finite value.
    return std::tan(fieldOfView * 0.5f * Maths::kRadPerDeg);
}

Vector3 Camera::WorldToView(const Vector3& world) const {
    const Transform* t = GetTransform();
    // Undoes the camera's position and then its rotation; the transform's scale plays no part.
    const Vector3 p = Quat::Inverse(t->GetRotation()) * (world - t->GetPosition());
    const float aspect = GetAspect();
    float nx, ny;
    if (orthographic) {
        nx = p.x / NonZero(orthographicSize * aspect);
        ny = p.y / NonZero(orthographicSize);
    } else {
        const float tanHalf = TanHalfFov();
        // The visible half width grows with distance. With a 90 degree view and aspect 1, a point
        // 1 right and 2 ahead gives 1 / 2 = 0.5, so viewport x is 0.75. Behind the camera z is
        // negative and x and y come out mirrored, so callers must check the sign of the returned
        // z.
        nx = p.x / NonZero(p.z * tanHalf * aspect);
        ny = p.y / NonZero(p.z * tanHalf);
    }
    return {0.5f + 0.5f * nx, 0.5f + 0.5f * ny, p.z};
}

Vector3 Camera::ViewToWorld(const Vector3& viewport) const {
    const float nx = viewport.x * 2.0f - 1.0f, ny = viewport.y * 2.0f - 1.0f;
    const float aspect = GetAspect();
    Vector3 p;
    if (orthographic) {
        p = {nx * orthographicSize * aspect, ny * orthographicSize, viewport.z};
    } else {
        const float tanHalf = TanHalfFov();
        // Multiplies by the distance that WorldToView divided by. At z 0 every perspective
        // viewport point therefore lands on the camera's own position.
        p = {nx * viewport.z * tanHalf * aspect, ny * viewport.z * tanHalf, viewport.z};
    }
    const Transform* t = GetTransform();
    return t->GetPosition() + t->GetRotation() * p;
}

Vector3 Camera::ViewToPixel(const Vector3& viewport) const {
    const Rect r = GetPixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::PixelToView(const Vector3& screen) const {
    const Rect r = GetPixelRect();
    // NonZero keeps the result finite when the camera's rectangle has no width or height.
    return {(screen.x - r.x) / NonZero(r.width), (screen.y - r.y) / NonZero(r.height), screen.z};
}

Vector3 Camera::WorldToPixel(const Vector3& world) const {
    return ViewToPixel(WorldToView(world));
}

Vector3 Camera::PixelToWorld(const Vector3& screen) const {
    return ViewToWorld(PixelToView(screen));
}

Ray Camera::RayThroughView(const Vector3& viewport) const {
    // Joining a near and a far point serves both projections: perspective rays fan out from the
    // camera, orthographic ones run parallel.
    const Vector3 nearPoint = ViewToWorld({viewport.x, viewport.y, nearClipPlane});
    const Vector3 farPoint = ViewToWorld({viewport.x, viewport.y, farClipPlane});
    return {nearPoint, Vec3::Normalized(farPoint - nearPoint)};
}

Ray Camera::RayThroughPixel(const Vector3& screen) const {
    return RayThroughView(PixelToView(screen));
}

void Camera::Render() {
    SceneObject* owner = GetSceneObject();
    if (!owner) return;
    // A listener may destroy this camera in BeforeDraw. The handle then tests false, and the draw
    // stops before it touches a dead object; AfterDraw is not called in that case.
    Handle<Camera> self(this);
    for (CameraRenderListener* l : owner->GetComponents<CameraRenderListener>()) l->BeforeDraw(*this);
    if (!self) return;
    RenderSystem::Get().RecordRender(*this);
    for (CameraRenderListener* l : owner->GetComponents<CameraRenderListener>()) l->AfterDraw(*this);
}

void Camera::ReadFields(const FieldReader& fields) {
    // Each read passes the current value as its fallback, so a field left out keeps what the
    // camera already had.
    SetFieldOfView(fields.ReadFloat("fieldOfView", fieldOfView));
    SetNearClipPlane(fields.ReadFloat("nearClipPlane", nearClipPlane));
    SetFarClipPlane(fields.ReadFloat("farClipPlane", farClipPlane));
    orthographic = fields.ReadBool("orthographic", orthographic);
    SetOrthographicSize(fields.ReadFloat("orthographicSize", orthographicSize));
    depth = fields.ReadFloat("depth", depth);
    cullingMask = fields.ReadInt("cullingMask", cullingMask);
    backgroundColor = fields.ReadColor("backgroundColor", backgroundColor);
    backdrop = fields.ReadEnum("backdrop", backdrop,
                               {{"Skybox", Backdrop::Sky},
                                {"Color", Backdrop::Color},
                                {"Depth", Backdrop::DepthOnly},
                                {"Nothing", Backdrop::Keep}});
    // A texture of its own to draw into: [width, height].
    if (fields.Has("targetTexture")) {
        const auto size = fields.ReadArray<int>("targetTexture");
        // A refused size leaves the present target texture in place. The limits are checked before
        // the texture is made.
        if (size.size() == 2 && size[0] > 0 && size[1] > 0 && size[0] <= 4096 && size[1] <= 4096) {
            auto texture = std::make_shared<RenderTexture>(size[0], size[1]);
            texture->Create();
            SetTargetTexture(std::move(texture));
        } else {
            Log::Warning(fields.Where() +
                         ": 'targetTexture' needs [width, height] within 1..4096; none made");
        }
    }
    if (fields.Has("rect")) {
        const auto r = fields.ReadArray<float>("rect");
        if (r.size() == 4)
            SetRect({r[0], r[1], r[2], r[3]});
        else
            Log::Warning(fields.Where() + ": 'rect' needs [x, y, width, height]; keeping the full view");
    }
}

}  // namespace engine
