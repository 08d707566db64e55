/*
 * Opens, hides and closes windows by class name, keeping one record and at most one current window
 * per name. Init comes first: it registers the classes and builds the layer containers, without
 * which Open gives none. The top window is not stored but searched for in the containers whenever
 * it is needed. Closing windows and finished opening animations start a countdown, and Update
 * turns a burst of them into a single TopWindowUpdate. Window code and listeners may close windows
 * at nearly every step, so handles are read again after such calls.
 */
#include "ui/framework/UIManager.h"

#include "foundation/input/InputManager.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Package.h"
#include "engine/ui/RootPanel.h"
#include "engine/ui/Stage.h"
#include "engine/ui/UiSettings.h"
#include "engine/ui/WidgetFactory.h"
#include "foundation/design_tables/TableExtension.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/EventID.h"
#include "foundation/scenes/LogicSceneManager.h"
#include "ui/framework/CSWindowRegister.h"
#include "ui/framework/UIToolkitHooks.h"

using engine::ui::Panel;
using engine::ui::Widget;
using engine::ui::WidgetPtr;

namespace {

EventDispatcher& Bus() {
    return SingletonBase<EventDispatcher>::Singleton();
}

// The shader that draws above every layer.
constexpr const char* kTopMostShader = "UI/Image (TopMost)";

}  // namespace

UIManager::UIManager() : life(std::make_shared<engine::ObjectLife>()) {}

UIManager::~UIManager() {
    // The callbacks given away in Init share this flag, so they stop touching the manager once it
    // is destroyed.
    life->alive = false;
}

std::string UIManager::GetDefaultSysLanguage() {
    const std::string& system = engine::Application::SystemLanguage();
    static const std::pair<const char*, const char*> table[] = {
        {"Arabic", "arabic"},
        {"Chinese", "chinese"},
        {"ChineseSimplified", "chinese"},
        {"ChineseTraditional", "chinese_tw"},
        {"French", "french"},
        {"Japanese", "japanese"},
        {"Korean", "korean"},
        {"Portuguese", "Portuguese"},
        {"Spanish", "spanish"},
    };
    // The system name must match exactly; every name outside the table, English included, ends as
    // "english".
    for (const auto& [device, ui] : table)
        if (system == device) return ui;
    return "english";
}

// Only the first two letters count, in either case: "arabic", "ar" and "AR-EG" all switch to
// right-to-left. The cast to unsigned char is needed because std::tolower is undefined for
// negative values.
void UIManager::ApplyTextDirection(const std::string& lang) {
    const bool arabic = lang.size() >= 2 && std::tolower(static_cast<unsigned char>(lang[0])) == 'a' &&
                        std::tolower(static_cast<unsigned char>(lang[1])) == 'r';
    engine::ui::UiSettings::rightToLeft = arabic;
}

void UIManager::Init() {
    if (isInit) return;
    // Set before the work, so a second call returns at once, even one made while the first is
    // still running.
    isInit = true;

    // A stored choice wins over the device's language.
    curLanguage = engine::Prefs::HasKey("curLanguage") ? engine::Prefs::GetString("curLanguage")
                                                       : GetDefaultSysLanguage();
    ApplyTextDirection(curLanguage);
    // Comes before the first page is created, so that loaders in it are made as MyImageLoader.
    engine::ui::WidgetFactory::RegisterLoaderClass(
        [] { return WidgetPtr<engine::ui::Loader>(engine::ui::MakeObject<MyImageLoader>()); });
    engine::ui::UiSettings::raiseOnTap = false;
    LoadPackage("Base");
    CSWindowRegister::Register(*this);

    engine::ui::RootPanel* root = engine::ui::RootPanel::Get();
    if (root) root->SetSoundPlayer(&UIManager::PlayButtonSound);
    WidgetPtr<Panel> layerCom = CreateUIPage("Base", "UILayer", true);
    if (layerCom && root) {
        // The handle is taken before the move, which leaves layerCom empty.
        uiRootCom = engine::Handle<Panel>(layerCom.get());
        Panel* rootCom = root->AddChild(std::move(layerCom));
        // The enum value serves as array index and as sorting order. A missing container leaves
        // its slot empty, so windows on that layer cannot open while the other layers still work.
        for (int value = 0; value < UILayerCount; ++value) {
            const std::string name(UILayerName(static_cast<UILayer>(value)));
            Panel* container = rootCom->GetChild<Panel>(name);
            if (!container) {
                engine::Log::Error("UILayer has no layer container " + name);
                continue;
            }
            container->SetSceneObjectName(name);
            container->SetSortingOrder(value);
            layerRoots[value] = engine::Handle<Panel>(container);
        }
    } else {
        engine::Log::Error("UI package Base has no component UILayer; windows cannot open");
    }

    // The back key comes through input dispatch.
    InputManager::Singleton().RegisterKeyDownHandle(
        InputManager::KeyDownCallback(this, &UIManager::OnKeyDown));
    // Both events lead to the same handler, which only restarts the countdown for TopWindowUpdate.
    Bus().AddListener(EventID::WindowOpenAnimationCmp, this, &UIManager::OnWinEvent);
    Bus().AddListener(EventID::WindowClose, this, &UIManager::OnWinEvent);
    // Scene changes close their windows through the manager.
    LogicSceneManager::Singleton().SetWindowCloser([alive = life, this](const std::string& name) {
        // This callback can outlive the manager. It holds the shared flag and checks it before
        // using `this`. Passing false lets the window underneath learn that it is now on top.
        if (alive->alive) Close(name, false);
    });
    // Language lookups without a language take the manager's.
    TableExtension::currentLanguage = [alive = life, this] {
        return alive->alive ? curLanguage : std::string("english");
    };
    // Starts with the whole screen as the safe area, which gives both bars a height of 0.
    SetSafeArea({0, 0, engine::ui::Stage::ScreenWidth(), engine::ui::Stage::ScreenHeight()});
}

void UIManager::SetSafeArea(engine::ui::Rect safeArea) {
    Panel* rootCom = uiRootCom.Get();
    engine::ui::RootPanel* root = engine::ui::RootPanel::Get();
    if (!rootCom || !root) return;
    // The two values are not a point: they are the heights of the top and bottom bars, converted
    // together from screen to root units. On a screen 2400 high, a safe area from y 100 with
    // height 2240 gives 100 and 60 before conversion.
    const engine::Vector2 bars =
        root->GlobalToLocal({safeArea.y, engine::ui::Stage::ScreenHeight() - (safeArea.y + safeArea.height)});
    auto* top = rootCom->GetChild<engine::ui::Graph>("topNotSafeAreaGraph");
    auto* bottom = rootCom->GetChild<engine::ui::Graph>("bottomNotSafeAreaGraph");
    if (top) {
        top->SetHeight(bars.x);
        top->SetY(0);
        top->SetShader(kTopMostShader);
    }
    if (bottom) {
        bottom->SetHeight(bars.y);
        // The bottom bar is placed its own height above the root's lower edge.
        bottom->SetY(root->GetHeight() - bars.y);
        bottom->SetShader(kTopMostShader);
    }
    if (!top || !bottom) engine::Log::Error("UILayer lacks a not-safe-area graph");
    std::ostringstream line;
    line << root->GetHeight() << "  " << (bottom ? bottom->GetHeight() : 0.0f);
    engine::Log::Info(line.str());
}

void UIManager::LoadPackage(const std::string& packageName) {
    if (engine::ui::Package::GetByName(packageName)) return;
    engine::ui::Package::AddPackage("UI/" + packageName);
}

WidgetPtr<Panel> UIManager::CreateUIPage(const std::string& packageName, const std::string& resName,
                                         bool resize) {
    LoadPackage(packageName);
    WidgetPtr<Widget> made = engine::ui::Package::CreateObject(packageName, resName);
    // The type is checked before the release, so an object that is not a panel is still owned by
    // `made` and destroyed on return.
    if (!made || !made->As<Panel>()) return nullptr;
    WidgetPtr<Panel> page(static_cast<Panel*>(made.release()));
    if (resize)
        if (engine::ui::RootPanel* root = engine::ui::RootPanel::Get()) {
            // Fills the root now; the relation keeps the page at the root's size when that changes
            // later.
            page->FillRoot();
            page->AddRelation(root, engine::ui::Pin::Size);
        }
    return page;
}

WidgetPtr<Widget> UIManager::CreateObject(const std::string& pkgName, const std::string& resName) {
    return engine::ui::Package::CreateObject(pkgName, resName);
}

std::string UIManager::GetItemUrl(const std::string& pkgName, const std::string& resName) {
    return engine::ui::Package::AddressOf(pkgName, resName);
}

UIManager::WindowInfo* UIManager::FindInfo(const std::string& name) {
    const auto it = winInfoByName.find(name);
    return it == winInfoByName.end() ? nullptr : it->second;
}

const UIManager::WindowInfo* UIManager::GetWindowInfo(const std::string& name) const {
    const auto it = winInfoByName.find(name);
    return it == winInfoByName.end() ? nullptr : it->second;
}

// A window that is already closing counts as gone, although its handle may still be set.
BaseWindow* UIManager::LiveInstance(const WindowInfo* info) {
    BaseWindow* window = info ? info->ins.Get() : nullptr;
    return window && !window->IsClose() ? window : nullptr;
}

void UIManager::ReqisterWindowType(const std::string& className, WindowFactory type,
                                   const std::string& packageName, bool invalidTopJudge,
                                   bool invalidTopJudge2, bool ingoreSceneOprWhenOpen) {
    WindowInfo* info = FindInfo(className);
    if (!info) {
        // Each record has its own allocation, so the pointers in winInfoByName stay valid when the
        // vector grows.
        winInfos.push_back(std::make_unique<WindowInfo>());
        info = winInfos.back().get();
        winInfoByName[className] = info;
    }
    // Registering a known name updates its record in place and leaves a live window untouched; the
    // new factory serves the next creation.
    info->isLua = false;
    info->scptName = className;
    info->type = std::move(type);
    info->packageName = packageName;
    info->invalidTopJudge = invalidTopJudge;
    info->invalidTopJudge2 = invalidTopJudge2;
    info->ingoreSceneOprWhenOpen = ingoreSceneOprWhenOpen;
    packageWins[packageName].push_back(className);
}

// Shows the single window of a class: creates and attaches it when there is none, otherwise moves
// the live one to the requested layer. Returns none for an unregistered name, a missing layer, a
// factory that makes nothing, or a window destroyed while it was being opened.
BaseWindow* UIManager::Open(const std::string& name, UILayer layer, bool isCloseOnCloseAll,
                            std::int32_t sortingOrder) {
    (void)sortingOrder;
    WindowInfo* info = FindInfo(name);
    if (!info) {
        engine::Log::Error("窗口类没有注册:" + name);
        return nullptr;
    }
    Panel* container = GetLayerRoot(layer);
    if (!container) {
        // Without its layer there is nowhere to show the window.
        engine::Log::Error("win root is null.. " + name + " on layer " + std::string(UILayerName(layer)));
        return nullptr;
    }
    // Written on each call, so the latest caller's choice holds even for a window that is already
    // open.
    info->isCloseOnCloseAll = isCloseOnCloseAll;
    info->isHideAllHud = false;
    info->layer = layer;

    engine::Handle<BaseWindow> window(LiveInstance(info));
    if (!window) {
        WidgetPtr<BaseWindow> made = info->type ? info->type() : nullptr;
        if (!made) {
            engine::Log::Error("window class made no window: " + name);
            return nullptr;
        }
        assert(made->GetName() == name && "a window passes its own class name");
        window = engine::Handle<BaseWindow>(made.get());
        // Recorded before Attach, so that GetWindow already finds the window while Attach and Show
        // run. From here on the handle is read again before each step, because that code may
        // destroy the window.
        info->ins = window;
        BaseWindow::Attach(std::move(made), container, layer);
        if (BaseWindow* w = window.Get()) w->BringToFront();
        if (BaseWindow* w = window.Get()) w->Show();
    } else {
        // Taken before the window moves to its new container, since the move itself can change
        // which window is on top.
        const std::string previousTop = GetTopWindow();
        window->SetRoot(container, layer);
        if (window->IsHide()) {
            window->Show();
        } else if (!info->invalidTopJudge && previousTop != name) {
            // A window that is already showing reports a change only if it was not on top before.
            // OnChangeTopWindow then does nothing when this window is the new top.
            OnChangeTopWindow(name);
        }
        if (BaseWindow* w = window.Get()) w->BringToFront();
    }

    Bus().DispatchEvent(EventID::WindowOpen, name);
    if (layer == UILayer::HUD1) Bus().DispatchEvent(EventID::HUD1WindowOpen, name);
    // Read once more, because a listener to the events above may have closed the window.
    return window.Get();
}

void UIManager::OpenWithMsg(const std::string& name, UILayer layer, std::int32_t msgId,
                            const std::any& para) {
    // Opens with isCloseOnCloseAll false, so CloseAllWindow spares this window unless forced. The
    // window is then looked up by name, which leaves out one that started closing while it opened.
    Open(name, layer, false, 0);
    if (BaseWindow* window = GetWindow(name)) window->HandleMessage(msgId, para);
}

// A hidden window still receives the message; for a closed or unregistered one it is dropped.
void UIManager::SendMessage(const std::string& winName, std::int32_t msgId, const std::any& data) {
    if (BaseWindow* window = GetWindow(winName)) window->HandleMessage(msgId, data);
}

// Hide and Close send the same events, so listeners cannot tell the two apart.
void UIManager::AnnounceClose(const std::string& name, UILayer layer) {
    Bus().DispatchEvent(EventID::WindowClose, name);
    if (layer == UILayer::HUD1) Bus().DispatchEvent(EventID::HUD1WindowClose, name);
}

void UIManager::Hide(const std::string& name) {
    WindowInfo* info = FindInfo(name);
    BaseWindow* window = LiveInstance(info);
    if (!window || window->IsHide()) return;
    // Makes the window visible again here, because Open clears the flag without touching
    // visibility.
    if (info->isHideAllHud) {
        info->isHideAllHud = false;
        window->SetVisible(true);
    }
    const UILayer layer = window->GetLayer();
    window->Hide(false);
    AnnounceClose(name, layer);
    // Runs after the window is hidden, so the search for the top window already skips it.
    if (!info->invalidTopJudge) OnChangeTopWindow(name);
}

void UIManager::Close(const std::string& name, bool notTriggerTopWinEvent) {
    WindowInfo* info = FindInfo(name);
    if (!info || !info->ins) return;
    const engine::Handle<BaseWindow> window = info->ins;
    // The record is cleared before any window code runs. A nested Close of the same name then
    // returns at once, and a nested Open creates a new window.
    info->ins.Reset();
    if (window->IsShow()) {
        // Read before hiding, since the window may be gone afterwards and the announcement still
        // needs its layer.
        const UILayer layer = window->GetLayer();
        window->Hide(true);
        AnnounceClose(name, layer);
        if (!info->invalidTopJudge && !notTriggerTopWinEvent) OnChangeTopWindow(name);
    }
    // Reached also by windows that were not showing. One that was just hidden may already be
    // destroyed or closing, hence both checks.
    if (BaseWindow* w = window.Get(); w && !w->IsClose()) w->Close();
}

void UIManager::CloseAllWindow(bool force) {
    // Walks by index because closing runs window code, which could register a class and make the
    // vector grow. Passing true keeps the windows underneath from being told one after another
    // that they are on top.
    for (std::size_t i = 0; i < winInfos.size(); ++i) {
        const WindowInfo& info = *winInfos[i];
        if (force || info.isCloseOnCloseAll) Close(info.scptName, true);
    }
}

BaseWindow* UIManager::GetWindow(const std::string& name) const {
    return LiveInstance(GetWindowInfo(name));
}

// A hidden window exists but is not open.
bool UIManager::IsOpen(const std::string& name) const {
    const BaseWindow* window = GetWindow(name);
    return window && window->IsShow();
}

// A window without a page cannot be on top. One without a record counts, since nothing excludes
// it.
bool UIManager::CountsAsTop(const BaseWindow* window) const {
    if (!window || window->IsClose() || window->IsHide() || !window->GetContentPane()) return false;
    const WindowInfo* info = GetWindowInfo(window->GetName());
    return !info || !info->invalidTopJudge;
}

BaseWindow* UIManager::FindTopWindow(UILayer layer) const {
    const Panel* container = GetLayerRoot(layer);
    if (!container) return nullptr;
    // Goes from the last child to the first, because later children draw above earlier ones.
    // Children that are not windows become null in the cast and are rejected by CountsAsTop.
    for (int i = container->NumChildren() - 1; i >= 0; --i) {
        auto* window = dynamic_cast<BaseWindow*>(container->GetChildAt(i));
        if (CountsAsTop(window)) return window;
    }
    return nullptr;
}

BaseWindow* UIManager::FindTopWindow() const {
    // The God layer never holds the top window.
    for (int value = static_cast<int>(UILayer::Loading); value >= 0; --value)
        if (BaseWindow* window = FindTopWindow(static_cast<UILayer>(value))) return window;
    return nullptr;
}

std::string UIManager::GetTopWindow() const {
    const BaseWindow* window = FindTopWindow();
    return window ? window->GetName() : std::string();
}

std::string UIManager::GetTopWindow(UILayer layer) const {
    const BaseWindow* window = FindTopWindow(layer);
    return window ? window->GetName() : std::string();
}

// Notifies the window now on top, unless it caused the change itself. If B closes above A, the
// search finds A and A is told; if B has just opened on top, B is both top and trigger and nothing
// happens. The trigger's invalidTopJudge2 flag suppresses the notice.
void UIManager::OnChangeTopWindow(const std::string& triggerWin) {
    BaseWindow* top = FindTopWindow();
    if (!top || top->GetName() == triggerWin) return;
    const WindowInfo* trigger = GetWindowInfo(triggerWin);
    if (trigger && trigger->invalidTopJudge2) return;
    top->OnBecomeTop();
}

void UIManager::OnWinEvent(int eid, const std::any& para) {
    (void)eid;
    (void)para;
    // Each event sets the countdown back to its full length, so several closes before the next
    // Update lead to one dispatch.
    haveNewWinEvent = ProcessNewWinEventDelayFrameCount;
}

void UIManager::ForceUpdateWinEvent() {
    haveNewWinEvent = ProcessNewWinEventDelayFrameCount;
}

void UIManager::Update() {
    if (haveNewWinEvent <= 0) return;
    // Dispatches only on the step from 1 to 0: a delay of 1 fires at the next Update, a delay of 3
    // at the third. At 0 the countdown rests.
    if (--haveNewWinEvent != 0) return;
    const std::string top = GetTopWindow();
    // Listeners get an empty value when no window is on top.
    Bus().DispatchEvent(EventID::TopWindowUpdate, top.empty() ? std::any() : std::any(top));
}

void UIManager::OnKeyDown(int code) {
    // The flag swallows one key press, whatever the key, and is then cleared.
    if (ingoreFrameSystemBack) {
        ingoreFrameSystemBack = false;
        return;
    }
    constexpr int kBackKey = 27;  // Escape: the system back key
    if (code != kBackKey) return;
    BaseWindow* top = FindTopWindow();
    // Only the top window hears the back key, and not before its opening animation is done.
    if (top && top->IsOpenAnimationDone()) top->OnSystemBackKey();
}

void UIManager::SetText(const std::string& lang) {
    // Stored before the windows refresh, so table lookups made during their SetText already use
    // the new language. Hidden windows are refreshed too. The preference read by Init is not
    // written here.
    curLanguage = lang;
    ApplyTextDirection(lang);
    for (std::size_t i = 0; i < winInfos.size(); ++i)
        if (BaseWindow* window = LiveInstance(winInfos[i].get())) window->SetText(lang);
}

namespace {
// The delay is a static that can be changed while running, so a process reset puts it back to 1.
[[maybe_unused]] const bool resetRegistered =
    engine::ProcessState::OnReset([] { UIManager::ProcessNewWinEventDelayFrameCount = 1; });
}  // namespace
