#include "ui/framework/bindings/BindingText.h"

#include <utility>

#include "foundation/design_tables/ConfigsManager.h"

namespace {

BindingText::Lookup& CurrentLookup() {
    static BindingText::Lookup lookup;
    return lookup;
}

}  // namespace

std::string BindingText::Get(const std::string& language, std::int32_t id) {
    const Lookup& lookup = CurrentLookup();
    return lookup ? lookup(language, id) : FromDesignTables(language, id);
}

void BindingText::SetLookup(Lookup lookup) {
    CurrentLookup() = std::move(lookup);
}

std::string BindingText::FromDesignTables(const std::string& language, std::int32_t id) {
    const LanguageItem* row = ConfigsManager::Instance().LanguageSet.GetItem(id);
    if (!row) return {};
    if (language == "chinese") return row->chinese();
    if (language == "chinese_tw") return row->chinese_tw();
    if (language == "arabic") return row->arabic();
    if (language == "french") return row->french();
    if (language == "spanish") return row->spanish();
    if (language == "Portuguese") return row->Portuguese();
    if (language == "japanese") return row->japanese();
    if (language == "korean") return row->korean();
    return row->english();
}
