#pragma once

#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Widget.h"

namespace engine {
class RenderTexture;
}  // namespace engine

namespace engine::ui {

class Panel;

// A picture loaded from outside the packages; headless it is a name and a size.
struct LoaderTexture {
    std::string name;
    float width = 0, height = 0;
};

// Shows a package picture, a package component or an external picture by URL, fitted by its fill
// mode. Subclasses made through the factory's loader extension load external pictures.
class Loader : public Widget {
public:
    Loader();
    ~Loader() override;
    WidgetKind GetWidgetKind() const override { return WidgetKind::Loader; }

    const std::string& GetUrl() const { return url; }
    void SetUrl(const std::string& value);
    std::string GetIcon() const override { return url; }
    void SetIcon(const std::string& value) override { SetUrl(value); }

    FitMode GetFill() const { return fill; }
    void SetFill(FitMode value);
    bool OnlyShrinks() const { return onlyShrink; }
    void SetOnlyShrink(bool value);
    HAlign GetAlign() const { return align; }
    void SetAlign(HAlign value);
    VAlign GetVerticalAlign() const { return verticalAlign; }
    void SetVerticalAlign(VAlign value);
    // The loader takes the content's size.
    bool IsAutoSize() const { return autoSize; }
    void SetAutoSize(bool value);
    Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }
    // How the fill amount shows a part of a picture, as for images. The package format gives a
    // loader an amount only, so one that names no style fills from the top down.
    FillStyle GetFillStyle() const { return fillStyle; }
    void SetFillStyle(FillStyle value) { fillStyle = value; }
    float GetFillAmount() const { return fillAmount; }
    void SetFillAmount(float value);

    // The component shown when the URL names a package component; none otherwise.
    Panel* GetComponent() const;
    // The picture shown: a package image's name and size, or an external texture.
    const std::shared_ptr<LoaderTexture>& GetTexture() const { return texture; }
    void SetTexture(std::shared_ptr<LoaderTexture> value);
    // Shows what a camera draws into `target`, `width` x `height` pixels, named `name`.
    void ShowCameraTarget(const std::shared_ptr<RenderTexture>& target, const std::string& name, float width,
                          float height);
    // The camera target shown, while it lives; none for every other picture.
    std::shared_ptr<RenderTexture> GetCameraTarget() const { return cameraTarget.lock(); }
    // The picture shown is a camera's, whether or not that camera still lives.
    bool ShowsCameraTarget() const { return showsCamera; }
    // The content's place inside the loader after fitting.
    Rect GetContentRect() const { return contentRect; }
    // An external load failed and nothing is shown.
    bool IsLoadFailed() const { return loadFailed; }

    Widget* HitTest(Vector2 local) override;
    void ReadOwnDesc(const ChildDesc& desc) override;
    void SetOnStage(bool value) override;
    // Internal: frees the shown content.
    void ClearContent();

protected:
    // Starts loading an external URL; the default shows nothing. Call OnOutsideLoaded or
    // OnOutsideFailed, now or later.
    virtual void FetchOutside() {}
    // Releases an external texture that is no longer shown.
    virtual void ReleaseOutside(const std::shared_ptr<LoaderTexture>& value) { (void)value; }
    void OnOutsideLoaded(std::shared_ptr<LoaderTexture> value);
    void OnOutsideFailed();

    void AfterResize() override;
    void OnDispose() override;

private:
    void LoadContent();
    void UpdateLayout();

    std::string url;
    FitMode fill = FitMode::None;
    HAlign align = HAlign::Left;
    VAlign verticalAlign = VAlign::Top;
    bool onlyShrink = false;
    bool autoSize = false;
    bool external = false;
    bool loadFailed = false;
    bool updatingLayout = false;
    Color color;
    FillStyle fillStyle = FillStyle::Vertical;
    float fillAmount = 1;
    Vector2 sourceContentSize{0, 0};
    Rect contentRect;
    std::shared_ptr<LoaderTexture> texture;
    std::weak_ptr<RenderTexture> cameraTarget;  // what a window shows for `texture`, when set
    bool showsCamera = false;
    WidgetPtr<Widget> content;  // the component of a component URL
};

// Holds a 3D model or animated asset shown inside the UI.
class ModelLoader final : public Widget {
public:
    WidgetKind GetWidgetKind() const override { return WidgetKind::ModelLoader; }

    // An asset path or URL of an animated asset.
    const std::string& GetUrl() const { return url; }
    void SetUrl(std::string value) { url = std::move(value); }
    std::string GetIcon() const override { return url; }
    void SetIcon(const std::string& value) override { url = value; }

    // Shows a scene object; with `ownsModel` the object is destroyed when replaced or when the
    // loader is disposed.
    void SetModel(SceneObject* model, bool ownsModel = true, float modelScale = 1);
    SceneObject* GetModel() const { return model.Get(); }
    float GetModelScale() const { return modelScale; }
    void SetModelScale(float value) { modelScale = value; }

    void ReadOwnDesc(const ChildDesc& desc) override;

protected:
    void OnDispose() override;

private:
    void ReleaseModel();

    std::string url;
    Handle<SceneObject> model;
    bool ownsModel = false;
    float modelScale = 1;
};

}  // namespace engine::ui
