#pragma once

#include <functional>
#include <string>

#include "engine/ui/UITypes.h"

namespace engine::ui {

class Panel;
class Loader;
class PackageItem;

// Makes UI objects: package components by their kind, or as the code's own subclass when an
// extension is set for their item, and every loader through the loader extension when one is set.
class WidgetFactory {
public:
    using ComponentCreator = std::function<WidgetPtr<Panel>()>;
    using LoaderCreator = std::function<WidgetPtr<Loader>()>;

    // `url` in either URL form; an item that does not exist yet is matched once it does.
    static void RegisterComponentClass(const std::string& url, ComponentCreator creator);
    static void RegisterLoaderClass(LoaderCreator creator);
    static void Clear();

    // An empty object of the item's kind (extension applied), not yet built from the package.
    static WidgetPtr<Widget> NewObject(const PackageItem& item);
    static WidgetPtr<Widget> NewObject(WidgetKind type);
};

}  // namespace engine::ui
