#include "engine/ui/Loader.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Package.h"
#include "engine/ui/PackageDesc.h"
#include "engine/ui/PackageJson.h"
#include "engine/ui/PageBindings.h"
#include "engine/ui/Panel.h"

namespace engine::ui {

Loader::Loader() = default;
Loader::~Loader() = default;

// An address equal to the current one returns early, so setting it again does not repeat a load.
// ClearContent comes before LoadContent because it reads `external`, which must still describe the
// old texture.
void Loader::SetUrl(const std::string& value) {
    if (value == url) return;
    ClearContent();
    url = value;
    loadFailed = false;
    UpdatePageBinding(PageBinding::Icon);
    LoadContent();
}

void Loader::SetFill(FitMode value) {
    fill = value;
    UpdateLayout();
}
void Loader::SetOnlyShrink(bool value) {
    onlyShrink = value;
    UpdateLayout();
}
void Loader::SetAlign(HAlign value) {
    align = value;
    UpdateLayout();
}
void Loader::SetVerticalAlign(VAlign value) {
    verticalAlign = value;
    UpdateLayout();
}
void Loader::SetAutoSize(bool value) {
    autoSize = value;
    UpdateLayout();
}
void Loader::SetFillAmount(float value) {
    // No layout follows, since contentRect does not depend on the fill amount.
    fillAmount = std::clamp(value, 0.0f, 1.0f);
}

Panel* Loader::GetComponent() const {
    return content ? dynamic_cast<Panel*>(content.get()) : nullptr;
}

void Loader::SetTexture(std::shared_ptr<LoaderTexture> value) {
    // This also resets `external`, so a texture given by the caller is not passed to
    // ReleaseOutside later.
    ClearContent();
    texture = std::move(value);
    if (texture) sourceContentSize = {texture->width, texture->height};
    UpdateLayout();
}

void Loader::ShowCameraTarget(const std::shared_ptr<RenderTexture>& target, const std::string& name,
                              float width, float height) {
    if (!target) {
        Log::Warning("UI loader " + GetName() + ": no camera target to show for " + name);
        SetTexture(nullptr);
        return;
    }
    SetTexture(std::make_shared<LoaderTexture>(LoaderTexture{name, width, height}));
    // Set after SetTexture, whose ClearContent resets both camera fields. The pointer is weak, so
    // the loader does not keep the target alive.
    cameraTarget = target;
    showsCamera = true;
}

void Loader::LoadContent() {
    if (url.empty()) return;
    if (url.rfind("pkg://", 0) != 0) {
        // Marks the coming texture as one that ClearContent must hand to ReleaseOutside; package
        // pictures are not.
        external = true;
        FetchOutside();
        return;
    }
    PackageItem* item = Package::FindByAddress(url);
    if (!item) {
        Log::Warning("UI loader " + GetName() + ": no package item " + url);
        return;
    }
    if (item->type == ItemKind::Image) {
        texture = std::make_shared<LoaderTexture>(LoaderTexture{item->name, item->width, item->height});
        sourceContentSize = {item->width, item->height};
    } else if (item->type == ItemKind::Component) {
        content = Package::CreateFromItem(Package::FindSharedByAddress(url), 0);
        if (!content) return;
        content->displayOwner = this;
        sourceContentSize = content->GetSize();
        // Content made while the loader is off stage stays off until SetOnStage passes the change
        // on.
        if (IsOnStage()) content->SetOnStage(true);
    } else {
        Log::Warning("UI loader " + GetName() + ": item " + url + " is neither a picture nor a component");
        return;
    }
    UpdateLayout();
}

void Loader::OnOutsideLoaded(std::shared_ptr<LoaderTexture> value) {
    // An answer may come after the address was emptied or the loader disposed; the texture is then
    // given straight back.
    if (url.empty() || IsDisposed()) {
        ReleaseOutside(value);
        return;
    }
    texture = std::move(value);
    loadFailed = false;
    if (texture) sourceContentSize = {texture->width, texture->height};
    UpdateLayout();
}

void Loader::OnOutsideFailed() {
    loadFailed = true;
}

void Loader::ClearContent() {
    // Must precede the resets below, which drop both the texture and the flag tested here.
    if (texture && external) ReleaseOutside(texture);
    texture.reset();
    cameraTarget.reset();
    showsCamera = false;
    external = false;
    if (content) {
        // Moved out of the member first, so code called from here that asks the loader for its
        // content finds none.
        WidgetPtr<Widget> old = std::move(content);
        old->displayOwner = nullptr;
        if (old->IsOnStage()) old->SetOnStage(false);
    }
    sourceContentSize = {0, 0};
    contentRect = {};
}

// Scales the source to the loader's box, then aligns it. A 200x100 source in a 100x100 loader
// gives factors 0.5 and 1: Fit uses 0.5 for 100x50, Cover uses 1 for 200x100, and a mode without
// its own case keeps both for 100x100.
void Loader::UpdateLayout() {
    if (!content && !texture) {
        contentRect = {};
        return;
    }
    const float sw = sourceContentSize.x, sh = sourceContentSize.y;
    if (autoSize) {
        // SetSize can lead to AfterResize; the flag keeps that from starting a second layout
        // inside this one.
        updatingLayout = true;
        SetSize(sw, sh);
        updatingLayout = false;
    }
    float sx = 1, sy = 1;
    // A source without width or height keeps scale 1, which avoids dividing by zero.
    if (fill != FitMode::None && !autoSize && sw > 0 && sh > 0) {
        sx = GetWidth() / sw;
        sy = GetHeight() / sh;
        switch (fill) {
            case FitMode::Fit:
                sx = sy = std::min(sx, sy);
                break;
            case FitMode::FitHeight:
                sx = sy;
                break;
            case FitMode::FitWidth:
                sy = sx;
                break;
            case FitMode::Cover:
                sx = sy = std::max(sx, sy);
                break;
            default:
                break;
        }
        if (onlyShrink) {
            sx = std::min(sx, 1.0f);
            sy = std::min(sy, 1.0f);
        }
    }
    const float cw = sw * sx, ch = sh * sy;
    // Content wider than the box gets a negative offset unless aligned left: 200 wide, centred in
    // 100, starts at -50.
    const float nx = align == HAlign::Left     ? 0
                     : align == HAlign::Center ? (GetWidth() - cw) / 2
                                               : GetWidth() - cw;
    const float ny = verticalAlign == VAlign::Top      ? 0
                     : verticalAlign == VAlign::Middle ? (GetHeight() - ch) / 2
                                                       : GetHeight() - ch;
    contentRect = {nx, ny, cw, ch};
    if (content) {
        // The component is scaled, not resized, so its own size stays as built.
        content->SetXY(nx, ny);
        content->SetScale(sx, sy);
    }
}

void Loader::AfterResize() {
    if (!updatingLayout) UpdateLayout();
}

Widget* Loader::HitTest(Vector2 local) {
    if (!CanBeHit()) return nullptr;
    // The content is asked first, so a widget inside it wins over the loader itself.
    if (content)
        if (Widget* hit = content->HitTest(content->ParentToLocal(local))) return hit;
    return HitTestRect(local) ? this : nullptr;
}

void Loader::SetOnStage(bool value) {
    Widget::SetOnStage(value);
    if (content && !IsDisposed()) content->SetOnStage(value);
}

void Loader::OnDispose() {
    ClearContent();
}

// Fields are written directly, without a layout for each; the address comes last, so the content
// is laid out with the settings already read.
void Loader::ReadOwnDesc(const ChildDesc& desc) {
    Widget::ReadOwnDesc(desc);
    const auto& p = desc.props;
    fill = pj::Fill(p, "fill", fill);
    align = pj::Align(p, "align", align);
    verticalAlign = pj::VertAlign(p, "verticalAlign", verticalAlign);
    autoSize = pj::Bool(p, "autoSize", autoSize);
    onlyShrink = pj::Bool(p, "onlyShrink", onlyShrink);
    color = pj::ColorOf(p, "color", color);
    fillStyle = pj::FillStyleOf(p, "fillStyle", fillStyle);
    SetFillAmount(pj::Float(p, "fillAmount", fillAmount));
    const std::string u = pj::String(p, "url");
    if (!u.empty()) SetUrl(u);
}

void ModelLoader::SetModel(SceneObject* value, bool owns, float scaleValue) {
    // Releasing here would destroy the very object being set if it was owned, so just the
    // ownership and scale change.
    if (value == model.Get()) {
        ownsModel = owns;
        modelScale = scaleValue;
        return;
    }
    ReleaseModel();
    model = value;
    ownsModel = owns;
    modelScale = scaleValue;
}

// A borrowed model is merely forgotten; an owned one is destroyed.
void ModelLoader::ReleaseModel() {
    if (ownsModel)
        if (SceneObject* m = model.Get()) Object::Destroy(m);
    model.Reset();
}

void ModelLoader::OnDispose() {
    ReleaseModel();
}

void ModelLoader::ReadOwnDesc(const ChildDesc& desc) {
    Widget::ReadOwnDesc(desc);
    url = pj::String(desc.props, "url", url);
}

}  // namespace engine::ui
