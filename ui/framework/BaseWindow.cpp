/*
 * Takes a window from its first attachment through its open animation to its disposal. Attach or
 * SetRoot records the layer's container, and attaching runs OnInit once through FirstAttach. Show
 * needs that container; it calls OnShown and then picks one way to open, which leads to
 * OpenAnimationCmp. Close picks its animation in the same manner and ends in FinishClose, which
 * disposes the window and announces it. The page, mask and container are held through handles, so
 * they are looked up again at each use and may be gone.
 */
#include "ui/framework/BaseWindow.h"

#include <cassert>
#include <charconv>
#include <exception>
#include <string_view>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/ui/Image.h"
#include "engine/ui/RootPanel.h"
#include "engine/ui/Transition.h"
#include "engine/ui/UiSettings.h"
#include "engine/ui/WidgetTweens.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/EventID.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/WinResConfig.h"

using engine::ui::EaseType;
using engine::ui::Graph;
using engine::ui::Panel;
using engine::ui::Transition;
using engine::ui::Widget;
using engine::ui::WidgetTween;
using engine::ui::WidgetTweens;

namespace {

// A page child with this name selects the built-in open and close animations, and its custom data
// carries the mask's alpha.
constexpr const char* kAutoFade = "AutoFadeInAnimation";
constexpr const char* kMaskName = "__bgmask__";

void Announce(int eventId, const std::string& windowName) {
    SingletonBase<EventDispatcher>::Singleton().DispatchEvent(eventId, windowName);
}

// A tween of one rotation axis of `target` that dies with it.
WidgetTween& TweenAxis(Widget* target, float from, void (Widget::*set)(float)) {
    engine::Handle<Widget> handle(target);
    return WidgetTweens::To(from, 0.0f, 0.5f)
        .SetTarget(target)
        .SetEase(EaseType::BounceOut)
        .SetRealTime(true)
        .OnUpdate([handle, set](WidgetTween& t) {
            if (Widget* o = handle.Get()) (o->*set)(t.Value());
        });
}

void PlayUnscaledOnce(Transition* transition, std::function<void()> onComplete) {
    transition->SetRealTime(true);
    transition->Play(1, 0, std::move(onComplete));
}

}  // namespace

// `step` may name a virtual method, in which case the derived window's override runs.
std::function<void()> BaseWindow::Later(void (BaseWindow::*step)()) {
    const engine::Handle<BaseWindow> self(this);
    return [self, step] {
        if (BaseWindow* w = self.Get()) (w->*step)();
    };
}

// OnInit cannot run from here, as a virtual call in a constructor would not reach the derived
// class; it waits for the attached event instead.
BaseWindow::BaseWindow(const std::string& name) {
    bringToFontOnClick = engine::ui::UiSettings::raiseOnTap;
    attached.Add([this] { FirstAttach(); });
    detached.Add([] {});
    // The flag is read at every touch, so changing it after construction takes effect.
    touchBegan.AddCapture([this](engine::ui::UiEvent&) {
        if (bringToFontOnClick && GetParent()) BringToFront();
    });
    SetSceneObjectName(name);
    SetName(name);
}

BaseWindow::~BaseWindow() = default;

// The flag is set before the event goes out, so listeners and the hook both find the animation
// done.
void BaseWindow::OpenAnimationCmp() {
    isOpenAnimationCmp = true;
    Announce(EventID::WindowOpenAnimationCmp, GetName());
    OnOpenAnimationCmp();
}

void BaseWindow::SetText(const std::string& lang) {
    (void)lang;
}

// A null `pane` just removes the old page. Passing the current page leaves it in place and only
// sets the batching again.
void BaseWindow::SetContentPane(engine::ui::WidgetPtr<Panel> pane) {
    Panel* current = contentPane.Get();
    if (pane.get() != current) {
        if (current) current->Dispose();
        // The handle must be taken before AddChild, because the move leaves `pane` empty.
        contentPane = engine::Handle<Panel>(pane.get());
        if (Panel* added = pane ? AddChild(std::move(pane)) : nullptr) {
            added->SetName(GetName());
            FillRoot();
            if (Panel* container = layerObj.Get())
                added->SetSize(container->GetWidth(), container->GetHeight());
            if (engine::ui::RootPanel* root = engine::ui::RootPanel::Get()) {
                added->AddRelation(root, engine::ui::Pin::Size);
                added->AddRelation(root, engine::ui::Pin::CenterToCenter);
                added->AddRelation(root, engine::ui::Pin::MiddleToMiddle);
            }
        }
    }
    SetBatching(false);
    if (Panel* p = contentPane.Get()) p->SetBatching(true);
}

bool BaseWindow::BuildOwnPane() {
    const PackageComNamePair* res = WinResConfig::Find(GetName());
    if (!res) {
        engine::Log::Error("窗口没有资源配置:" + GetName());
        return false;
    }
    SetContentPane(UIManager::CreateUIPage(std::string(res->package), std::string(res->comName), true));
    return true;
}

// The container and layer are recorded even when nothing moves. A window already under `root`
// keeps its position among the children, and one without a parent is not added; Attach is for that
// case.
void BaseWindow::SetRoot(Panel* root, UILayer newLayer) {
    layerObj = engine::Handle<Panel>(root);
    layer = newLayer;
    if (!root || GetParent() == root) return;
    // RemoveChild hands over ownership, which goes straight on to the new parent.
    if (Panel* parent = GetParent()) root->AddChild(parent->RemoveChild(this));
}

BaseWindow* BaseWindow::Attach(engine::ui::WidgetPtr<BaseWindow> window, Panel* root, UILayer newLayer) {
    assert(window && !window->GetParent());
    BaseWindow* raw = window.get();
    // The container and layer are set before AddChild because attaching can run OnInit, where
    // SetContentPane reads the container to size the page.
    raw->layerObj = engine::Handle<Panel>(root);
    raw->layer = newLayer;
    if (!root) return nullptr;  // the window dies unattached
    root->AddChild(std::move(window));
    return raw->IsDisposed() ? nullptr : raw;
}

void BaseWindow::FirstAttach() {
    if (_inited || _loading) return;
    isOpenAnimationCmp = false;
    // Set before the call, so neither a nested attachment nor an exception makes OnInit run twice.
    _inited = true;
    try {
        OnInit();
    } catch (const std::exception& e) {
        // A page that does not match its binding: the window stays, without what failed.
        engine::Log::Error("窗口初始化失败:" + GetName() + " " + e.what());
    }
}

void BaseWindow::Init() {
    FirstAttach();
}

void BaseWindow::Show() {
    if (!layerObj.Get()) {
        engine::Log::Error("win root is null..");
        return;
    }
    SetActive(true);
    SetTouchable(true);
    // Clears what Hide or Close left behind before OnShown runs, so the hook already sees the
    // window as shown.
    isClose = false;
    isHide = false;
    OnShown();
    PlayOpenAnimation();
}

void BaseWindow::PlayOpenAnimation() {
    isOpenAnimationCmp = false;
    Panel* pane = contentPane.Get();
    Widget* autoFade = pane ? pane->GetChild(kAutoFade) : nullptr;
    Transition* openAni = pane ? pane->GetTransition("openAni") : nullptr;
    if (autoFade) autoFade->SetTouchable(false);

    // A transition named "openAni" wins over the built-in drop, and then no mask is shown.
    if (openAni) {
        PlayUnscaledOnce(openAni, Later(&BaseWindow::OpenAnimationCmp));
        return;
    }

    if (autoFade) {
        // Drops in from above while untilting.
        pane->SetXY(0, -150);
        pane->SetPivot(0.5f, 0.5f);
        pane->SetRotationX(40);
        pane->SetRotationY(40);
        TweenAxis(pane, 40, &Widget::SetRotationX);
        TweenAxis(pane, 40, &Widget::SetRotationY);
        // Only this move reports the end of the opening; the two rotation tweens have no
        // completion callback.
        pane->AnimateMoveY(0, 0.5f)
            .SetEase(EaseType::BounceOut)
            .SetRealTime(true)
            .OnComplete(Later(&BaseWindow::OpenAnimationCmp));
        if (const float alpha = MaskAlphaOf(autoFade); alpha > 0.001f) ShowMask(alpha);
        return;
    }

    if (pane) pane->SetXY(0, 0);
    // Such a window must call OpenAnimationCmp itself, and the "fullMask" stretch below is skipped
    // for it.
    if (HaveOpenAnimation()) return;
    OpenAnimationCmp();
    // The page is fetched again because OnOpenAnimationCmp may have replaced it. At a window
    // height of 1080 the mask becomes 1780 high and starts at -300, reaching 300 above and 400
    // below.
    if (Panel* p = contentPane.Get())
        if (Widget* fullMask = p->GetChild("fullMask")) {
            fullMask->SetHeight(GetHeight() + 700);
            fullMask->SetY(-300);
        }
}

float BaseWindow::MaskAlphaOf(const Widget* autoFade) {
    const std::string& text = autoFade->GetCustomData();
    std::string_view view = text;
    while (!view.empty() && view.front() == ' ') view.remove_prefix(1);
    while (!view.empty() && view.back() == ' ') view.remove_suffix(1);
    float value = 0;
    const auto [end, ec] = std::from_chars(view.data(), view.data() + view.size(), value);
    // The whole text must be a number: " 0.6 " gives 0.6, while "0.6f" and an empty text give 0,
    // which means no mask. The spaces are trimmed first because from_chars does not skip them.
    if (ec != std::errc() || end != view.data() + view.size()) return 0;
    return value;
}

void BaseWindow::ShowMask(float alpha) {
    // A mask from an earlier opening is found by name and redrawn, so repeated showing does not
    // stack masks. A new one goes in at index 0, behind the page.
    Graph* mask = GetChild<Graph>(kMaskName);
    if (!mask) mask = static_cast<Graph*>(AddChildAt(engine::ui::MakeObject<Graph>(), 0));
    if (!mask) return;
    bgMask = engine::Handle<Graph>(mask);
    if (Panel* pane = contentPane.Get()) pane->SetOpaque(false);
    mask->SetName(kMaskName);
    const engine::Color fill{fadeWinBGMaskColor.r, fadeWinBGMaskColor.g, fadeWinBGMaskColor.b,
                             alpha * fadeWinBGMaskAlphaScale};
    // The rectangle is 600 higher than the window and is moved up by 300 below, so it extends 300
    // beyond both the top and the bottom.
    mask->DrawRect(GetWidth(), GetHeight() + 600, 0, engine::Color{0, 0, 0, 0}, fill);
    mask->SetAlpha(0);
    mask->SetY(-300);
    mask->AnimateFade(alpha, fadeAnimOpenTime).SetRealTime(true);
}

// `close` goes straight to SetActive: true leaves the window active, false deactivates it. Either
// way it takes no touches and counts as hidden until Show.
void BaseWindow::Hide(bool close) {
    isClose = false;
    isHide = true;
    SetTouchable(false);
    SetActive(close);
    OnHide();
}

void BaseWindow::Close() {
    // Set before OnClose, so IsShow is already false inside the hook. The page is looked up only
    // afterwards, in case the hook changes it.
    isClose = true;
    OnClose();
    Panel* pane = contentPane.Get();
    Transition* closeAni = pane ? pane->GetTransition("closeAni") : nullptr;
    Widget* autoFade = pane ? pane->GetChild(kAutoFade) : nullptr;

    if (closeAni) {
        PlayUnscaledOnce(closeAni, Later(&BaseWindow::FinishClose));
        return;
    }
    if (autoFade) {
        // Folds out about the lower-left corner; the mask fade follows the game's time.
        if (Graph* mask = bgMask.Get()) mask->AnimateFade(0, fadeAnimCloseTime);
        pane->SetPivot(0, 1);
        pane->AnimateTurn(-180, fadeAnimCloseTime)
            .SetEase(EaseType::QuartIn)
            .SetRealTime(true)
            .OnComplete(Later(&BaseWindow::FinishClose));
        return;
    }
    FinishClose();
}

void BaseWindow::FinishClose() {
    // The name is copied first because the event goes out after Dispose. Without a container
    // nothing is disposed, but the event is still sent.
    const std::string name = GetName();
    if (layerObj.Get()) Dispose();
    Announce(EventID::WindowCloseAnimationCmp, name);
}

void BaseWindow::BringToFront() {
    if (Panel* parent = GetParent()) parent->SetChildIndex(this, parent->NumChildren() - 1);
}

bool BaseWindow::isTop() const {
    const Panel* parent = GetParent();
    return parent && parent->GetChildIndex(this) == parent->NumChildren() - 1;
}

void BaseWindow::CenterOn(Panel* r, bool restraint) {
    if (!r) return;
    // The casts cut the offset to whole units: a window 801 wide in a root 1920 wide gets 559, not
    // 559.5.
    SetXY(static_cast<float>(static_cast<int>((r->GetWidth() - GetWidth()) / 2)),
          static_cast<float>(static_cast<int>((r->GetHeight() - GetHeight()) / 2)));
    if (restraint) {
        AddRelation(r, engine::ui::Pin::CenterToCenter);
        AddRelation(r, engine::ui::Pin::MiddleToMiddle);
    }
}

void BaseWindow::DragStart(engine::ui::UiEvent& context) {
    context.PreventDefault();
    StartDrag(context.pointer.touchId);
}

namespace {
// Puts the shared animation settings back when the process state is reset. The values repeat the
// initializers in the header, so a changed default must be changed in both places.
[[maybe_unused]] const bool resetRegistered = engine::ProcessState::OnReset([] {
    BaseWindow::fadeAnimOpenTime = 0.2f;
    BaseWindow::fadeWinBGMaskColor = engine::Color{0, 0, 0, 1};
    BaseWindow::fadeWinBGMaskAlphaScale = 1;
    BaseWindow::fadeAnimCloseTime = 0.3f;
});
}  // namespace
