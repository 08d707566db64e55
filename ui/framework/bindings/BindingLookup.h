#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/ui/Controller.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Transition.h"
#include "engine/ui/Widget.h"

// What a binding expects to find under a name (the words of the binding list).
enum class BindingKind {
    Button,
    TextField,  // plain or rich text display
    TextInput,
    Loader,
    ModelLoader,
    Image,
    Graph,
    List,
    ProgressBar,
    Component,
    Text,  // anything that shows a text: a text field, an input, a label or a button
};

// "button", "text field", ... as the binding list writes them.
const char* BindingKindName(BindingKind kind);
std::optional<BindingKind> BindingKindFromName(std::string_view name);
bool BindingKindMatches(const engine::ui::Widget& object, BindingKind kind);
// The binding-list word that best describes what an object is, for error messages.
const char* BindingKindOf(const engine::ui::Widget& object);

// A binding could not be built over a component: the component lacks a child, controller or
// transition that the binding names, or has it of another kind. A fault of the UI package.
class BindingError : public std::runtime_error {
public:
    BindingError(std::string binding, std::string component, std::string child, const std::string& message);

    const std::string& Binding() const { return binding; }
    const std::string& Component() const { return component; }
    // The name (or dotted path) looked up; empty when the component itself is wrong.
    const std::string& Child() const { return child; }

private:
    std::string binding, component, child;
};

// A controller or transition of a component: reads as none once its component is gone, so a
// binding never hands out a part of a disposed tree.
template <class T>
class BindingRef {
public:
    BindingRef() = default;
    BindingRef(engine::ui::Panel* owner, T* part) : owner(owner), part(part) {}

    T* Get() const { return owner ? part : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    engine::Handle<engine::ui::Panel> owner;
    T* part = nullptr;
};

// The lookups a binding makes over one component. Every failed lookup writes an error log line
// and throws BindingError naming the binding, the component and the child.
class BindingLookup {
public:
    // Checks that `root` is an instance of the item `component` of package `package`.
    BindingLookup(engine::ui::Panel* root, std::string binding, std::string package, std::string component);

    engine::ui::Panel* Root() const { return root; }

    // The first direct child of that name (or the child at a dotted path, each step a direct
    // child of the previous component), which must be of `kind`.
    template <class T>
    engine::Handle<T> Child(std::string_view path, BindingKind kind) const {
        return engine::Handle<T>(static_cast<T*>(Find(path, kind)));
    }
    // A child that must be an instance of the item `component` of package `package`.
    engine::ui::Panel* Nested(std::string_view name, std::string_view package,
                              std::string_view component) const;
    BindingRef<engine::ui::Controller> GetController(std::string_view name) const;
    BindingRef<engine::ui::Transition> GetTransition(std::string_view name) const;

private:
    engine::ui::Widget* Find(std::string_view path, BindingKind kind) const;
    [[noreturn]] void Fail(std::string_view child, const std::string& message) const;

    engine::ui::Panel* root;
    std::string binding, package, component;
};
