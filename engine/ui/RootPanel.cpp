/*
 * Fits the UI to the screen, plays sounds through a hook and manages the open popups. A new design
 * size or screen size runs ApplyScreenSize, which derives uiScale and sets the root's scale and
 * size so that together they cover the screen. An open popup is held twice: as a child of the
 * root, which owns it, and as a handle in `popups`, ordered by opening. ShowPopup adds to both and
 * HidePopup takes from both, while handles whose widget is gone are swept out or skipped.
 */
#include "engine/ui/RootPanel.h"

#include <algorithm>

#include "engine/ui/Stage.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

RootPanel::RootPanel() {
    SetName("RootPanel");
    SetSceneObjectName("RootPanel");
}

RootPanel* RootPanel::Get() {
    UISystem* system = UISystem::Get();
    return system ? system->Root() : nullptr;
}

void RootPanel::SetUiScale(float width, float height, ScaleRule mode) {
    designWidth = width;
    designHeight = height;
    matchMode = mode;
    ApplyScreenSize();
}

void RootPanel::ApplyScreenSize() {
    const float sw = Stage::ScreenWidth(), sh = Stage::ScreenHeight();
    // Without a usable design or screen size the factor stays 1 and the root measures the screen
    // in pixels.
    float factor = 1;
    if (designWidth > 0 && designHeight > 0 && sw > 0 && sh > 0) {
        const float sx = sw / designWidth, sy = sh / designHeight;
        // Modes other than Width and Height take the smaller ratio, so the whole design fits. A
        // 1000x500 design on a 2000x1500 screen gives ratios 2 and 3, hence factor 2 and a root of
        // 1000x750.
        factor = matchMode == ScaleRule::Width ? sx : matchMode == ScaleRule::Height ? sy : std::min(sx, sy);
    }
    if (factor <= 0) factor = 1;
    uiScale = factor;
    SetScale(factor, factor);
    SetSize(sw / factor, sh / factor);
}

void RootPanel::PlaySoundOnce(const std::string& sound, float volumeScale) {
    if (!soundEnabled || sound.empty() || !soundPlayer) return;
    InvokeSafely("sound player", [&] { soundPlayer(sound, volumeScale * soundVolume); });
}

void RootPanel::ShowPopup(WidgetPtr<Widget> popup, Widget* target, bool upward) {
    if (!popup) return;
    // Taken before the move into AddChild, which leaves `popup` empty.
    Widget* raw = popup.get();
    Vector2 p;
    if (target) {
        const Vector2 top = target->LocalToUi({0, 0});
        const Vector2 bottom = target->LocalToUi({0, target->GetHeight()});
        p = upward ? Vector2(top.x, top.y - raw->GetHeight()) : bottom;
        // Flip to the other side when it would leave the root.
        if (!upward && p.y + raw->GetHeight() > GetHeight()) p.y = top.y - raw->GetHeight();
        if (upward && p.y < 0) p.y = bottom.y;
    } else {
        p = GlobalToLocal(Stage::GetPointerPosition());
    }
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow. A
    // popup larger than the root therefore starts at 0.
    p.x = std::clamp(p.x, 0.0f, std::max(0.0f, GetWidth() - raw->GetWidth()));
    p.y = std::clamp(p.y, 0.0f, std::max(0.0f, GetHeight() - raw->GetHeight()));
    raw->SetXY(p);
    AddChild(std::move(popup));
    popups.emplace_back(raw);
}

WidgetPtr<Widget> RootPanel::HidePopup(Widget* popup) {
    // Dead handles go first, so that the last entry below is a living popup.
    std::erase_if(popups, [](const Handle<Widget>& h) { return !h; });
    if (!popup) {
        if (popups.empty()) return nullptr;
        popup = popups.back().Get();
    }
    // Removes all handles to this popup, as showing it twice enters it twice. The caller then owns
    // the returned widget; the result is null when the popup is no longer a direct child of the
    // root.
    std::erase_if(popups, [popup](const Handle<Widget>& h) { return h.Get() == popup; });
    return popup->GetParent() == this ? RemoveChild(popup) : nullptr;
}

void RootPanel::CloseOutsidePopups(Widget* target) {
    // Walks a copy, newest first, because HidePopup erases from `popups` during the loop. Closing
    // one popup may take another along, so the handles are tested one by one.
    const auto open = popups;
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        Widget* p = it->Get();
        if (!p) continue;
        const auto* c = p->As<Panel>();
        if (target == p || (c && c->IsAncestorOf(target))) continue;
        // Hidden by a touch outside: nobody holds it any more, so it goes.
        HidePopup(p);
    }
}

}  // namespace engine::ui
