/*
 * Connects game callbacks to the UI toolkit in two ways. For a package item, a creator registered
 * with the widget factory builds a hook object carrying the callback, which runs after the base
 * class has finished its own OnBuilt. For pictures from outside the packages, loaders call one
 * shared load function and take the result through a weak handle.
 */
#include "ui/framework/UIToolkitHooks.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/WidgetFactory.h"

void UIManager::UIExtensionButton::OnBuilt() {
    Button::OnBuilt();
    // Runs after the base OnBuilt, so the callback finds the button fully set up.
    if (onInit) engine::ui::InvokeSafely("button extension", [&] { onInit(this); });
}

void UIManager::UIExtensionComponent::OnBuilt() {
    Panel::OnBuilt();
    if (onInit) engine::ui::InvokeSafely("component extension", [&] { onInit(this); });
}

void UIManager::MyImageLoader::FetchOutside() {
    if (!myLoaderLoadFunc) return;
    // A copy, because the answer may come after the loader was given another url or was destroyed,
    // and the failure message still needs the one requested.
    const std::string url = GetUrl();
    // The handle does not keep the loader alive; Get() gives null once it is gone, which each
    // callback checks.
    const engine::Handle<MyImageLoader> self(this);
    myLoaderLoadFunc(
        url,
        [self](std::shared_ptr<engine::ui::LoaderTexture> texture) {
            // A texture that arrives after the loader was destroyed or its url cleared is dropped.
            MyImageLoader* loader = self.Get();
            if (loader && !loader->GetUrl().empty()) loader->OnOutsideLoaded(std::move(texture));
        },
        [self, url](const std::string& error) {
            engine::Log::Warning("load " + url + " failed: " + error);
            if (MyImageLoader* loader = self.Get()) loader->OnOutsideFailed();
        });
}

namespace {

// Every object of the item at `url` is built as a Hook that runs `extFunc` once built.
template <class Hook, class Init>
void SetHook(const std::string& url, Init extFunc) {
    // An empty url names no item, so nothing is registered.
    if (url.empty()) return;
    // The creator keeps its own copy of extFunc and gives each object it builds another, so state
    // captured by value is separate for every object.
    engine::ui::WidgetFactory::RegisterComponentClass(url, [extFunc] {
        auto made = engine::ui::MakeObject<Hook>();
        made->onInit = extFunc;
        // Passes ownership from the Hook pointer to a Panel pointer, the type the factory takes.
        return engine::ui::WidgetPtr<engine::ui::Panel>(made.release());
    });
}

}  // namespace

void UIManager::SetUIButtonExtension(const std::string& pacakge, const std::string& item,
                                     ButtonInit extFunc) {
    SetHook<UIExtensionButton>(GetItemUrl(pacakge, item), std::move(extFunc));
}

void UIManager::SetUIButtonExtension(const std::string& url, ButtonInit extFunc) {
    SetHook<UIExtensionButton>(url, std::move(extFunc));
}

void UIManager::SetUIComponentExtension(const std::string& pacakge, const std::string& item,
                                        ComponentInit extFunc) {
    SetHook<UIExtensionComponent>(GetItemUrl(pacakge, item), std::move(extFunc));
}

void UIManager::SetUIComponentExtension(const std::string& url, ComponentInit extFunc) {
    SetHook<UIExtensionComponent>(url, std::move(extFunc));
}

// One function serves all loaders and replaces the one before. An empty function makes
// FetchOutside return without doing anything.
void UIManager::SetLoaderExtensionLoadFunc(LoaderLoadFunc loadFunc) {
    MyImageLoader::myLoaderLoadFunc = std::move(loadFunc);
}

namespace {
// The function is static and may hold captured game state, so a process reset drops it.
[[maybe_unused]] const bool resetRegistered =
    engine::ProcessState::OnReset([] { UIManager::MyImageLoader::myLoaderLoadFunc = nullptr; });
}  // namespace
