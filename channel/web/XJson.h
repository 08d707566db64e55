#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/text/JsonText.h"

// The channel layer's JSON writer and reader. Records offer `engine::Json ToJson() const` and
// `static T FromJson(const engine::Json&)`.
class XJson {
public:
    static std::string ToJson(const engine::Json& value) { return engine::JsonText::Write(value); }
    template <class T>
    static std::string ToJson(const T& record) {
        return engine::JsonText::Write(record.ToJson());
    }
    static std::optional<engine::Json> FromJson(std::string_view text) {
        return engine::JsonText::Parse(text);
    }
    // None for text that is not JSON.
    template <class T>
    static std::optional<T> FromJson(std::string_view text) {
        auto json = engine::JsonText::Parse(text);
        if (!json) return std::nullopt;
        return T::FromJson(*json);
    }
};

// A loose string-keyed object.
class XJsonObject {
public:
    XJsonObject() = default;
    explicit XJsonObject(engine::Json value)
        : value(value.is_object() ? std::move(value) : engine::Json::object()) {}

    engine::Json& Value() { return value; }
    const engine::Json& Value() const { return value; }
    std::string ToJson() const { return engine::JsonText::Write(value); }
    // None for text that is not a JSON object.
    static std::optional<XJsonObject> FromJson(std::string_view text);

private:
    engine::Json value = engine::Json::object();
};

class Extension {
public:
    template <class T>
    static std::string ToXJson(const T& value) {
        return XJson::ToJson(value);
    }
};
