// UIManager: UI paths, window counts and positions, package lifetime and toolkit settings.
#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/ui/Controller.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Package.h"
#include "engine/ui/RootPanel.h"
#include "engine/ui/Stage.h"
#include "engine/ui/UiSettings.h"
#include "foundation/assets/ResHelper.h"
#include "ui/framework/UIManager.h"

using engine::ui::Panel;
using engine::ui::Widget;

namespace {

// Cuts at every pathSegChar and keeps empty pieces: two separators in a row give an empty segment
// between them, and an empty path gives one empty segment. The result is therefore never empty,
// which is why callers may use front() unchecked.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = path.find(UIManager::pathSegChar, start);
        segments.push_back(path.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return segments;
}

// Accepts the text only if the whole of it is a decimal number that fits an int: "12" passes,
// while "", "12a" and an overflowing number fail. A minus sign parses, so "-1" succeeds and the
// caller has to check the range.
bool ParseIndex(std::string_view text, int& out) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// The cast yields null for a null pointer and for children that are no windows, so both count as
// not shown.
bool IsShownWindow(const Widget* obj) {
    const auto* window = dynamic_cast<const BaseWindow*>(obj);
    return window && window->IsShow();
}

// Counts the shown windows among children 0 to lastIndex, inclusive. A lastIndex of -1, as an
// empty container or a failed index lookup gives, counts nothing, and one past the end is cut off
// at the last child.
int CountShown(const Panel* container, int lastIndex) {
    int count = 0;
    for (int i = 0; i <= lastIndex && i < container->NumChildren(); ++i)
        if (IsShownWindow(container->GetChildAt(i))) ++count;
    return count;
}

}  // namespace

// Finds the window by the first segment, then descends one segment at a time through components,
// loaders and lists. An empty path or an unknown window gives null without a log entry; a step
// that fails later logs the path and gives null.
Widget* UIManager::GetUIObjectByPath(const std::string& path) const {
    if (path.empty()) return nullptr;
    const std::vector<std::string> segments = SplitPath(path);
    const std::string& winName = segments.front();
    Widget* current = GetWindow(winName);
    if (!current) return nullptr;
    // The walk starts at the first segment again, so the window's name is also looked up as a
    // child of the window. Code that builds such a path has to count on that step.
    for (const std::string& segment : segments) {
        // Empty segments, from doubled or trailing separators, leave the walk where it is.
        if (segment.empty()) continue;
        auto* component = current->As<Panel>();
        auto* loader = current->As<engine::ui::Loader>();
        if (!component && !loader) {
            engine::Log::Error("ret 不是组件或者loader,win name:" + winName + ",:" + path + "  " +
                               current->GetName());
            return nullptr;
        }
        Widget* next = nullptr;
        // "@" plus a number picks a list child by position: "@2" is the third child. It is refused
        // when the current object is no list, when the rest is no whole number, or when the index
        // lies outside 0 to NumChildren() - 1.
        if (segment.front() == '@') {
            auto* list = current->As<engine::ui::ListView>();
            int index = 0;
            if (!list || !ParseIndex(std::string_view(segment).substr(1), index) || index < 0 ||
                index >= list->NumChildren()) {
                engine::Log::Error("get win path error," + path + " " + segment);
                return nullptr;
            }
            next = list->GetChildAt(index);
        } else {
            // A loader has no named children of its own, so the search goes on in the component it
            // holds. A loader holding none leaves next null and ends in the error below.
            const Panel* holder = component ? component : loader->GetComponent();
            next = holder ? holder->GetChild(segment) : nullptr;
        }
        if (!next) {
            engine::Log::Error("不能找到ui对象,win name:" + winName + ",:" + path + "  " + segment);
            return nullptr;
        }
        current = next;
    }
    return current;
}

// Climbs from the object to the nearest enclosing window; an object that is itself a window gives
// its own name. Reaching the root or the end of the parents gives an empty string.
std::string UIManager::GetWindowNameByChild(const Widget* obj) {
    const engine::ui::RootPanel* root = engine::ui::RootPanel::Get();
    for (const Widget* o = obj; o && o != root; o = o->GetParent())
        if (dynamic_cast<const BaseWindow*>(o)) return o->GetName();
    return {};
}

// Climbs from the object to its window, collecting names from the innermost outwards, then joins
// them in reverse. The window is left out, so the path begins with the name of the window's direct
// child, and a window passed in gives an empty path.
std::string UIManager::GetUIObjPath(const Widget* obj) {
    const engine::ui::RootPanel* root = engine::ui::RootPanel::Get();
    std::vector<std::string> segments;
    for (const Widget* o = obj; o && o != root && !dynamic_cast<const BaseWindow*>(o); o = o->GetParent()) {
        const Panel* parent = o->GetParent();
        // List children are written by position, in the "@index" form that GetUIObjectByPath
        // reads. For the third child of a list the segment is "@2".
        if (parent && parent->GetWidgetKind() == engine::ui::WidgetKind::List)
            segments.push_back("@" + std::to_string(parent->GetChildIndex(o)));
        else
            segments.push_back(o->GetName());
    }
    std::string path;
    for (auto it = segments.rbegin(); it != segments.rend(); ++it) {
        if (!path.empty()) path += pathSegChar;
        path += *it;
    }
    return path;
}

// Here the path is relative to the content pane and does not name the window; an empty path means
// the pane itself. Each step must be a Panel, and any miss gives null without a log entry, unlike
// the two path lookups that return widgets.
engine::ui::Controller* UIManager::GetWindowController(const std::string& winName, const std::string& path,
                                                       const std::string& ctrName) const {
    const BaseWindow* window = GetWindow(winName);
    Panel* current = window ? window->GetContentPane() : nullptr;
    if (!current) return nullptr;
    for (const std::string& segment : SplitPath(path)) {
        if (segment.empty()) continue;
        current = current->GetChild<Panel>(segment);
        if (!current) return nullptr;
    }
    return current->GetController(ctrName);
}

// The first segment names the window and the walk starts at its content pane with the second, so a
// path of just the window name returns the pane. Unlike GetUIObjectByPath it has no "@index"
// steps, does not look into loaders, and hands empty segments to GetChild instead of skipping
// them.
Widget* UIManager::GetWindowChildByPath(const std::string& path) const {
    const std::vector<std::string> segments = SplitPath(path);
    const BaseWindow* window = GetWindow(segments.front());
    if (!window) {
        engine::Log::Error("win is null");
        return nullptr;
    }
    // The pane, which is the window's first child unless a mask was put behind it.
    Widget* current = window->GetContentPane();
    // A window without a content pane skips the loop and gives null with nothing logged.
    for (std::size_t i = 1; current && i < segments.size(); ++i) {
        auto* component = current->As<Panel>();
        if (!component) {
            engine::Log::Error("1 tempobj is null");
            return nullptr;
        }
        current = component->GetChild(segments[i]);
        if (!current) {
            engine::Log::Error("2 tempobj is null " + segments[i] + " " + std::to_string(i));
            return nullptr;
        }
    }
    return current;
}

// Adds up the shown windows of every layer. Hidden windows and other children do not count, and
// layers without a container are passed over.
int UIManager::GetOpenWindowCount() const {
    int count = 0;
    for (const auto& container : layerRoots)
        if (const Panel* c = container.Get()) count += CountShown(c, c->NumChildren() - 1);
    return count;
}

// Position from the back among the shown windows, counting the window itself: shown windows in its
// container up to it, plus those of all lower layers. With two shown below and the window third in
// its container behind one hidden and one shown, the result is 2 + 2 = 4. An unknown window or one
// without a parent gives 0.
int UIManager::GetOpenWindowIndexInAllLayer(const std::string& name) const {
    const BaseWindow* window = GetWindow(name);
    const Panel* parent = window ? window->GetParent() : nullptr;
    if (!parent) return 0;
    int position = CountShown(parent, parent->GetChildIndex(window));
    for (int value = 0; value < static_cast<int>(window->GetLayer()); ++value)
        if (const Panel* c = layerRoots[value].Get(); c && c != parent)
            position += CountShown(c, c->NumChildren() - 1);
    return position;
}

// The raw child index, so hidden windows and other children in the same container count too,
// unlike in GetOpenWindowIndexInAllLayer. It is -1 when there is no window or it has no parent.
int UIManager::GetOpenWindowIndexInCurLayer(const std::string& name) const {
    const BaseWindow* window = GetWindow(name);
    const Panel* parent = window ? window->GetParent() : nullptr;
    return parent ? parent->GetChildIndex(window) : -1;
}

void UIManager::SetWindowIndexInCurLayer(const std::string& name, int order) {
    BaseWindow* window = GetWindow(name);
    Panel* parent = window ? window->GetParent() : nullptr;
    if (!parent) return;
    // An order of -1 stands for the front; any other value is passed on as the child index.
    if (order == -1)
        window->BringToFront();
    else
        parent->SetChildIndex(window, order);
}

// Searches downwards from just below curIndex for the nearest shown window and gives its name, or
// an empty string when there is none.
std::string UIManager::GetBackOpenWindow(UILayer layer, int curIndex) const {
    const Panel* container = GetLayerRoot(layer);
    if (!container) return {};
    for (int i = curIndex - 1; i >= 0; --i) {
        // With three children a curIndex of 3 starts at the topmost child, while 4 gives an empty
        // string at once. An index too high is not brought into range.
        if (i >= container->NumChildren()) return {};
        const auto* window = dynamic_cast<const BaseWindow*>(container->GetChildAt(i));
        if (window && window->IsShow()) return window->GetName();
    }
    return {};
}

// The range check keeps a layer value cast from an outside number from reading past the array.
// Null also means that the layer's container does not exist, so callers test the result.
Panel* UIManager::GetLayerRoot(UILayer layer) const {
    const int value = static_cast<int>(layer);
    return value >= 0 && value < UILayerCount ? layerRoots[value].Get() : nullptr;
}

// Answers from the live instance only: a registered window with no live instance gives Bottom.
// GetOpenWindowLayer below differs in both points, as it gives the registered layer whether or not
// the window is live and falls back to MainUI.
UILayer UIManager::GetWinLayer(const std::string& winName) const {
    const WindowInfo* info = GetWindowInfo(winName);
    return LiveInstance(info) ? info->layer : UILayer::Bottom;
}

UILayer UIManager::GetOpenWindowLayer(const std::string& name) const {
    const WindowInfo* info = GetWindowInfo(name);
    return info ? info->layer : UILayer::MainUI;
}

bool UIManager::IsWindowOpenAnimationCmp(const std::string& name) const {
    const BaseWindow* window = GetWindow(name);
    return window && window->IsShow() && window->IsOpenAnimationDone();
}

// A single shown window whose registry entry has ingoreSceneOprWhenOpen set is enough to block
// scene input. With no registered windows the answer is true.
bool UIManager::CanOprScene() const {
    return std::none_of(winInfos.begin(), winInfos.end(), [](const std::unique_ptr<WindowInfo>& info) {
        const BaseWindow* window = LiveInstance(info.get());
        return info->ingoreSceneOprWhenOpen && window && window->IsShow();
    });
}

// A widget can be disposed while pointers to it remain, so a non-null pointer alone does not mean
// it can still be used.
bool UIManager::IsNull(const Widget* gObj) {
    return !gObj || gObj->IsDisposed();
}

bool UIManager::IsTouchUI() {
    return engine::ui::Stage::IsPointerOverUi();
}

// Does nothing for a package that is not loaded, whereas RemovePackage below passes every
// non-empty name on without that check. Neither looks at permanentPackages.
void UIManager::UnloadPackage(const std::string& packageName) {
    if (engine::ui::Package::GetByName(packageName)) engine::ui::Package::RemovePackage(packageName);
}

void UIManager::RemovePackage(const std::string& packageName) {
    if (packageName.empty()) {
        engine::Log::Error("RemovePackage,packageName is null");
        return;
    }
    engine::ui::Package::RemovePackage(packageName);
}

void UIManager::SetPermanentPackage(const std::string& name) {
    // The map serves as a set: TryUnloadPackageWithWinName asks only whether the key is there.
    permanentPackages[name] = 1;
}

// Unloads the window's package once no window that uses it is left. Permanent packages stay, as do
// packages with no entry in packageWins.
void UIManager::TryUnloadPackageWithWinName(const std::string& winName) {
    const WindowInfo* info = GetWindowInfo(winName);
    if (!info || permanentPackages.count(info->packageName)) return;
    const auto wins = packageWins.find(info->packageName);
    if (wins == packageWins.end()) return;
    // One remaining window of the package is enough to keep it, since its content comes from
    // there.
    for (const std::string& name : wins->second)
        if (GetWindow(name)) return;
    UnloadPackage(info->packageName);
}

void UIManager::SetGlobalButtonAudio(const std::string& clipName) {
    engine::ui::RootPanel* root = engine::ui::RootPanel::Get();
    // Stored before the root is checked, so the setting is kept even when no root exists yet. An
    // empty name also switches off the root's sound as a whole.
    engine::ui::UiSettings::buttonSound = clipName;
    if (!root) return;
    if (clipName.empty())
        root->DisableSound();
    else
        root->EnableSound();
}

void UIManager::PlayButtonSound(const std::string& clipName, float volume) {
    // The toolkit knows its sounds by clip name; the asset table by path.
    for (const auto& [path, asset] : ResHelper::allAssets()) {
        const auto clip = asset.As<engine::AudioClip>();
        if (clip && clip->GetName() == clipName) {
            ResHelper::PlaySound(path, volume, false);
            return;
        }
    }
    engine::Log::Error("button sound \"" + clipName + "\" is no clip of the asset table");
}

void UIManager::SetGlobalButtonAudioVolume(float s) {
    engine::ui::UiSettings::clickVolume = s;
}

void UIManager::SetFont(const std::string& name) {
    engine::ui::UiSettings::RegisterFont(name);
    engine::ui::UiSettings::defaultFont = name;
}
