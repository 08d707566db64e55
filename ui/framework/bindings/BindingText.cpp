/*
 * Keeps one process-wide lookup that maps a language name and text id to text, with the design
 * tables as fallback while it is empty.
 */
#include "ui/framework/bindings/BindingText.h"

#include <utility>

#include "engine/core/ProcessState.h"
#include "foundation/design_tables/TableExtension.h"

namespace {

BindingText::Lookup& CurrentLookup() {
    static BindingText::Lookup lookup;
    return lookup;
}

// Leaves the lookup empty after a reset, so Get reads the design tables until SetLookup is called
// again.
[[maybe_unused]] const bool resetRegistered =
    engine::ProcessState::OnReset([] { CurrentLookup() = nullptr; });

}  // namespace

std::string BindingText::Get(const std::string& language, std::int32_t id) {
    const Lookup& lookup = CurrentLookup();
    return lookup ? lookup(language, id) : FromDesignTables(language, id);
}

void BindingText::SetLookup(Lookup lookup) {
    CurrentLookup() = std::move(lookup);
}

std::string BindingText::FromDesignTables(const std::string& language, std::int32_t id) {
    return TableExtension::GetLanguageText(language, id);
}
