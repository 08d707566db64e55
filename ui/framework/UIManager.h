#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/TypeName.h"
#include "engine/ui/UITypes.h"
#include "foundation/events/SingletonBase.h"
#include "ui/framework/BaseWindow.h"
#include "ui/framework/UILayer.h"

namespace engine::ui {
class Controller;
class Button;
class Panel;
class Widget;
struct LoaderTexture;
}  // namespace engine::ui

// The one window manager: owns the nine layer containers, the registry of window classes keyed by
// class name and the UI language; opens, messages, hides and closes windows by name, decides the
// top window, hands it the back key and announces every window change on the event bus.
// Main thread only; window hooks run inside its operations and may call it again.
class UIManager : public SingletonBase<UIManager> {
public:
    using WindowFactory = std::function<engine::ui::WidgetPtr<BaseWindow>()>;

    // The registry record of one window class.
    struct WindowInfo {
        // Makes a new instance of the class.
        WindowFactory type;
        bool isLua = false;
        // The class name: registry key and window name.
        std::string scptName;
        // The live (or hidden) instance; cleared first thing by a close.
        engine::Handle<BaseWindow> ins;
        bool isCloseOnCloseAll = false;
        UILayer layer = UILayer::Bottom;
        bool isHideAllHud = false;
        // While such a window shows, CanOprScene answers false.
        bool ingoreSceneOprWhenOpen = false;
        // Never the top window; hiding, closing or re-opening it re-evaluates nothing.
        bool invalidTopJudge = false;
        // A re-evaluation it triggers tells the new top window nothing.
        bool invalidTopJudge2 = false;
        std::string packageName;
    };

    // Toolkit hooks (UIToolkitHooks.h).
    class UIExtensionButton;
    class UIExtensionComponent;
    class MyImageLoader;
    using ButtonInit = std::function<void(engine::ui::Button*)>;
    using ComponentInit = std::function<void(engine::ui::Panel*)>;
    // Loads an external picture: (url, success with the texture, failure with an error text).
    using LoaderLoadFunc = std::function<void(const std::string& url,
                                              std::function<void(std::shared_ptr<engine::ui::LoaderTexture>)>,
                                              std::function<void(const std::string&)>)>;

    UIManager();
    ~UIManager();

    // Set at construction; not read.
    bool Launch = true;
    // The UI language name that windows fill their texts in.
    std::string curLanguage = "english";
    // Updates left before the top-window event goes out; 0 when none is pending.
    std::int32_t haveNewWinEvent = 0;
    // When set, the next key-down is swallowed once.
    bool ingoreFrameSystemBack = false;
    static inline std::int32_t ProcessNewWinEventDelayFrameCount = 1;
    static constexpr char pathSegChar = '/';

    // Once at start-up: language, toolkit settings, package "Base", registry, layers, listeners.
    void Init();
    bool IsInit() const { return isInit; }
    static std::string GetDefaultSysLanguage();

    // Packages and objects. A package is added from the resource path "UI/" + name.
    static void LoadPackage(const std::string& packageName);
    // A component of a package (none when the item is missing or no component); with `resize` it
    // takes the UI root's size and keeps it.
    static engine::ui::WidgetPtr<engine::ui::Panel> CreateUIPage(const std::string& packageName,
                                                                 const std::string& resName, bool resize);
    static engine::ui::WidgetPtr<engine::ui::Widget> CreateObject(const std::string& pkgName,
                                                                  const std::string& resName);
    // The item's URL, empty when it does not exist.
    static std::string GetItemUrl(const std::string& pkgName, const std::string& resName);

    // Opens, re-shows or brings forward a window; none for an unregistered name.
    BaseWindow* Open(const std::string& name, UILayer layer, bool isCloseOnCloseAll = true,
                     std::int32_t sortingOrder = 0);
    template <class T>
    T* Open(UILayer layer, bool isCloseOnCloseAll = true, std::int32_t sortingOrder = 0) {
        return dynamic_cast<T*>(Open(engine::TypeNameOf<T>(), layer, isCloseOnCloseAll, sortingOrder));
    }
    // Opens (not closed by a non-forced close-all), then hands the window the message.
    void OpenWithMsg(const std::string& name, UILayer layer, std::int32_t msgId, const std::any& para = {});
    template <class T>
    void OpenWithMsg(UILayer layer, std::int32_t msgId, const std::any& para = {}) {
        OpenWithMsg(engine::TypeNameOf<T>(), layer, msgId, para);
    }
    // To the live window, shown or hidden; dropped when there is none.
    void SendMessage(const std::string& winName, std::int32_t msgId, const std::any& data = {});
    void Hide(const std::string& name);
    void Close(const std::string& name, bool notTriggerTopWinEvent = false);
    template <class T>
    void Close() {
        Close(engine::TypeNameOf<T>(), false);
    }
    void CloseAllWindow(bool force);
    // The live instance: none when unregistered, never opened, closed or closing.
    BaseWindow* GetWindow(const std::string& name) const;
    bool IsOpen(const std::string& name) const;
    // The top window's name; empty when no window qualifies.
    std::string GetTopWindow() const;
    void OnChangeTopWindow(const std::string& triggerWin);
    // Late in every frame, after input handling: sends the top-window event when due.
    void Update();
    // The key-down handler: the back key (Escape, 27) goes to the top window once its open
    // animation has finished. The input manager calls it for every key that went down.
    void OnKeyDown(int code);
    void OnWinEvent(int eid, const std::any& para);
    void ForceUpdateWinEvent();
    // Lays the two not-safe-area bars out for a safe area in screen pixels.
    void SetSafeArea(engine::ui::Rect safeArea);

    // Registry.
    void ReqisterWindowType(const std::string& className, WindowFactory type, const std::string& packageName,
                            bool invalidTopJudge, bool invalidTopJudge2, bool ingoreSceneOprWhenOpen);
    template <class T>
    void ReqisterWindowType(const std::string& packageName, bool invalidTopJudge = false,
                            bool invalidTopJudge2 = false, bool ingoreSceneOprWhenOpen = false) {
        ReqisterWindowType(
            engine::TypeNameOf<T>(),
            [] { return engine::ui::WidgetPtr<BaseWindow>(engine::ui::MakeObject<T>()); }, packageName,
            invalidTopJudge, invalidTopJudge2, ingoreSceneOprWhenOpen);
    }
    const WindowInfo* GetWindowInfo(const std::string& name) const;
    // Records in registration order.
    const std::vector<std::unique_ptr<WindowInfo>>& GetWindowInfos() const { return winInfos; }
    const std::map<std::string, std::vector<std::string>>& GetPackageWins() const { return packageWins; }

    // UI paths: "Window/child/@index/child".
    engine::ui::Widget* GetUIObjectByPath(const std::string& path) const;
    static std::string GetWindowNameByChild(const engine::ui::Widget* obj);
    static std::string GetUIObjPath(const engine::ui::Widget* obj);
    engine::ui::Controller* GetWindowController(const std::string& winName, const std::string& path,
                                                const std::string& ctrName) const;
    engine::ui::Widget* GetWindowChildByPath(const std::string& path) const;

    // Counts and positions of shown windows.
    int GetOpenWindowCount() const;
    int GetOpenWindowIndexInAllLayer(const std::string& name) const;
    int GetOpenWindowIndexInCurLayer(const std::string& name) const;
    void SetWindowIndexInCurLayer(const std::string& name, int order);
    std::string GetTopWindow(UILayer layer) const;
    std::string GetBackOpenWindow(UILayer layer, int curIndex) const;
    engine::ui::Panel* GetLayerRoot(UILayer layer) const;
    engine::ui::Panel* GetUIRoot() const { return uiRootCom.Get(); }
    UILayer GetWinLayer(const std::string& winName) const;
    UILayer GetOpenWindowLayer(const std::string& name) const;
    bool IsWindowOpenAnimationCmp(const std::string& name) const;
    bool CanOprScene() const;
    static bool IsNull(const engine::ui::Widget* gObj);
    static bool IsTouchUI();

    // Package lifetime.
    void UnloadPackage(const std::string& packageName);
    void RemovePackage(const std::string& packageName);
    void SetPermanentPackage(const std::string& name);
    void TryUnloadPackageWithWinName(const std::string& winName);

    // Toolkit hooks.
    static void SetUIButtonExtension(const std::string& pacakge, const std::string& item, ButtonInit extFunc);
    static void SetUIButtonExtension(const std::string& url, ButtonInit extFunc);
    static void SetUIComponentExtension(const std::string& pacakge, const std::string& item,
                                        ComponentInit extFunc);
    static void SetUIComponentExtension(const std::string& url, ComponentInit extFunc);
    // The button click sound by clip name; empty silences the root's sounds.
    static void SetGlobalButtonAudio(const std::string& clipName);
    // The root's sound player: the clip of that name in the asset table, through the sound pool.
    static void PlayButtonSound(const std::string& clipName, float volume);
    static void SetGlobalButtonAudioVolume(float s);
    static void SetFont(const std::string& name);
    static void SetLoaderExtensionLoadFunc(LoaderLoadFunc loadFunc);
    // The language change: every live window, hidden ones too, fills its texts again.
    void SetText(const std::string& lang);

    // Liveness of this manager, so bus listeners and hooks go quiet once it is gone.
    const std::shared_ptr<engine::ObjectLife>& Life() const { return life; }

private:
    WindowInfo* FindInfo(const std::string& name);
    const WindowInfo* FindInfo(const std::string& name) const;
    // The live instance of a record: set and not closing.
    static BaseWindow* LiveInstance(const WindowInfo* info);
    BaseWindow* FindTopWindow(UILayer layer) const;
    BaseWindow* FindTopWindow() const;
    bool CountsAsTop(const BaseWindow* window) const;
    void AnnounceClose(const std::string& name, UILayer layer);
    static void ApplyTextDirection(const std::string& lang);

    std::vector<std::unique_ptr<WindowInfo>> winInfos;
    std::unordered_map<std::string, WindowInfo*> winInfoByName;
    engine::Handle<engine::ui::Panel> layerRoots[UILayerCount];
    std::map<std::string, std::vector<std::string>> packageWins;
    std::map<std::string, int> permanentPackages;
    bool isInit = false;
    engine::Handle<engine::ui::Panel> uiRootCom;
    std::shared_ptr<engine::ObjectLife> life;
};
