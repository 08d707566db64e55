#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/Panel.h"
#include "ui/framework/UILayer.h"

namespace engine::ui {
class Graph;
}

// Base of every screen: a UI component holding one full-screen content pane built from the
// window's package component, with the window's state flags, its built-in open and close
// animations and the hooks the window manager drives. Screens never show, hide or close
// themselves; they go through UIManager with their own name.
class BaseWindow : public engine::ui::Panel {
public:
    // Fade-in time of the dark mask, seconds.
    static inline float fadeAnimOpenTime = 0.2f;
    static inline engine::Color fadeWinBGMaskColor{0, 0, 0, 1};
    static inline float fadeWinBGMaskAlphaScale = 1;
    // Time of the built-in close animation and of the mask's fade-out, seconds.
    static inline float fadeAnimCloseTime = 0.3f;

    // `name` is the screen's class name: its registry key, its component's and its pane's name.
    explicit BaseWindow(const std::string& name);
    ~BaseWindow() override;

    // Hooks, in the order screens know them.
    // Marks the open animation finished, announces it and runs OnOpenAnimationCmp.
    virtual void OpenAnimationCmp();
    // Fills the window's localized texts for the language name `lang` (not the toolkit's text).
    void SetText(const std::string& lang) override;
    // True when the window finishes a custom open animation itself by calling OpenAnimationCmp.
    virtual bool HaveOpenAnimation() { return false; }
    virtual bool IsOpenAnimationCmp() { return true; }
    // Builds the page; once per instance, at its first attachment.
    virtual void OnInit() {}
    virtual void OnShown() {}
    virtual void OnHide() {}
    virtual void OnOpenAnimationCmp() {}
    virtual void OnClose() {}
    // The back key reached the window: it is the top window and its open animation is done.
    virtual void OnSystemBackKey() {}
    virtual void OnBecomeTop() {}
    virtual void HandleMessage(std::int32_t msgId, const std::any& para) {
        (void)msgId;
        (void)para;
    }

    // The window's page. Setting a new one disposes the old one, adds the new one named after the
    // window, and keeps it sized to the window's layer.
    engine::ui::Panel* GetContentPane() const { return contentPane.Get(); }
    void SetContentPane(engine::ui::WidgetPtr<engine::ui::Panel> pane);

    // Records the layer and makes the window the last child of `root` (taking it from its old
    // parent). The first attachment to a container on the stage runs OnInit.
    void SetRoot(engine::ui::Panel* root, UILayer layer);
    // The same for a window that has no parent yet: `root` takes ownership of it.
    static BaseWindow* Attach(engine::ui::WidgetPtr<BaseWindow> window, engine::ui::Panel* root,
                              UILayer layer);

    // Called by the window manager only.
    void Show();
    void Hide(bool close);
    void Close();

    void BringToFront();
    // The first-attachment work, for callers that attach by other means; nothing calls it.
    void Init();
    // Centres the window in the UI root; with `restraint` it stays centred.
    void CenterOn(engine::ui::Panel* r, bool restraint);
    // Starts dragging the window with the event's touch; nothing registers it.
    void DragStart(engine::ui::UiEvent& context);

    // Neither hidden nor closing.
    bool IsShow() const { return !isHide && !isClose; }
    bool IsClose() const { return isClose; }
    bool IsHide() const { return isHide; }
    // Has a parent.
    bool isShowing() const { return GetParent() != nullptr; }
    // Is the last child of its parent.
    bool isTop() const;
    bool IsOpenAnimationDone() const { return isOpenAnimationCmp; }
    bool IsInited() const { return _inited; }
    UILayer GetLayer() const { return layer; }
    engine::ui::Panel* GetLayerObj() const { return layerObj.Get(); }
    // The dark mask the built-in open animation puts behind the page; none before it ran.
    engine::ui::Graph* GetBgMask() const { return bgMask.Get(); }
    bool bringToFontOnClick = false;

protected:
    // Sets the content pane to a new page of the window's own resource row (no pane when its
    // package lacks the component). False, with a log line, when the window has no row.
    bool BuildOwnPane();

private:
    // A callback that runs `step` on this window if it still lives by then.
    std::function<void()> Later(void (BaseWindow::*step)());
    void FirstAttach();
    void PlayOpenAnimation();
    void FinishClose();
    // A mask alpha from "AutoFadeInAnimation" custom data, 0 when it gives none.
    static float MaskAlphaOf(const engine::ui::Widget* autoFade);
    void ShowMask(float alpha);

    bool isClose = false;
    bool isHide = false;
    engine::Handle<engine::ui::Graph> bgMask;
    UILayer layer = UILayer::Bottom;
    engine::Handle<engine::ui::Panel> layerObj;
    engine::Handle<engine::ui::Panel> contentPane;
    // The back key reaches the window only once this is set.
    bool isOpenAnimationCmp = false;
    bool _inited = false;
    // While set, the first attachment runs no OnInit; nothing sets it.
    bool _loading = false;
};
