/*
 * Builds an instance of each listed component and tries on it the lookups its binding needs,
 * adding a line of text to the caller's list for each failure. A missing component or one of the
 * wrong type ends the check of that binding alone, and a failed lookup ends that lookup alone, so
 * one run gathers the problems of the whole list.
 */
#include "tools/bindgen/BindingCheck.h"

#include <functional>

#include "engine/ui/Package.h"
#include "engine/ui/Panel.h"

namespace {

// Runs one lookup; a failure is noted and the check goes on with the next one.
void Try(std::vector<std::string>& errors, const std::function<void()>& lookup) {
    // Only BindingError counts as a finding; another kind of exception passes through and ends the
    // whole check.
    try {
        lookup();
    } catch (const BindingError& e) {
        errors.push_back(e.what());
    }
}

}  // namespace

void BindingCheck::Check(const BindingList& list, std::vector<std::string>& errors) {
    for (const Binding& b : list.Bindings()) {
        const std::string where = b.className + ": ";
        engine::ui::WidgetPtr<engine::ui::Widget> object =
            engine::ui::Package::CreateObject(b.package, b.component);
        if (!object) {
            errors.push_back(where + "package \"" + b.package + "\" has no component \"" + b.component +
                             "\"");
            continue;
        }
        auto* component = object->As<engine::ui::Panel>();
        if (!component) {
            errors.push_back(where + "the item \"" + b.component + "\" of package \"" + b.package +
                             "\" is no component");
            continue;
        }
        // The field lookups below catch their own errors in Try, so a BindingError that reaches
        // the outer catch comes from constructing the lookup itself, before a field was tried.
        try {
            const BindingLookup lookup(component, b.className, b.package, b.component);
            for (const BindingField& f : b.fields) {
                Try(errors, [&] {
                    switch (f.type) {
                        case BindingField::Type::Child:
                            (void)lookup.Child<engine::ui::Widget>(f.lookup, f.kind);
                            break;
                        case BindingField::Type::Nested:
                            (void)lookup.Nested(f.lookup, f.nestedPackage, f.nestedComponent);
                            break;
                        case BindingField::Type::Controller:
                            (void)lookup.GetController(f.lookup);
                            break;
                        case BindingField::Type::Transition:
                            (void)lookup.GetTransition(f.lookup);
                            break;
                    }
                });
            }
            for (const BindingLabel& label : b.labels)
                Try(errors, [&] { (void)lookup.Child<engine::ui::Widget>(label.child, BindingKind::Text); });
            // An icon whose button is no field is passed over, since CheckReferences reports it
            // when the list is parsed.
            for (const BindingAdIcon& icon : b.adIcons)
                if (const BindingField* button = b.FindField(icon.button))
                    Try(errors, [&] {
                        (void)lookup.Child<engine::ui::Widget>(AdIconPath(*button), BindingKind::Loader);
                    });
        } catch (const BindingError& e) {
            errors.push_back(e.what());
        }
    }
}
