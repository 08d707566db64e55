/*
 * Resolves the children, controllers and transitions that a binding expects from a UI component,
 * and checks each as it does so. The constructor first makes sure that the root was built from the
 * expected package item; the lookups then search from that root. Each mismatch goes through Fail,
 * which logs and throws a BindingError, so callers never get null back. The kind names serve both
 * to parse kinds and to word the messages.
 */
#include "ui/framework/bindings/BindingLookup.h"

#include <array>
#include <utility>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Package.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/TextField.h"

using engine::ui::Panel;
using engine::ui::Widget;
using engine::ui::WidgetKind;

namespace {

// The size must match the number of rows. With fewer rows the rest would hold null names, which
// BindingKindFromName must not compare with.
constexpr std::array<std::pair<BindingKind, const char*>, 11> kKindNames = {{
    {BindingKind::Button, "button"},
    {BindingKind::TextField, "text field"},
    {BindingKind::TextInput, "text input"},
    {BindingKind::Loader, "loader"},
    {BindingKind::ModelLoader, "3D loader"},
    {BindingKind::Image, "image"},
    {BindingKind::Graph, "graph"},
    {BindingKind::List, "list"},
    {BindingKind::ProgressBar, "progress bar"},
    {BindingKind::Component, "component"},
    {BindingKind::Text, "text"},
}};

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// "a button", "an image".
std::string A(std::string_view word) {
    // Goes by the first letter, lower case only: "image" gives "an image", "3D loader" gives "a 3D
    // loader".
    const bool vowel =
        !word.empty() && std::string_view("aeiou").find(word.front()) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(word);
}

// The package item an object was built from, as "package/item", or empty for code-made objects.
std::string ItemOf(const Widget& object) {
    const engine::ui::PackageItem* item = object.GetSourceItem();
    return item ? item->packageName + "/" + item->name : std::string();
}

// Compares the package item an object was built from, not its C++ class, so an object made in code
// is never an instance.
bool IsInstanceOf(const Widget& object, std::string_view package, std::string_view component) {
    const engine::ui::PackageItem* item = object.GetSourceItem();
    return item && item->packageName == package && item->name == component;
}

}  // namespace

const char* BindingKindName(BindingKind kind) {
    for (const auto& [k, name] : kKindNames)
        if (k == kind) return name;
    return "?";
}

// The reverse of BindingKindName. The match is exact, including case and spaces, and an unknown
// name gives nullopt.
std::optional<BindingKind> BindingKindFromName(std::string_view name) {
    for (const auto& [k, n] : kKindNames)
        if (name == n) return k;
    return std::nullopt;
}

// Casts accept derived classes, so one object can match several kinds: a button also matches
// Component.
bool BindingKindMatches(const Widget& object, BindingKind kind) {
    const WidgetKind type = object.GetWidgetKind();
    switch (kind) {
        case BindingKind::Button:
            return dynamic_cast<const engine::ui::Button*>(&object) != nullptr;
        case BindingKind::TextField:
            // An input is a text field to the toolkit, but a binding that wants a display does not
            // take one.
            return dynamic_cast<const engine::ui::TextField*>(&object) != nullptr &&
                   type != WidgetKind::Input;
        case BindingKind::TextInput:
            return dynamic_cast<const engine::ui::TextInput*>(&object) != nullptr;
        case BindingKind::Loader:
            return dynamic_cast<const engine::ui::Loader*>(&object) != nullptr;
        case BindingKind::ModelLoader:
            return dynamic_cast<const engine::ui::ModelLoader*>(&object) != nullptr;
        case BindingKind::Image:
            return dynamic_cast<const engine::ui::Image*>(&object) != nullptr;
        case BindingKind::Graph:
            return dynamic_cast<const engine::ui::Graph*>(&object) != nullptr;
        case BindingKind::List:
            return dynamic_cast<const engine::ui::ListView*>(&object) != nullptr;
        case BindingKind::ProgressBar:
            return dynamic_cast<const engine::ui::ProgressBar*>(&object) != nullptr;
        case BindingKind::Component:
            return dynamic_cast<const Panel*>(&object) != nullptr;
        case BindingKind::Text:
            // The widest text kind: it takes labels as well as text fields, and does not exclude
            // inputs as TextField does.
            return dynamic_cast<const engine::ui::TextField*>(&object) != nullptr ||
                   dynamic_cast<const engine::ui::Label*>(&object) != nullptr;
    }
    return false;
}

// Names the object for error messages by the first kind that matches. Text is not tried, as text
// fields and inputs already have closer names.
const char* BindingKindOf(const Widget& object) {
    // Most specific first: a button is also a component, a list too.
    for (const BindingKind kind :
         {BindingKind::Button, BindingKind::TextInput, BindingKind::TextField, BindingKind::Loader,
          BindingKind::ModelLoader, BindingKind::Image, BindingKind::Graph, BindingKind::List,
          BindingKind::ProgressBar, BindingKind::Component})
        if (BindingKindMatches(object, kind)) return BindingKindName(kind);
    return "object of another kind";
}

// Keeps the parts of the failure next to the full message, so a handler can tell which binding,
// component and child it concerns without parsing text.
BindingError::BindingError(std::string binding, std::string component, std::string child,
                           const std::string& message)
    : std::runtime_error(message),
      binding(std::move(binding)),
      component(std::move(component)),
      child(std::move(child)) {}

BindingLookup::BindingLookup(Panel* root, std::string binding, std::string package, std::string component)
    : root(root), binding(std::move(binding)), package(std::move(package)), component(std::move(component)) {
    // The parameter component hides the member and has been moved from by now, hence
    // this->component. Fail throws, so the checks below can rely on a root that is not null.
    if (!root) Fail("", "no component to bind (expected an instance of " + Quoted(this->component) + ")");
    if (root->IsDisposed())
        Fail("",
             "the component to bind was disposed (expected an instance of " + Quoted(this->component) + ")");
    if (!IsInstanceOf(*root, this->package, this->component)) {
        const std::string item = ItemOf(*root);
        Fail("", (item.empty() ? std::string("a component made in code") : "an instance of " + Quoted(item)) +
                     " is no instance of " + Quoted(this->package + "/" + this->component));
    }
}

// Follows a dotted path from the root. For "top.title" the first round finds "top", which must be
// a component, and the second finds "title" in it; only the last object is checked against kind.
// As the dot separates steps, a child with a dot in its name cannot be reached.
Widget* BindingLookup::Find(std::string_view path, BindingKind kind) const {
    const Panel* parent = root;
    Widget* found = nullptr;
    std::string_view rest = path;
    while (true) {
        const std::size_t dot = rest.find('.');
        // Without a dot left, the length is npos and substr takes the whole rest as the last step.
        const std::string_view step = rest.substr(0, dot);
        found = parent->GetChild(step);
        if (!found) {
            // A miss directly under the root names the kind expected; a deeper miss names the full
            // path and the parent that lacks the step.
            if (parent == root)
                Fail(path, "component " + Quoted(component) + " has no child " + Quoted(step) +
                               " (expected " + A(BindingKindName(kind)) + ")");
            Fail(path, "child " + Quoted(path) + " of component " + Quoted(component) + ": " +
                           Quoted(parent->GetName()) + " has no child " + Quoted(step));
        }
        if (dot == std::string_view::npos) break;
        parent = dynamic_cast<const Panel*>(found);
        if (!parent)
            Fail(path, "child " + Quoted(path) + " of component " + Quoted(component) + ": " + Quoted(step) +
                           " is " + A(BindingKindOf(*found)) + ", not a component");
        rest = rest.substr(dot + 1);
    }
    if (!BindingKindMatches(*found, kind))
        Fail(path, "child " + Quoted(path) + " of component " + Quoted(component) + " is " +
                       A(BindingKindOf(*found)) + ", not " + A(BindingKindName(kind)));
    return found;
}

Panel* BindingLookup::Nested(std::string_view name, std::string_view nestedPackage,
                             std::string_view nestedComponent) const {
    // Find has already confirmed by dynamic_cast that the child is a Panel, so the static cast is
    // valid. What remains to check is that it was built from the expected item.
    auto* child = static_cast<Panel*>(Find(name, BindingKind::Component));
    if (!IsInstanceOf(*child, nestedPackage, nestedComponent)) {
        const std::string item = ItemOf(*child);
        Fail(name,
             "child " + Quoted(name) + " of component " + Quoted(component) + " is " +
                 (item.empty() ? std::string("a component made in code") : "an instance of " + Quoted(item)) +
                 ", not of " + Quoted(std::string(nestedPackage) + "/" + std::string(nestedComponent)));
    }
    return child;
}

// Looks on the root only, with the name taken as it is and not as a dotted path. The root is
// handed back together with the controller.
BindingRef<engine::ui::Controller> BindingLookup::GetController(std::string_view name) const {
    engine::ui::Controller* controller = root->GetController(name);
    if (!controller) Fail(name, "component " + Quoted(component) + " has no controller " + Quoted(name));
    return {root, controller};
}

BindingRef<engine::ui::Transition> BindingLookup::GetTransition(std::string_view name) const {
    engine::ui::Transition* transition = root->GetTransition(name);
    if (!transition) Fail(name, "component " + Quoted(component) + " has no transition " + Quoted(name));
    return {root, transition};
}

// Never returns normally. The lookups depend on this, since they use the checked pointer right
// after the call without another test.
void BindingLookup::Fail(std::string_view child, const std::string& message) const {
    const std::string text = binding + ": " + message;
    engine::Log::Error(text);
    throw BindingError(binding, component, std::string(child), text);
}
