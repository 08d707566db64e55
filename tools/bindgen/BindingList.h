#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/framework/bindings/BindingLookup.h"

// One field of a binding class.
struct BindingField {
    enum class Type { Child, Nested, Controller, Transition };

    std::string name;
    Type type = Type::Child;
    BindingKind kind = BindingKind::Component;   // of a child
    std::string lookup;                          // the name (or dotted path) looked up
    std::string nestedPackage, nestedComponent;  // the binding a nested field is wrapped in
    std::optional<int> textId;                   // language text the fill sets on it
    std::optional<std::string> fixedText;        // a text the fill sets whatever the language
    std::optional<float> height;                 // set by the fill after the fixed text
};

// A language text the fill sets on a child that has no field.
struct BindingLabel {
    std::string child;
    int textId = 0;
};

// A language text the fill sets on a field of a nested binding.
struct BindingNestedText {
    std::string field, nestedField;
    int textId = 0;
};

// The loader "adLoader" of a button, shown by the rewarded-video flag.
struct BindingAdIcon {
    std::string button;
    bool hideWithoutVideo = false;  // "follow": hidden when no video; "showOnly": left as it is
};

// One binding class over one package component.
struct Binding {
    std::string package, component, className;
    std::vector<BindingField> fields;
    std::vector<BindingLabel> labels;
    std::vector<BindingNestedText> nestedTexts;
    std::vector<BindingAdIcon> adIcons;

    const BindingField* FindField(const std::string& name) const;
};

// The binding list (content/ui/bindings.json): every binding class with its fields, the names it
// looks up and the texts its fill sets. Reading checks everything that does not need the package.
class BindingList {
public:
    // Parses the list; the errors name the binding and the field at fault.
    static BindingList Parse(const std::string& text, std::vector<std::string>& errors);

    const std::vector<Binding>& Bindings() const { return bindings; }
    const Binding* Find(const std::string& package, const std::string& component) const;

private:
    void CheckReferences(std::vector<std::string>& errors) const;

    std::vector<Binding> bindings;
};
