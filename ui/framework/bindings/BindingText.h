#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Object.h"

// Where the bindings' text fills get the language texts from. The lookup is injectable so that
// the window framework can route it through its own language service; until then it reads the
// design table LanguageSet directly.
class BindingText {
public:
    // (language name, language-table id) -> text.
    using Lookup = std::function<std::string(const std::string& language, std::int32_t id)>;

    // The text of `id` in `language` through the current lookup.
    static std::string Get(const std::string& language, std::int32_t id);
    // Replaces the lookup; an empty one restores the design-table reading.
    static void SetLookup(Lookup lookup);
    // The design-table reading, through the game's language lookup: the column of the language name ("chinese", "chinese_tw",
    // "english", "arabic", "french", "spanish", "Portuguese", "japanese", "korean"), English for
    // an empty or unknown name, the empty text for an id without a row.
    static std::string FromDesignTables(const std::string& language, std::int32_t id);

    // Sets the text of a UI object (a button's title, a text field's text); nothing once the
    // object is gone.
    template <class T>
    static void Show(const engine::Handle<T>& target, const std::string& text) {
        if (T* object = target.Get()) object->SetText(text);
    }
};
