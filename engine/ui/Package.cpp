/*
 * Reads UI packages from JSON and builds widgets from their items. AddPackage finds the file,
 * AddPackageFromJson has Parse read it, and the running UISystem then owns the result; without
 * that system nothing can be added or found. Parse turns pictures, sounds and components into
 * items, with Parser producing the component descriptions. Building goes from an address or name
 * to an item, then to WidgetFactory, and for a component on to BuildFromEntry with its description
 * and nesting depth. Faulty entries are mostly logged and skipped, so one bad child does not cost
 * the whole package.
 */
#include "engine/ui/Package.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/text/JsonText.h"
#include "engine/ui/Image.h"
#include "engine/ui/PackageDesc.h"
#include "engine/ui/PackageJson.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/WidgetFactory.h"

namespace engine::ui {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Deeper nesting than this is taken for a component that contains itself.
constexpr int kMaxDepth = 32;

// The "kind" words a child may carry. Matching is exact, and Child skips a child whose word is not
// here.
const std::map<std::string, WidgetKind>& ChildKinds() {
    static const std::map<std::string, WidgetKind> kinds = {
        {"image", WidgetKind::Image},
        {"graph", WidgetKind::Graph},
        {"text", WidgetKind::Text},
        {"richtext", WidgetKind::RichText},
        {"input", WidgetKind::Input},
        {"loader", WidgetKind::Loader},
        {"modelloader", WidgetKind::ModelLoader},
        {"list", WidgetKind::List},
        {"component", WidgetKind::Component},
        {"label", WidgetKind::Label},
        {"button", WidgetKind::Button},
        {"progressbar", WidgetKind::ProgressBar},
        {"picker", WidgetKind::Picker},
    };
    return kinds;
}

// Kinds built from a component item. CreateChild uses this to decide whether a child's `src` has
// to be resolved to an item.
bool IsComponentKind(WidgetKind t) {
    return t == WidgetKind::Component || t == WidgetKind::Label || t == WidgetKind::Button ||
           t == WidgetKind::ProgressBar || t == WidgetKind::Picker;
}

// Splits a trailing percent sign off the name and looks up the rest: "width%" gives Pin::Width
// with `percent` true. The name is taken by value because it is shortened here. On false `type` is
// left unset while `percent` has already been written, so callers must check the result before
// using either.
bool ParseRelationType(std::string name, Pin& type, bool& percent) {
    static const std::map<std::string, Pin> names = {
        {"left-to-left", Pin::LeftToLeft},
        {"left-to-center", Pin::LeftToCenter},
        {"left-to-right", Pin::LeftToRight},
        {"center-to-center", Pin::CenterToCenter},
        {"right-to-left", Pin::RightToLeft},
        {"right-to-center", Pin::RightToCenter},
        {"right-to-right", Pin::RightToRight},
        {"top-to-top", Pin::TopToTop},
        {"top-to-middle", Pin::TopToMiddle},
        {"top-to-bottom", Pin::TopToBottom},
        {"middle-to-middle", Pin::MiddleToMiddle},
        {"bottom-to-top", Pin::BottomToTop},
        {"bottom-to-middle", Pin::BottomToMiddle},
        {"bottom-to-bottom", Pin::BottomToBottom},
        {"width", Pin::Width},
        {"height", Pin::Height},
        {"size", Pin::Size},
        {"stretch-left-to-left", Pin::StretchLeftToLeft},
        {"stretch-left-to-right", Pin::StretchLeftToRight},
        {"stretch-right-to-left", Pin::StretchRightToLeft},
        {"stretch-right-to-right", Pin::StretchRightToRight},
        {"stretch-top-to-top", Pin::StretchTopToTop},
        {"stretch-top-to-bottom", Pin::StretchTopToBottom},
        {"stretch-bottom-to-top", Pin::StretchBottomToTop},
        {"stretch-bottom-to-bottom", Pin::StretchBottomToBottom},
    };
    percent = !name.empty() && name.back() == '%';
    if (percent) name.pop_back();
    const auto it = names.find(name);
    if (it == names.end()) return false;
    type = it->second;
    return true;
}

// An item name of this package written without a URL becomes a URL by package name.
std::string AsUrl(const std::string& nameOrUrl, const std::string& packageName) {
    if (nameOrUrl.empty() || nameOrUrl.rfind("pkg://", 0) == 0) return nameOrUrl;
    return "pkg://" + packageName + "/" + nameOrUrl;
}

// Turns the JSON of one component into a ComponentDesc. One parser serves all components of a
// package in turn; `where` holds the name of the component being read, and Component sets it
// before anything can warn.
class Parser {
public:
    Parser(std::string origin, std::string packageId, std::string packageName)
        : origin(std::move(origin)), packageId(std::move(packageId)), packageName(std::move(packageName)) {}

    // Reads one component with its controllers, children and transitions. It gives a description
    // even for faulty input: unknown words fall back to defaults and children that cannot be read
    // are left out, while the others keep their order.
    std::shared_ptr<ComponentDesc> Component(const Json& j, const std::string& name) {
        auto desc = std::make_shared<ComponentDesc>();
        where = name;
        desc->packageId = packageId;
        desc->size = pj::Vec2(j, "size", {0, 0});
        const std::string ext = pj::String(j, "extension", "component");
        // Extension word to widget kind and the field holding that extension's own settings. The
        // two can differ in case: "progressbar" reads its settings from "progressBar".
        static const std::map<std::string, std::pair<WidgetKind, const char*>> extensions = {
            {"component", {WidgetKind::Component, ""}},
            {"label", {WidgetKind::Label, "label"}},
            {"button", {WidgetKind::Button, "button"}},
            {"progressbar", {WidgetKind::ProgressBar, "progressBar"}},
            {"picker", {WidgetKind::Picker, "picker"}},
        };
        const auto e = extensions.find(ext);
        if (e == extensions.end()) {
            Warn("has an unknown extension \"" + ext + "\"; built as a plain component");
        } else {
            desc->extension = e->second.first;
            // An empty field name means the extension has no settings of its own, as for a plain
            // component.
            if (*e->second.second && j.contains(e->second.second)) desc->extensionProps = j[e->second.second];
        }
        desc->opaque = pj::Bool(j, "opaque", true);
        const std::string overflow = pj::String(j, "overflow", "visible");
        // An unknown word gives visible here, and vertical for the scroll direction below, without
        // a warning.
        desc->overflow = overflow == "scroll"   ? OverflowType::Scroll
                         : overflow == "hidden" ? OverflowType::Hidden
                                                : OverflowType::Visible;
        const std::string scroll = pj::String(j, "scroll", "vertical");
        desc->scroll = scroll == "horizontal" ? ScrollType::Horizontal
                       : scroll == "both"     ? ScrollType::Both
                                              : ScrollType::Vertical;
        desc->margin = pj::Vec4(j, "margin", {0, 0, 0, 0});
        desc->customData = pj::String(j, "customData");
        for (const Json& c : Array(j, "controllers")) {
            ControllerDesc cd;
            cd.name = pj::String(c, "name");
            cd.pages = pj::Strings(c, "pages");
            cd.selected = pj::Int(c, "selected", 0);
            desc->controllers.push_back(std::move(cd));
        }
        for (const Json& c : Array(j, "children")) {
            ChildDesc cd;
            if (Child(c, cd)) desc->children.push_back(std::move(cd));
        }
        for (const Json& t : Array(j, "transitions")) desc->transitions.push_back(Transition(t));
        return desc;
    }

private:
    void Warn(const std::string& what) const {
        Log::Warning("UI package " + origin + ": " + where + " " + what);
    }

    // Gives the list under `key`, or a shared empty list when it is absent or of another type, so
    // callers can loop without checks. The result refers into `j`, which must outlive the loop.
    const Json& Array(const Json& j, const char* key) {
        static const Json empty = Json::array();
        if (!pj::Has(j, key)) return empty;
        if (!j[key].is_array()) {
            Warn(std::string("field \"") + key + "\" is not a list; ignored");
            return empty;
        }
        return j[key];
    }

    // Fills `cd` and returns true, or returns false for a child to be skipped, when `cd` may be
    // partly filled and must be dropped.
    bool Child(const Json& j, ChildDesc& cd) {
        if (!j.is_object()) {
            Warn("has a child that is not an object; skipped");
            return false;
        }
        cd.name = pj::String(j, "name");
        cd.kind = pj::String(j, "kind");
        const auto k = ChildKinds().find(cd.kind);
        if (k == ChildKinds().end()) {
            Warn("child \"" + cd.name + "\" has an unknown kind \"" + cd.kind + "\"; skipped");
            return false;
        }
        cd.type = k->second;
        cd.src = pj::String(j, "src");
        cd.srcPackage = pj::String(j, "package");
        cd.position = pj::Vec2(j, "position", {0, 0});
        // Tells a size left out from one written as zero, since both read as {0, 0} below.
        cd.hasSize = pj::Has(j, "size");
        cd.size = pj::Vec2(j, "size", {0, 0});
        cd.pivot = pj::Vec2(j, "pivot", {0, 0});
        cd.placeAtPivot = pj::Bool(j, "anchor", false);
        cd.scale = pj::Vec2(j, "scale", {1, 1});
        cd.rotation = pj::Float(j, "rotation", 0);
        cd.alpha = pj::Float(j, "alpha", 1);
        cd.visible = pj::Bool(j, "visible", true);
        cd.touchable = pj::Bool(j, "touchable", true);
        cd.greyed = pj::Bool(j, "greyed", false);
        cd.sortingOrder = pj::Int(j, "sortingOrder", 0);
        cd.customData = pj::String(j, "customData");
        for (const Json& r : Array(j, "relations")) {
            RelationDesc rd;
            rd.target = pj::String(r, "target");
            for (const std::string& t : pj::Strings(r, "types")) {
                // Not initialised: it is read just when ParseRelationType returns true, which is
                // when it has been set.
                Pin type;
                bool percent = false;
                if (ParseRelationType(t, type, percent))
                    rd.types.emplace_back(type, percent);
                else
                    Warn("child \"" + cd.name + "\" has an unknown relation \"" + t + "\"; ignored");
            }
            // Kept even when none of its types was known, with an empty type list.
            cd.relations.push_back(std::move(rd));
        }
        if (pj::Has(j, "pageBindings")) PageBindings(j["pageBindings"], cd);
        // The whole object is kept so that each widget kind can read its own fields later in
        // ReadOwnDesc, as the loader does with "url" and "fill".
        cd.props = j;
        if (cd.type == WidgetKind::List) {
            // A list's pool files its items by URL, so plain names are completed here, where the
            // package name is known. The change goes into the copy in `props`, so it must follow
            // the assignment above; the source JSON stays as it was.
            if (pj::Has(cd.props, "defaultItem"))
                cd.props["defaultItem"] = AsUrl(pj::String(cd.props, "defaultItem"), packageName);
            if (cd.props.contains("items") && cd.props["items"].is_array())
                for (Json& item : cd.props["items"])
                    if (pj::Has(item, "url")) item["url"] = AsUrl(pj::String(item, "url"), packageName);
        }
        return true;
    }

    // Reads the bindings of a child, keyed by what they change. The JSON library keeps object keys
    // sorted, so the bindings come out in key order and not in the order they were written.
    void PageBindings(const Json& g, ChildDesc& cd) {
        static const std::map<std::string, PageBinding::Kind> kinds = {
            {"display", PageBinding::Display}, {"xy", PageBinding::XY},     {"size", PageBinding::Size},
            {"look", PageBinding::Look},       {"text", PageBinding::Text}, {"icon", PageBinding::Icon},
        };
        if (!g.is_object()) {
            Warn("child \"" + cd.name + "\" has pageBindings that are not an object; ignored");
            return;
        }
        for (const auto& [key, value] : g.items()) {
            const auto k = kinds.find(key);
            if (k == kinds.end()) {
                Warn("child \"" + cd.name + "\" has an unknown page binding \"" + key + "\"; ignored");
                continue;
            }
            PageBindingDesc gd;
            gd.kind = k->second;
            gd.controller = pj::String(value, "controller");
            gd.pages = pj::Strings(value, "pages");
            // Values that are not an object are dropped without a warning; the binding itself
            // stays.
            if (pj::Has(value, "values") && value["values"].is_object()) gd.values = value["values"];
            cd.pageBindings.push_back(std::move(gd));
        }
    }

    // Reads one transition with its steps. A step of unknown type is skipped, while an unknown
    // ease is only logged and the step is kept.
    TransitionDesc Transition(const Json& j) {
        static const std::map<std::string, StepKind> types = {
            {"xy", StepKind::Position}, {"size", StepKind::Size},       {"scale", StepKind::Scale},
            {"pivot", StepKind::Pivot}, {"alpha", StepKind::Alpha},     {"rotation", StepKind::Rotation},
            {"color", StepKind::Color}, {"visible", StepKind::Visible}, {"text", StepKind::Text},
            {"icon", StepKind::Icon},   {"sound", StepKind::Sound},     {"transition", StepKind::Transition},
        };
        TransitionDesc td;
        td.name = pj::String(j, "name");
        td.autoPlay = pj::Bool(j, "autoPlay", false);
        td.autoRepeat = pj::Int(j, "autoRepeat", 1);
        td.autoDelay = pj::Float(j, "autoDelay", 0);
        for (const Json& i : Array(j, "items")) {
            TransitionItemDesc item;
            const std::string type = pj::String(i, "type");
            const auto t = types.find(type);
            if (t == types.end()) {
                Warn("transition \"" + td.name + "\" has an item of unknown type \"" + type + "\"; skipped");
                continue;
            }
            item.type = t->second;
            // A negative time or duration is raised to 0, so no step starts before the transition
            // or lasts less than nothing.
            item.time = std::max(0.0f, pj::Float(i, "time", 0));
            item.target = pj::String(i, "target");
            item.tween = pj::Bool(i, "tween", false);
            item.duration = std::max(0.0f, pj::Float(i, "duration", 0));
            const std::string ease = pj::String(i, "ease", "QuadOut");
            if (!ParseEase(ease, item.ease))
                Warn("transition \"" + td.name + "\" has an unknown ease \"" + ease + "\"");
            item.repeat = pj::Int(i, "repeat", 0);
            item.yoyo = pj::Bool(i, "yoyo", false);
            item.times = pj::Int(i, "times", 1);
            switch (item.type) {
                case StepKind::Visible:
                    item.flag = pj::Bool(i, "value", true);
                    break;
                case StepKind::Text:
                case StepKind::Icon:
                case StepKind::Sound:
                case StepKind::Transition:
                    item.text = pj::String(i, "value");
                    // Text, icons, sounds and nested transitions have no values in between, so a
                    // tween asked for in the file is turned off.
                    item.tween = false;
                    break;
                // Colours are stored as four channels, red, green, blue and alpha, in the same
                // from/to vectors the other steps use.
                case StepKind::Color: {
                    auto color = [&](const char* key) {
                        const Color c = pj::ColorOf(i, key, Color{});
                        return Vector4(c.r, c.g, c.b, c.a);
                    };
                    item.from = color("from");
                    // A tween runs between "from" and "to"; a step that applies at once takes its
                    // single "value" as the target. The default case below follows the same rule.
                    item.to = item.tween ? color("to") : color("value");
                    break;
                }
                default:
                    item.from = pj::Vec4(i, "from", {0, 0, 0, 0});
                    item.to =
                        item.tween ? pj::Vec4(i, "to", {0, 0, 0, 0}) : pj::Vec4(i, "value", {0, 0, 0, 0});
                    break;
            }
            td.items.push_back(std::move(item));
        }
        return td;
    }

    std::string origin, packageId, packageName;
    // Name of the component being read, used in warnings.
    std::string where;
};

// Accepts an id or a name. Ids are tried first, so a package whose id equals another package's
// name is the one found.
Package* FindPackage(const std::string& nameOrId) {
    Package* p = Package::GetById(nameOrId);
    return p ? p : Package::GetByName(nameOrId);
}

// Cuts an address at the first slash after the scheme: "Main/icons/a" gives package "Main" and
// item "icons/a". Both parts must be non-empty. On false the outputs may already have been
// written, so they mean nothing.
bool SplitUrl(const std::string& url, std::string& package, std::string& item) {
    if (!url.starts_with(kAddressScheme)) return false;
    const std::string rest = url.substr(kAddressScheme.size());
    const auto slash = rest.find('/');
    if (slash == std::string::npos) return false;
    package = rest.substr(0, slash);
    item = rest.substr(slash + 1);
    return !package.empty() && !item.empty();
}

}  // namespace

// Builds a package from JSON text without adding it anywhere. It returns null when the text is not
// an object or the package has no name; other faults cost at most the entry concerned.
std::unique_ptr<Package> Package::Parse(const std::string& text, const std::string& origin) {
    std::string why;
    // A text that cannot be parsed becomes a discarded value, so the next check covers both a
    // syntax error and a root of the wrong type.
    const Json root = JsonText::ParseAs<Json>(text, &why).value_or(Json(Json::value_t::discarded));
    if (root.is_discarded() || !root.is_object()) {
        Log::Error("UI package " + origin + " is not a JSON object" + (why.empty() ? "" : " (" + why + ")") +
                   "; not added");
        return nullptr;
    }
    auto pkg = std::make_unique<Package>();
    pkg->name = pj::String(root, "name");
    if (pkg->name.empty()) {
        Log::Error("UI package " + origin + " has no name; not added");
        return nullptr;
    }
    // A package without an id uses its name, so lookups by id find it too.
    pkg->id = pj::String(root, "id", pkg->name);
    Parser parser(origin, pkg->id, pkg->name);
    std::map<std::string, int> ids, names;
    // Takes an item into the package unless it lacks a name or clashes with an earlier one. Ids
    // and names are each unique across all item types: pictures are read first, so a component
    // named like a picture is the one dropped.
    auto add = [&](std::shared_ptr<PackageItem> item) {
        if (item->name.empty()) {
            Log::Warning("UI package " + origin + " has an item without a name; skipped");
            return;
        }
        // Done before the clash test, so a borrowed name is checked as an id as well.
        if (item->id.empty()) item->id = item->name;
        if (ids.count(item->id) || names.count(item->name)) {
            Log::Warning("UI package " + origin + " has item \"" + item->name +
                         "\" twice; the first one is kept");
            return;
        }
        // Recorded before the move below, after which `item` is empty.
        ids[item->id] = names[item->name] = 1;
        item->packageId = pkg->id;
        item->packageName = pkg->name;
        pkg->items.push_back(std::move(item));
    };
    // The same guard as the parser's Array, for the lists at the root. The reference return type
    // is spelled out because a lambda would otherwise return a copy of the whole list.
    auto list = [&](const char* key) -> const Json& {
        static const Json empty = Json::array();
        if (!pj::Has(root, key)) return empty;
        if (!root[key].is_array()) {
            Log::Warning("UI package " + origin + ": \"" + key + "\" is not a list; ignored");
            return empty;
        }
        return root[key];
    };
    for (const Json& i : list("images")) {
        auto item = std::make_shared<PackageItem>();
        item->type = ItemKind::Image;
        item->name = pj::String(i, "name");
        item->id = pj::String(i, "id");
        const Vector2 size = pj::Vec2(i, "size", {0, 0});
        item->width = size.x;
        item->height = size.y;
        // A broken colour is logged by the reader and the picture keeps the made-up one.
        constexpr Color kNone{-1, -1, -1, -1};
        // The default has channels of -1, so getting it back means no usable colour was given.
        // `hasColor` then keeps its default, and a real colour, black included, is still told
        // apart.
        if (const Color c = pj::ColorOf(i, "color", kNone); c != kNone) {
            item->color = c;
            item->hasColor = true;
        }
        item->file = pj::String(i, "file");
        if (pj::Has(i, "grid")) {
            const Vector4 g = pj::Vec4(i, "grid", {-1, -1, -1, -1});
            // The grid is x, y, width and height and must lie inside the picture. In a 30x30
            // picture 10,10,10,10 passes, since 10 + 10 <= 30, while 10,10,25,10 reaches 35 and is
            // refused. The -1 defaults fail this test too.
            if (g.x >= 0 && g.y >= 0 && g.z > 0 && g.w > 0 && g.x + g.z <= item->width &&
                g.y + g.w <= item->height) {
                item->grid = {g.x, g.y, g.z, g.w};
                item->hasGrid = true;
            } else {
                Log::Warning("UI package " + origin + ": picture \"" + item->name +
                             "\" has a grid outside its size; it is stretched whole");
            }
        }
        add(std::move(item));
    }
    for (const Json& i : list("sounds")) {
        auto item = std::make_shared<PackageItem>();
        item->type = ItemKind::Sound;
        item->name = pj::String(i, "name");
        item->id = pj::String(i, "id");
        add(std::move(item));
    }
    for (const Json& c : list("components")) {
        auto item = std::make_shared<PackageItem>();
        item->type = ItemKind::Component;
        item->name = pj::String(c, "name");
        item->id = pj::String(c, "id");
        // The component is read before `add` tests for a clash, so one that is dropped as a
        // duplicate can still log warnings about its contents.
        auto desc = parser.Component(c, item->name);
        // Kind and size are copied onto the item so that they can be asked without opening the
        // description; CreateChild compares the kind this way. The copies come before `desc` is
        // moved away.
        item->widgetKind = desc->extension;
        item->width = desc->size.x;
        item->height = desc->size.y;
        item->component = std::move(desc);
        add(std::move(item));
    }
    return pkg;
}

// Loads a package from disk and adds it. A path that was loaded before returns the same package
// without touching the file. Null means no running system, no file, or a package that
// AddPackageFromJson refused.
Package* Package::AddPackage(const std::string& path) {
    UISystem* system = UISystem::Get();
    if (!system) {
        Log::Error("UI package added without a running engine: " + path);
        return nullptr;
    }
    for (const auto& p : system->packages)
        if (p->assetPath == path) return p.get();
    // A relative path is taken from the asset folder, an absolute one as it is.
    const fs::path base =
        fs::path(path).is_absolute() ? fs::path(path) : fs::path(Application::AssetPath()) / path;
    fs::path file = base;
    // Appends to the name and does not replace an extension: "ui/Main" looks for "ui/Main.json"
    // first, then "ui/Main/package.json".
    file += ".json";
    // With an error code the file checks answer false on failure and do not throw.
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) file = base / "package.json";
    std::ifstream in(file, std::ios::binary);
    // The type is checked besides the stream because on some systems a directory can be opened as
    // a stream.
    if (!fs::is_regular_file(file, ec) || !in) {
        Log::Error("UI package not found: " + path + " (looked for " + base.string() + ".Json and " +
                   (base / "package.json").string() + ")");
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    Package* pkg = AddPackageFromJson(text.str(), path);
    // Recorded so that the next call with this path finds the package in the loop above.
    if (pkg) pkg->assetPath = path;
    return pkg;
}

// Parses the text and hands the package to the system, which owns it from then on. A name already
// taken returns the earlier package, so adding twice is harmless for the caller; an id taken under
// a different name returns null, because lookups by id would be ambiguous.
Package* Package::AddPackageFromJson(const std::string& text, const std::string& origin) {
    UISystem* system = UISystem::Get();
    if (!system) {
        Log::Error("UI package added without a running engine: " + origin);
        return nullptr;
    }
    std::unique_ptr<Package> pkg = Parse(text, origin);
    if (!pkg) return nullptr;
    if (Package* same = GetByName(pkg->name)) {
        Log::Warning("UI package " + pkg->name + " is added already; the first one is kept");
        return same;
    }
    if (Package* same = GetById(pkg->id)) {
        Log::Warning("UI package id " + pkg->id + " is taken by " + same->name + "; " + origin +
                     " not added");
        return nullptr;
    }
    system->packages.push_back(std::move(pkg));
    // The vector holds unique pointers, so this address stays valid when later additions make the
    // vector grow.
    return system->packages.back().get();
}

void Package::RemovePackage(const std::string& nameOrId) {
    UISystem* system = UISystem::Get();
    Package* pkg = FindPackage(nameOrId);
    // Without a system the lookup above finds nothing either, so both cases end in the same
    // warning.
    if (!system || !pkg) {
        Log::Warning("UI package " + nameOrId + " cannot be removed: it is not added");
        return;
    }
    // Destroys the package, so raw pointers to it are dead from here on. An item that someone
    // holds through a shared pointer lives on.
    std::erase_if(system->packages, [pkg](const std::unique_ptr<Package>& p) { return p.get() == pkg; });
}

void Package::UnloadAll() {
    if (UISystem* system = UISystem::Get()) system->packages.clear();
}

// Exact match by name. Null also covers the case without a running system, so callers cannot tell
// the two apart.
Package* Package::GetByName(const std::string& name) {
    UISystem* system = UISystem::Get();
    if (!system) return nullptr;
    for (const auto& p : system->packages)
        if (p->name == name) return p.get();
    return nullptr;
}

Package* Package::GetById(const std::string& id) {
    UISystem* system = UISystem::Get();
    if (!system) return nullptr;
    for (const auto& p : system->packages)
        if (p->id == id) return p.get();
    return nullptr;
}

// The list is a copy, so packages can be added or removed while it is walked, but the pointer of a
// removed package must not be used.
std::vector<Package*> Package::GetPackages() {
    std::vector<Package*> out;
    if (UISystem* system = UISystem::Get())
        for (const auto& p : system->packages) out.push_back(p.get());
    return out;
}

PackageItem* Package::GetItem(const std::string& itemId) const {
    for (const auto& i : items)
        if (i->id == itemId) return i.get();
    return nullptr;
}

PackageItem* Package::GetItemByName(const std::string& itemName) const {
    for (const auto& i : items)
        if (i->name == itemName) return i.get();
    return nullptr;
}

// Resolves an address to its item, or null when any part does not fit. All ids are tried before
// any name: if one item has the id "b" and another the name "b", an address ending in "/b" gives
// the first. The shared pointer lets the caller keep the item beyond the life of the package.
std::shared_ptr<PackageItem> Package::FindSharedByAddress(const std::string& url) {
    std::string package, item;
    if (!SplitUrl(url, package, item)) return nullptr;
    const Package* pkg = FindPackage(package);
    if (!pkg) return nullptr;
    for (const auto& i : pkg->items)
        if (i->id == item) return i;
    for (const auto& i : pkg->items)
        if (i->name == item) return i;
    return nullptr;
}

PackageItem* Package::FindByAddress(const std::string& url) {
    // The temporary shared pointer ends here, but the package still holds the item, so the raw
    // pointer is good until the package is removed.
    return FindSharedByAddress(url).get();
}

// An address written with an id and one written with a name lead to the same item, and so to the
// same result here. An address that finds nothing gives an empty string.
std::string Package::CanonicalAddress(const std::string& url) {
    const PackageItem* item = FindByAddress(url);
    return item ? item->GetURL() : std::string();
}

// The package may be given by id or name, the item by name alone; empty when either is not found.
std::string Package::AddressOf(const std::string& packageName, const std::string& itemName) {
    const Package* pkg = FindPackage(packageName);
    const PackageItem* item = pkg ? pkg->GetItemByName(itemName) : nullptr;
    return item ? item->GetURL() : std::string();
}

WidgetPtr<Widget> Package::CreateObject(const std::string& packageName, const std::string& itemName) {
    const Package* pkg = FindPackage(packageName);
    if (!pkg) {
        Log::Error("UI package \"" + packageName + "\" is not added; cannot create \"" + itemName + "\"");
        return nullptr;
    }
    return pkg->CreateObject(itemName);
}

// Looks the item up by name, not by id, and starts at nesting depth 0.
WidgetPtr<Widget> Package::CreateObject(const std::string& itemName) const {
    for (const auto& i : items)
        if (i->name == itemName) return CreateFromItem(i, 0);
    Log::Error("UI package \"" + name + "\" has no item \"" + itemName + "\"");
    return nullptr;
}

WidgetPtr<Widget> Package::CreateFromAddress(const std::string& url) {
    auto item = FindSharedByAddress(url);
    if (!item) {
        Log::Error("UI: no package item " + url);
        return nullptr;
    }
    return CreateFromItem(item, 0);
}

// Makes the widget for an item and fills it. The depth is passed on unchanged to BuildFromEntry.
// Null comes back for a null item, for nesting that is too deep, and when the factory makes
// nothing, so callers have to check.
WidgetPtr<Widget> Package::CreateFromItem(const std::shared_ptr<PackageItem>& item, int depth) {
    if (!item) return nullptr;
    // Stops a component that contains itself from recursing without end. Depth 32 is still built,
    // 33 is refused.
    if (depth > kMaxDepth) {
        Log::Error("UI component " + item->GetURL() + " nests deeper than " + std::to_string(kMaxDepth) +
                   " levels (does it contain itself?); not built");
        return nullptr;
    }
    WidgetPtr<Widget> obj = WidgetFactory::NewObject(*item);
    if (!obj) {
        Log::Warning("UI package item " + item->GetURL() + " makes no object");
        return nullptr;
    }
    obj->SetSourceItem(item);
    obj->SetName(item->name);
    obj->SetSceneObjectName(item->name);
    // A picture has no description, so its address and size come straight from the item. A panel
    // is filled from its description, and the depth goes along so that nested components are
    // counted.
    if (auto* image = obj->As<Image>()) {
        image->SetUrl(item->GetURL());
        image->SetSize(item->width, item->height, true);
        image->SetSourceSize({item->width, item->height});
    } else if (auto* component = obj->As<Panel>(); component && item->component) {
        component->BuildFromEntry(*item->component, depth);
    }
    return obj;
}

// Makes the widget for one child of a component. A picture or component child with a `src` is
// built from that item; others, and those without a `src`, come bare from the factory by kind.
// Null means the child is to be left out, and the reason has been logged.
WidgetPtr<Widget> Package::CreateChild(const ChildDesc& desc, const std::string& packageId, int depth) {
    const bool componentKind = IsComponentKind(desc.type);
    if ((componentKind || desc.type == WidgetKind::Image) && !desc.src.empty()) {
        std::shared_ptr<PackageItem> item;
        // A full address may name the item by id or name. A plain `src` is compared with names
        // alone, in the package given by the child or else in the one that holds the component.
        if (desc.src.rfind("pkg://", 0) == 0) {
            item = FindSharedByAddress(desc.src);
        } else {
            const Package* pkg = desc.srcPackage.empty() ? GetById(packageId) : FindPackage(desc.srcPackage);
            if (pkg)
                for (const auto& i : pkg->items)
                    if (i->name == desc.src) item = i;
        }
        if (!item) {
            Log::Warning("UI child \"" + desc.name + "\" refers to a missing item \"" + desc.src +
                         "\"; skipped");
            return nullptr;
        }
        // A picture child must point at a picture and a component kind at a component; a sound
        // fits neither.
        const bool wanted = desc.type == WidgetKind::Image ? item->type == ItemKind::Image
                                                           : item->type == ItemKind::Component;
        if (!wanted) {
            Log::Warning("UI child \"" + desc.name + "\" of kind " + desc.kind + " refers to item \"" +
                         desc.src + "\" of another kind; skipped");
            return nullptr;
        }
        // A mismatch between component kinds is only logged, because the item decides what is
        // built: a child written as "button" that points at a label item becomes a label. The
        // plain kind "component" accepts any of them silently.
        if (componentKind && desc.type != WidgetKind::Component && item->widgetKind != desc.type)
            Log::Warning("UI child \"" + desc.name + "\" is written as " + desc.kind + " but item \"" +
                         desc.src + "\" builds another kind; built as the item says");
        return CreateFromItem(item, depth);
    }
    WidgetPtr<Widget> obj = WidgetFactory::NewObject(desc.type);
    if (!obj)
        Log::Warning("UI child \"" + desc.name + "\" of kind " + desc.kind + " cannot be made; skipped");
    return obj;
}

}  // namespace engine::ui
