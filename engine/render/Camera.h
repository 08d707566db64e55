#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Ray.h"
#include "engine/render/Rect.h"

namespace engine {

class Camera;
class RenderTexture;

enum class Backdrop { Sky = 1, Color = 2, DepthOnly = 3, Keep = 4 };

// Components on a camera's object that want to run right before and after that camera draws. They
// are called whether or not they are enabled, so they can act on their own enabled flag.
class CameraRenderListener {
public:
    virtual void BeforeDraw(Camera& camera) { (void)camera; }
    virtual void AfterDraw(Camera& camera) { (void)camera; }

protected:
    ~CameraRenderListener() = default;
};

// A view into the world. It looks along its transform's +z with +y up; screen points are pixels
// from the bottom-left corner of the screen (or of its target texture), with z the distance in
// front of the camera in world units. Viewport points are 0..1 over the camera's own rectangle.
class Camera final : public Component {
public:
    static constexpr const char* MainCameraTag = "MainCamera";

    // The first enabled camera tagged "MainCamera", in the order they were enabled; none when
    // there is none.
    static Camera* Main();
    static std::vector<Camera*> AllCameras();

    float GetFieldOfView() const { return fieldOfView; }  // vertical, degrees
    void SetFieldOfView(float degrees);                   // kept within 0.01..179
    float GetNearClipPlane() const { return nearClipPlane; }
    void SetNearClipPlane(float value);
    float GetFarClipPlane() const { return farClipPlane; }
    void SetFarClipPlane(float value);
    bool IsOrthographic() const { return orthographic; }
    void SetOrthographic(bool value) { orthographic = value; }
    float GetOrthographicSize() const { return orthographicSize; }  // half the view height
    void SetOrthographicSize(float value);
    float GetDepth() const { return depth; }  // lower draws first
    void SetDepth(float value) { depth = value; }
    int GetCullingMask() const { return cullingMask; }
    void SetCullingMask(int value) { cullingMask = value; }
    Backdrop GetBackdrop() const { return backdrop; }
    void SetBackdrop(Backdrop value) { backdrop = value; }
    Color GetBackgroundColor() const { return backgroundColor; }
    void SetBackgroundColor(const Color& value) { backgroundColor = value; }

    // The normalised viewport rectangle on the screen or target texture; kept within 0..1.
    Rect GetRect() const { return rect; }
    void SetRect(const Rect& value);
    const std::shared_ptr<RenderTexture>& GetTargetTexture() const { return targetTexture; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> value) { targetTexture = std::move(value); }

    Rect GetPixelRect() const;
    int PixelWidth() const;
    int PixelHeight() const;
    // Width over height of the pixel rectangle unless set; ResetAspect goes back to that.
    float GetAspect() const;
    void SetAspect(float value);
    void ResetAspect() { aspectOverride = 0; }

    Vector3 WorldToView(const Vector3& world) const;
    Vector3 ViewToWorld(const Vector3& viewport) const;
    Vector3 WorldToPixel(const Vector3& world) const;
    Vector3 PixelToWorld(const Vector3& screen) const;
    Vector3 PixelToView(const Vector3& screen) const;
    Vector3 ViewToPixel(const Vector3& viewport) const;
    // The ray from the near plane through that point, away from the camera.
    Ray RayThroughView(const Vector3& viewport) const;
    Ray RayThroughPixel(const Vector3& screen) const;

    // One headless draw: the listeners on the camera's object run around it and the engine
    // records it. The engine draws every enabled camera late in every frame, lowest depth first.
    void Render();

    void ReadFields(const FieldReader& fields) override;

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    float TanHalfFov() const;

    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    float depth = 0.0f;
    int cullingMask = ~0;
    Backdrop backdrop = Backdrop::Sky;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0.0f};
    Rect rect{0, 0, 1, 1};
    float aspectOverride = 0;
    std::shared_ptr<RenderTexture> targetTexture;
};

}  // namespace engine
