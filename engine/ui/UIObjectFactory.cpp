/*
 * Creates UI objects, either from a package item or from a plain object kind. Custom creators are
 * stored in the UI system, so none can be set or found without one. For a component item a
 * matching creator is tried first, and the built-in class for its kind is the fallback; loaders
 * have one creator of their own, used wherever a loader is made by kind.
 */
#include "engine/ui/UIObjectFactory.h"

#include "engine/core/Log.h"
#include "engine/ui/GButton.h"
#include "engine/ui/GImage.h"
#include "engine/ui/GList.h"
#include "engine/ui/GLoader.h"
#include "engine/ui/GProgressBar.h"
#include "engine/ui/GTextField.h"
#include "engine/ui/UIPackage.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

// Setting a creator again for the same URL replaces the earlier one, and an empty creator removes
// it.
void UIObjectFactory::SetPackageItemExtension(const std::string& url, ComponentCreator creator) {
    UISystem* system = UISystem::Get();
    if (!system) {
        Log::Error("UI factory extension set without a running engine: " + url);
        return;
    }
    const std::string normalized = UIPackage::NormalizeURL(url);
    // A URL that cannot be normalized is stored as written; NewObject can still find it if it has
    // the form with package and item name.
    const std::string key = normalized.empty() ? url : normalized;
    if (creator)
        system->extensions[key] = std::move(creator);
    else
        system->extensions.erase(key);
}

// An empty creator brings back the plain GLoader. Without a UI system the call is silently
// ignored.
void UIObjectFactory::SetLoaderExtension(LoaderCreator creator) {
    if (UISystem* system = UISystem::Get()) system->loaderExtension = std::move(creator);
}

void UIObjectFactory::Clear() {
    if (UISystem* system = UISystem::Get()) {
        system->extensions.clear();
        system->loaderExtension = nullptr;
    }
}

// Returns null for items other than images and components, so callers must check the result.
GPtr<GObject> UIObjectFactory::NewObject(const PackageItem& item) {
    switch (item.type) {
        case PackageItemType::Image:
            return NewObject(ObjectType::Image);
        case PackageItemType::Component:
            break;
        default:
            return nullptr;
    }
    if (UISystem* system = UISystem::Get(); system && !system->extensions.empty()) {
        auto it = system->extensions.find(item.GetURL());
        if (it == system->extensions.end())
            it = system->extensions.find("ui://" + item.packageName + "/" + item.name);
        if (it != system->extensions.end()) {
            GPtr<GComponent> made;
            InvokeSafely("factory extension", [&] { made = it->second(); });
            // Ownership passes from the component pointer to the returned base pointer. If the
            // creator made nothing, the code goes on to the built-in class.
            if (made) return GPtr<GObject>(made.release());
            Log::Warning("UI factory extension of " + item.GetURL() + " made nothing; using the plain kind");
        }
    }
    return NewObject(item.objectType);
}

GPtr<GObject> UIObjectFactory::NewObject(ObjectType type) {
    switch (type) {
        case ObjectType::Image:
            return MakeObject<GImage>();
        case ObjectType::Graph:
            return MakeObject<GGraph>();
        case ObjectType::Text:
            return MakeObject<GTextField>();
        case ObjectType::RichText:
            return MakeObject<GRichTextField>();
        case ObjectType::Input:
            return MakeObject<GTextInput>();
        case ObjectType::Loader: {
            if (UISystem* system = UISystem::Get(); system && system->loaderExtension) {
                GPtr<GLoader> made;
                InvokeSafely("loader extension", [&] { made = system->loaderExtension(); });
                // A loader creator that makes nothing falls back to GLoader without a warning.
                if (made) return GPtr<GObject>(made.release());
            }
            return MakeObject<GLoader>();
        }
        case ObjectType::Loader3D:
            return MakeObject<GLoader3D>();
        case ObjectType::List:
            return MakeObject<GList>();
        case ObjectType::Component:
            return MakeObject<GComponent>();
        case ObjectType::Label:
            return MakeObject<GLabel>();
        case ObjectType::Button:
            return MakeObject<GButton>();
        case ObjectType::ProgressBar:
            return MakeObject<GProgressBar>();
        case ObjectType::ComboBox:
            return MakeObject<GComboBox>();
        // A root is not made here; this kind gives null, as does a value outside the enum.
        case ObjectType::Root:
            break;
    }
    return nullptr;
}

}  // namespace engine::ui
