/*
 * Turns a package item or a bare widget kind into a new empty widget, letting registered creators
 * stand in for the stock classes. The creators are kept in the running UISystem, so they can be
 * set only while one exists, and NewObject looks them up at the time of the call. The item
 * overload tries an extension for components and otherwise passes the item's kind to the other
 * overload, where the loader extension is consulted. Creators run through InvokeSafely, and one
 * that yields nothing leads to the stock object.
 */
#include "engine/ui/WidgetFactory.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Package.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/TextField.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

void WidgetFactory::RegisterComponentClass(const std::string& url, ComponentCreator creator) {
    UISystem* system = UISystem::Get();
    if (!system) {
        Log::Error("UI factory extension set without a running engine: " + url);
        return;
    }
    const std::string normalized = Package::CanonicalAddress(url);
    // An url with no canonical form is stored as written; NewObject can still find it if it was
    // given as package and item name.
    const std::string key = normalized.empty() ? url : normalized;
    // An empty creator takes the extension away, so the stored ones can be called without a test.
    if (creator)
        system->extensions[key] = std::move(creator);
    else
        system->extensions.erase(key);
}

void WidgetFactory::RegisterLoaderClass(LoaderCreator creator) {
    if (UISystem* system = UISystem::Get()) system->loaderExtension = std::move(creator);
}

void WidgetFactory::Clear() {
    if (UISystem* system = UISystem::Get()) {
        system->extensions.clear();
        system->loaderExtension = nullptr;
    }
}

WidgetPtr<Widget> WidgetFactory::NewObject(const PackageItem& item) {
    switch (item.type) {
        case ItemKind::Image:
            return NewObject(WidgetKind::Image);
        case ItemKind::Component:
            break;
        default:
            return nullptr;
    }
    if (UISystem* system = UISystem::Get(); system && !system->extensions.empty()) {
        auto it = system->extensions.find(item.GetURL());
        if (it == system->extensions.end())
            it = system->extensions.find("pkg://" + item.packageName + "/" + item.name);
        if (it != system->extensions.end()) {
            WidgetPtr<Panel> made;
            InvokeSafely("factory extension", [&] { made = it->second(); });
            // Ownership passes from the Panel pointer to the Widget pointer; after release()
            // nothing else would free the object.
            if (made) return WidgetPtr<Widget>(made.release());
            Log::Warning("UI factory extension of " + item.GetURL() + " made nothing; using the plain kind");
        }
    }
    return NewObject(item.widgetKind);
}

WidgetPtr<Widget> WidgetFactory::NewObject(WidgetKind type) {
    switch (type) {
        case WidgetKind::Image:
            return MakeObject<Image>();
        case WidgetKind::Graph:
            return MakeObject<Graph>();
        case WidgetKind::Text:
            return MakeObject<TextField>();
        case WidgetKind::RichText:
            return MakeObject<RichTextField>();
        case WidgetKind::Input:
            return MakeObject<TextInput>();
        case WidgetKind::Loader: {
            if (UISystem* system = UISystem::Get(); system && system->loaderExtension) {
                WidgetPtr<Loader> made;
                InvokeSafely("loader extension", [&] { made = system->loaderExtension(); });
                if (made) return WidgetPtr<Widget>(made.release());
            }
            return MakeObject<Loader>();
        }
        case WidgetKind::ModelLoader:
            return MakeObject<ModelLoader>();
        case WidgetKind::List:
            return MakeObject<ListView>();
        case WidgetKind::Component:
            return MakeObject<Panel>();
        case WidgetKind::Label:
            return MakeObject<Label>();
        case WidgetKind::Button:
            return MakeObject<Button>();
        case WidgetKind::ProgressBar:
            return MakeObject<ProgressBar>();
        case WidgetKind::Picker:
            return MakeObject<Picker>();
        case WidgetKind::Root:
            // A root is not made here, so the caller gets null and must check for it.
            break;
    }
    return nullptr;
}

}  // namespace engine::ui
