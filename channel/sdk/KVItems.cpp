#include "channel/sdk/KVItems.h"

#include "engine/text/TextFormat.h"

std::string KVValueText(const KVValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return {};
            } else if constexpr (std::is_same_v<T, std::string>) {
                return v;
            } else {
                return engine::TextFormat::FormatValue(engine::FormatArg(v));
            }
        },
        value);
}

engine::Json KVValueJson(const KVValue& value) {
    return std::visit(
        [](const auto& v) -> engine::Json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return nullptr;
            } else {
                return engine::Json(v);
            }
        },
        value);
}

KVItems::KVItems(std::initializer_list<Entry> list) {
    for (const auto& e : list) Add(e.first, e.second);
}

KVItems& KVItems::Add(std::string key, KVValue value) {
    for (auto& e : entries)
        if (e.first == key) {
            e.second = std::move(value);
            return *this;
        }
    entries.emplace_back(std::move(key), std::move(value));
    return *this;
}

const KVValue* KVItems::Find(std::string_view key) const {
    for (const auto& e : entries)
        if (e.first == key) return &e.second;
    return nullptr;
}

engine::Json KVItems::ToJsonValue() const {
    engine::Json out = engine::Json::object();
    for (const auto& [key, value] : entries) out[key] = KVValueJson(value);
    return out;
}

std::string KVItems::ToJson() const {
    return engine::JsonText::Write(ToJsonValue());
}

std::string KVObjectArrayJson(const KVObjectArray& values) {
    engine::Json out = engine::Json::array();
    for (const auto& v : values) out.push_back(KVValueJson(v));
    return engine::JsonText::Write(out);
}
