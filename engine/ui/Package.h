#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/UITypes.h"

namespace engine::ui {

// The scheme of package item addresses: "pkg://package/item".
inline constexpr std::string_view kAddressScheme = "pkg://";

struct ComponentDesc;

enum class ItemKind { Component, Image, Sound, Other };

// One item of a package: a component, or a picture (name and size) or sound headless.
class PackageItem {
public:
    std::string packageId, packageName;
    std::string id, name;
    ItemKind type = ItemKind::Other;
    WidgetKind widgetKind = WidgetKind::Component;  // for components: the class they build
    float width = 0, height = 0;
    // Pictures are flat colours headless; without one from the package a window draws a colour
    // made from the name.
    Color color;
    bool hasColor = false;
    // A drawn picture: its file under the asset folder (empty: the flat colour), and the slice grid
    // in its pixels that a window stretches while the corners outside it keep their size.
    std::string file;
    Rect grid;
    bool hasGrid = false;
    std::shared_ptr<const ComponentDesc> component;

    // "pkg://packageId/itemId".
    std::string GetURL() const { return "pkg://" + packageId + "/" + id; }
};

// A package of UI items described in a JSON file (see engine/ui/FORMAT.md), added by resource
// path and found by name or id. Item URLs are "pkg://packageId/itemId" or "pkg://packageName/itemName".
class Package {
public:
    // Reads <asset folder>/<path>.json (or <path>/package.json); a package of the same name already
    // added is returned as it is. None, with a log line, when it is missing or broken.
    static Package* AddPackage(const std::string& path);
    // From JSON text; `origin` names it in log lines.
    static Package* AddPackageFromJson(const std::string& text, const std::string& origin);
    // By name or id; objects already built stay usable.
    static void RemovePackage(const std::string& nameOrId);
    static void UnloadAll();
    static Package* GetByName(const std::string& name);
    static Package* GetById(const std::string& id);
    static std::vector<Package*> GetPackages();

    // A fresh instance of a package item; none with a log line when the package or item is missing.
    static WidgetPtr<Widget> CreateObject(const std::string& packageName, const std::string& itemName);
    static WidgetPtr<Widget> CreateFromAddress(const std::string& url);
    // The id form of an item's URL; empty when the package or item is missing.
    static std::string AddressOf(const std::string& packageName, const std::string& itemName);
    static PackageItem* FindByAddress(const std::string& url);
    static std::shared_ptr<PackageItem> FindSharedByAddress(const std::string& url);
    // The id form of any item URL; empty when it names no item.
    static std::string CanonicalAddress(const std::string& url);

    const std::string& GetName() const { return name; }
    const std::string& GetId() const { return id; }
    const std::string& GetAssetPath() const { return assetPath; }
    PackageItem* GetItem(const std::string& itemId) const;
    PackageItem* GetItemByName(const std::string& itemName) const;
    const std::vector<std::shared_ptr<PackageItem>>& Items() const { return items; }
    WidgetPtr<Widget> CreateObject(const std::string& itemName) const;

    // Internal: builds an item (through the object factory); `depth` guards against nesting loops.
    static WidgetPtr<Widget> CreateFromItem(const std::shared_ptr<PackageItem>& item, int depth);
    // Internal: builds one child of a component description (none, with a log line, when it
    // cannot be built).
    static WidgetPtr<Widget> CreateChild(const struct ChildDesc& desc, const std::string& packageId,
                                         int depth);

private:
    friend class UISystem;
    static std::unique_ptr<Package> Parse(const std::string& text, const std::string& origin);

    std::string name, id, assetPath;
    std::vector<std::shared_ptr<PackageItem>> items;
};

}  // namespace engine::ui
