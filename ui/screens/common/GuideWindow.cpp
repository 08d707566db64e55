/*
 * Keeps a frame, a finger and a mask hole over one target control and turns a tap on the frame
 * into a press of that control. The target message finds the window holding the control and starts
 * an endless tween on the root, whose updates re-place the overlay and then test whether it must
 * close. A tap closes the overlay first, then presses the target and records the step name as
 * done. The target is held by handle, so both paths allow for it being gone.
 */
#include "ui/screens/common/GuideWindow.h"

#include <string_view>

#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Widget.h"
#include "foundation/events/Payload.h"
#include "foundation/save/Archive.h"
#include "foundation/timing/TweenTimers.h"
#include "ui/framework/UIManager.h"

using engine::ui::Widget;

namespace {

// Usable as a tutorial target: present, shown, enabled (so touchable) and active.
bool IsUsable(const Widget* target) {
    return target && !target->IsDisposed() && target->IsVisible() && target->IsEnabled() &&
           target->IsShownInTree();
}

// The driver tween that re-places the overlay every frame: its value is not used, only its updates.
constexpr float kDriverFrom = 1.0f;
constexpr float kDriverTo = 0.0f;
constexpr float kDriverSeconds = 3.0f;
// The finger sits this far across the frame.
constexpr float kFingerAcross = 0.7f;

}  // namespace

GuideWindow::GuideWindow() : BoundWindow(kName) {}

void GuideWindow::SetText(const std::string& lang) {
    // The overlay shows no texts of its own.
    (void)lang;
}

void GuideWindow::OnClose() {
    CancelRootTimers();
}

void GuideWindow::HandleMessage(std::int32_t msgId, const std::any& para) {
    if (msgId == kMsgTarget) {
        Widget* target = nullptr;
        if (const auto* raw = std::any_cast<Widget*>(&para))
            target = *raw;
        else if (const auto* handle = std::any_cast<engine::Handle<Widget>>(&para))
            target = handle->Get();
        StartFollowing(target);
    } else if (msgId == kMsgStepName) {
        stepName = PayloadAs<std::string>(para).value_or(std::string());
    }
}

void GuideWindow::StartFollowing(Widget* target) {
    targetObj = engine::Handle<Widget>(target);
    // An empty name stands for an unusable target as well as one that no window holds, so the
    // single test below closes the overlay for both.
    targetWin = IsUsable(target) ? UIManager::GetWindowNameByChild(target) : std::string();
    Widget* root = uis ? uis->root.Get() : nullptr;
    engine::ui::Loader* frame = uis ? uis->frameLoader.Get() : nullptr;
    if (targetWin.empty() || !root || !frame) {
        CloseOverlay();
        return;
    }
    // The click and tween callbacks hold a handle, not a raw pointer, so one that fires after the
    // window is gone does nothing.
    const engine::Handle<GuideWindow> self(this);
    frame->clicked.Set([self] {
        if (GuideWindow* w = self.Get()) w->OnFramePressed();
    });
    // Placing once now keeps the overlay from waiting for the first tween update; cancelling next
    // stops a second target message from leaving two drivers running.
    Place();
    CancelRootTimers();
    TweenTimers::value(root, kDriverFrom, kDriverTo, kDriverSeconds)
        .Repeat(-1, engine::RepeatStyle::Back)
        .OnUpdate([self] {
            GuideWindow* w = self.Get();
            if (!w) return;
            w->Place();
            w->CloseWhenLost();
        });
}

void GuideWindow::Place() {
    const Widget* target = targetObj.Get();
    Widget* root = uis ? uis->root.Get() : nullptr;
    engine::ui::Loader* frame = uis ? uis->frameLoader.Get() : nullptr;
    // A lost target leaves the overlay where it was; closing is left to CloseWhenLost, which the
    // driver calls right after this.
    if (!target || target->IsDisposed() || !root || !frame) return;
    frame->SetSize(target->ActualWidth(), target->ActualHeight());
    // Local coordinates start at the drawn top-left corner whatever the anchor, list cells included.
    const engine::Vector2 origin = target->PointToWorld({0, 0}, root);
    frame->SetXY(origin);
    // A frame at x 100 and 200 wide puts the finger at x 240, level with the frame's top edge.
    if (Widget* finger = uis->FingerCom.root.Get())
        finger->SetXY(frame->GetX() + frame->GetWidth() * kFingerAcross, frame->GetY());
    if (engine::ui::Image* hole = uis->mask.maskImage.Get()) {
        hole->SetSize(frame->GetWidth(), frame->GetHeight());
        hole->SetXY(frame->GetXY());
    }
}

void GuideWindow::CloseWhenLost() {
    if (UIManager::Singleton().GetTopWindow() != targetWin || !IsUsable(targetObj.Get())) CloseOverlay();
}

void GuideWindow::OnFramePressed() {
    // Closing disposes this window, so everything the press needs is taken first.
    const engine::Handle<Widget> target = targetObj;
    const std::string step = stepName;
    CloseOverlay();
    if (Widget* t = target.Get(); t && t->IsVisible() && t->IsEnabled()) {
        if (auto* button = t->As<engine::ui::Button>())
            button->SimulateClick(false, true);
        else
            t->clicked.Call();
    }
    // The step counts as done even when the target could no longer be pressed.
    Archive::SetGuideStepCmp(step);
}

void GuideWindow::CloseOverlay() {
    CancelRootTimers();
    CloseSelf();
}

void GuideWindow::CancelRootTimers() {
    if (uis) TweenTimers::cancel(uis->root.Get());
}
