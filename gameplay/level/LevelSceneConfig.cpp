/*
 * Turns a level layout record into JSON text and back. The Fields overloads pair each record's
 * keys with its members, and the recursive templates ToValue and FromValue walk them, picking a
 * branch by type at compile time. Reading goes from text to parsed value to draft to record, and
 * the draft replaces the record only once the whole tree has fitted. FromJson logs the message
 * that the recursion hands up through its error argument.
 */
#include "gameplay/level/LevelSceneConfig.h"

#include <concepts>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/text/JsonText.h"
#include "foundation/util/Utils.h"

namespace {

using engine::Json;
using Block = LevelSceneConfig::BlockInfo;
using Props = LevelSceneConfig::PropsInfo;

// The JSON members of each record, in field order; reading and writing share them so the keys agree.
template <class R, class Visit>
requires std::same_as<std::remove_const_t<R>, engine::Vector3>
void Fields(R& v, Visit&& visit) {
    visit("x", v.x);
    visit("y", v.y);
    visit("z", v.z);
}

// R deduces to a const Block when ToValue passes its const reference and to a plain Block when
// FromValue passes its target, so the constraint strips const to accept both.
template <class R, class Visit>
requires std::same_as<std::remove_const_t<R>, Block>
void Fields(R& b, Visit&& visit) {
    visit("path", b.path);
    visit("z", b.z);
    visit("len", b.len);
}

template <class R, class Visit>
requires std::same_as<std::remove_const_t<R>, Props>
void Fields(R& p, Visit&& visit) {
    visit("path", p.path);
    visit("pos", p.pos);
    visit("scale", p.scale);
    visit("angle", p.angle);
}

template <class R, class Visit>
requires std::same_as<std::remove_const_t<R>, LevelSceneConfig>
void Fields(R& c, Visit&& visit) {
    visit("mapBlocks", c.mapBlocks);
    visit("mapProps", c.mapProps);
    visit("haveShadowMap", c.haveShadowMap);
    visit("shadowMapPath", c.shadowMapPath);
    visit("shadowMapWidth", c.shadowMapWidth);
    visit("shadowMapHeight", c.shadowMapHeight);
    visit("shadowMapOffset", c.shadowMapOffset);
}

template <class T>
constexpr bool IsList = false;
template <class T>
constexpr bool IsList<std::vector<T>> = true;

// A type that is neither a listed scalar nor a vector falls to the object branch and needs its own
// Fields overload; an int member, for example, would not compile until both converters gain a
// branch for it.
template <class T>
Json ToValue(const T& value) {
    if constexpr (std::same_as<T, bool> || std::same_as<T, std::string> || std::same_as<T, float>) {
        return Json(value);
    } else if constexpr (IsList<T>) {
        Json list = Json::array();
        for (const auto& item : value) list.push_back(ToValue(item));
        return list;
    } else {
        Json object = Json::object();
        Fields(value, [&](const char* key, const auto& field) { object[key] = ToValue(field); });
        return object;
    }
}

// Fills `out` from `value`; on a misfit names the key in `error` and returns false (`out` may then
// be half written, so callers read into a draft).
template <class T>
bool FromValue(const Json& value, T& out, const std::string& where, std::string& error) {
    // Sets the message and yields false in one step. A wrong length in the third block gives
    // "mapBlocks[2].len" is not a number, while an empty path means the top level.
    const auto misfit = [&](const char* wanted) {
        error = (where.empty() ? std::string("the layout") : "\"" + where + "\"") + " is not " + wanted;
        return false;
    };
    if constexpr (std::same_as<T, bool>) {
        const auto v = engine::JsonText::As<bool>(value);
        if (!v) return misfit("true or false");
        out = *v;
    } else if constexpr (std::same_as<T, std::string>) {
        auto v = engine::JsonText::As<std::string>(value);
        if (!v) return misfit("a string");
        out = std::move(*v);
    } else if constexpr (std::same_as<T, float>) {
        // Tested apart from the conversion so that a text value and a number too large for a float
        // get different messages.
        if (!value.is_number()) return misfit("a number");
        const auto v = engine::JsonText::As<float>(value);
        if (!v) return misfit("a number in float range");
        out = *v;
    } else if constexpr (IsList<T>) {
        if (!value.is_array()) return misfit("a list");
        // Items collect in a new list, so a list in the JSON replaces the old one instead of
        // extending it. Each item starts from its defaults, not from the old item at that index.
        T read;
        read.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            typename T::value_type item{};
            if (!FromValue(value[i], item, where + "[" + std::to_string(i) + "]", error)) return false;
            read.push_back(std::move(item));
        }
        out = std::move(read);
    } else {
        if (!value.is_object()) return misfit("an object");
        bool ok = true;
        // The visitor cannot leave Fields early, so ok turns the remaining visits into no-ops
        // after the first misfit, which also keeps the first message from being overwritten.
        Fields(out, [&](const char* key, auto& field) {
            if (!ok) return;
            const auto it = value.find(key);
            if (it != value.end()) ok = FromValue(*it, field, where.empty() ? key : where + "." + key, error);
        });
        return ok;
    }
    return true;
}

}  // namespace

bool LevelSceneConfig::FromJson(const std::string& json) {
    std::string error;
    const auto parsed = engine::JsonText::Parse(json, &error);
    if (!parsed) {
        engine::Log::Error("LevelSceneConfig: layout is no JSON text (" + error + "); nothing read");
        return false;
    }
    // The draft starts as a copy of the current record, not from defaults, because keys absent
    // from the JSON must keep their present values.
    LevelSceneConfig draft = *this;
    if (!FromValue(*parsed, draft, "", error)) {
        engine::Log::Error("LevelSceneConfig: " + error + "; nothing read");
        return false;
    }
    *this = std::move(draft);
    return true;
}

std::string LevelSceneConfig::ToJson() const {
    return engine::JsonText::Write(ToValue(*this));
}

bool LevelSceneConfig::FromLayoutText(const std::string& text) {
    return FromJson(Utils::DecryptString(text));
}
