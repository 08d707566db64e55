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

void WidgetFactory::SetPackageItemExtension(const std::string& url, ComponentCreator creator) {
    UISystem* system = UISystem::Get();
    if (!system) {
        Log::Error("UI factory extension set without a running engine: " + url);
        return;
    }
    const std::string normalized = Package::NormalizeURL(url);
    const std::string key = normalized.empty() ? url : normalized;
    if (creator)
        system->extensions[key] = std::move(creator);
    else
        system->extensions.erase(key);
}

void WidgetFactory::SetLoaderExtension(LoaderCreator creator) {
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
            WidgetPtr<Panel> made;
            InvokeSafely("factory extension", [&] { made = it->second(); });
            if (made) return WidgetPtr<Widget>(made.release());
            Log::Warning("UI factory extension of " + item.GetURL() + " made nothing; using the plain kind");
        }
    }
    return NewObject(item.objectType);
}

WidgetPtr<Widget> WidgetFactory::NewObject(ObjectType type) {
    switch (type) {
        case ObjectType::Image:
            return MakeObject<Image>();
        case ObjectType::Graph:
            return MakeObject<Graph>();
        case ObjectType::Text:
            return MakeObject<TextField>();
        case ObjectType::RichText:
            return MakeObject<RichTextField>();
        case ObjectType::Input:
            return MakeObject<TextInput>();
        case ObjectType::Loader: {
            if (UISystem* system = UISystem::Get(); system && system->loaderExtension) {
                WidgetPtr<Loader> made;
                InvokeSafely("loader extension", [&] { made = system->loaderExtension(); });
                if (made) return WidgetPtr<Widget>(made.release());
            }
            return MakeObject<Loader>();
        }
        case ObjectType::Loader3D:
            return MakeObject<ModelLoader>();
        case ObjectType::List:
            return MakeObject<ListView>();
        case ObjectType::Component:
            return MakeObject<Panel>();
        case ObjectType::Label:
            return MakeObject<Label>();
        case ObjectType::Button:
            return MakeObject<Button>();
        case ObjectType::ProgressBar:
            return MakeObject<ProgressBar>();
        case ObjectType::ComboBox:
            return MakeObject<ComboBox>();
        case ObjectType::Root:
            break;
    }
    return nullptr;
}

}  // namespace engine::ui
