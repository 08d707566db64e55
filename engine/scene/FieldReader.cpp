/*
 * Reads typed fields out of a JSON object for components, falling back to a default with a warning
 * when a value has the wrong kind. Single values go through ReadValue and arrays through ReadList,
 * both taking a converter that reports failure by returning false. Object and Objects make nested
 * readers that carry on the path used in warnings, the reference sink and the owner. References
 * are not resolved here: they are handed to the sink with a callback that stores the result.
 */
#include "engine/scene/FieldReader.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/JsonValue.h"

namespace engine {
namespace {

using nlohmann::json;

// Readers keep the address of the object they read, so this stand-by object has to be static.
const json& EmptyObject() {
    static const json empty = json::object();
    return empty;
}

}  // namespace

// A reader made this way has no sink: plain values read as usual, but a non-null reference only
// gives a warning.
FieldReader::FieldReader(const json& object, std::string where)
    : FieldReader(object, std::move(where), nullptr, {}) {}

// Only a pointer to the JSON is kept, so the document must outlive this reader and the nested ones
// made from it. A value that is not an object reads as an empty one, so its fields count as
// absent.
FieldReader::FieldReader(const json& object, std::string where, ReferenceSink* sink, Handle<Component> owner)
    : object(object.is_object() ? &object : &EmptyObject()),
      where(std::move(where)),
      sink(sink),
      owner(std::move(owner)) {}

const json* FieldReader::Find(std::string_view name) const {
    auto it = object->find(std::string(name));
    return it == object->end() ? nullptr : &*it;
}

bool FieldReader::Has(std::string_view name) const {
    return Find(name) != nullptr;
}

void FieldReader::Mismatch(std::string_view name, const char* expected, const json& got) const {
    Log::Warning(where + "." + std::string(name) + ": expected " + expected + ", got " +
                 JsonValue::KindName(got) + "; using the default");
}

namespace {

// Takes only JSON true and false; the number 1 or the string "true" is a mismatch.
bool ToBool(const json& j, bool& out) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
}

// Gives ReadList a char to fill in place of a bool, for the vector<bool> version of ReadArray.
bool ToFlag(const json& j, char& out) {
    bool flag = false;
    if (!ToBool(j, flag)) return false;
    out = flag ? 1 : 0;
    return true;
}

bool ToString(const json& j, std::string& out) {
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
}

bool ToRotation(const json& j, Quaternion& out) {
    Vector3 degrees;
    if (!JsonValue::ToVector3(j, degrees)) return false;
    out = Quat::Euler(degrees);
    return true;
}

}  // namespace

// An absent field gives the fallback silently, while one of the wrong kind also logs a warning.
// The fallback itself is returned on failure, so anything a converter had half written into out is
// dropped.
template <class T, class Convert>
T FieldReader::ReadValue(std::string_view name, T fallback, const char* expected, Convert convert) const {
    const json* v = Find(name);
    if (!v) return fallback;
    T out = fallback;
    if (!convert(*v, out)) {
        Mismatch(name, expected, *v);
        return fallback;
    }
    return out;
}

int FieldReader::ReadInt(std::string_view name, int fallback) const {
    return ReadValue(name, fallback, "a whole number", JsonValue::ToInt);
}

float FieldReader::ReadFloat(std::string_view name, float fallback) const {
    return ReadValue(name, fallback, "a number", JsonValue::ToFloat);
}

bool FieldReader::ReadBool(std::string_view name, bool fallback) const {
    return ReadValue(name, fallback, "a bool", ToBool);
}

std::string FieldReader::ReadString(std::string_view name, std::string fallback) const {
    return ReadValue(name, std::move(fallback), "a string", ToString);
}

Vector3 FieldReader::ReadVector3(std::string_view name, Vector3 fallback) const {
    return ReadValue(name, fallback, "[x, y, z]", JsonValue::ToVector3);
}

Quaternion FieldReader::ReadRotation(std::string_view name, Quaternion fallback) const {
    return ReadValue(name, fallback, "Euler degrees [x, y, z]", ToRotation);
}

Color FieldReader::ReadColor(std::string_view name, Color fallback) const {
    return ReadValue(name, fallback, "a colour [r, g, b(, a)] or \"#RRGGBB(AA)\"", JsonValue::ToColor);
}

// Accepts a number or one of the given names. A number is returned as it is, without a check
// against the names, so a caller that switches on the result must allow for values outside the
// list.
long long FieldReader::ReadEnumValue(std::string_view name, long long fallback,
                                     std::span<const std::pair<std::string_view, long long>> names) const {
    const json* v = Find(name);
    if (!v) return fallback;
    int number = 0;
    if (JsonValue::ToInt(*v, number)) return number;
    if (v->is_string()) {
        const auto& text = v->get_ref<const std::string&>();
        // The match is exact, including case, and the first equal name wins.
        for (const auto& [n, value] : names)
            if (n == text) return value;
        std::string known;
        // The separator goes in only once the text is non-empty: Box and Sphere give "Box,
        // Sphere".
        for (const auto& [n, value] : names) known += (known.empty() ? "" : ", ") + std::string(n);
        Log::Warning(where + "." + std::string(name) + ": unknown value \"" + text + "\" (known: " + known +
                     "); using the default");
        return fallback;
    }
    Mismatch(name, "an enum name or number", *v);
    return fallback;
}

// Nothing is returned both when the field is absent and when it is unusable, and the callers then
// take their fallback. An empty array is a real value: it gives an empty list, not the fallback.
template <class T, class Convert>
std::optional<std::vector<T>> FieldReader::ReadList(std::string_view name, const char* expected,
                                                    Convert convert) const {
    const json* v = Find(name);
    if (!v) return std::nullopt;
    if (!v->is_array()) {
        Mismatch(name, "an array", *v);
        return std::nullopt;
    }
    std::vector<T> out;
    out.reserve(v->size());
    for (std::size_t i = 0; i < v->size(); ++i) {
        T item{};
        if (!convert((*v)[i], item)) {
            // One bad element rejects the whole list, so callers never get a shortened one with
            // shifted indices. For [1, "x", 3] read as whole numbers, the warning names element
            // [1] and the fallback is used.
            Mismatch(std::string(name) + "[" + std::to_string(i) + "]", expected, (*v)[i]);
            return std::nullopt;
        }
        out.push_back(std::move(item));
    }
    return out;
}

template <>
std::vector<int> FieldReader::ReadArray(std::string_view name, std::vector<int> fallback) const {
    return ReadList<int>(name, "a whole number", JsonValue::ToInt).value_or(std::move(fallback));
}

template <>
std::vector<float> FieldReader::ReadArray(std::string_view name, std::vector<float> fallback) const {
    return ReadList<float>(name, "a number", JsonValue::ToFloat).value_or(std::move(fallback));
}

template <>
std::vector<bool> FieldReader::ReadArray(std::string_view name, std::vector<bool> fallback) const {
    // std::vector<bool> hands out proxies, so the elements are read as plain flags first.
    auto flags = ReadList<char>(name, "a bool", ToFlag);
    // The flags are 0 or 1, so the range constructor turns them back into bools one by one.
    return flags ? std::vector<bool>(flags->begin(), flags->end()) : fallback;
}

template <>
std::vector<std::string> FieldReader::ReadArray(std::string_view name,
                                                std::vector<std::string> fallback) const {
    return ReadList<std::string>(name, "a string", ToString).value_or(std::move(fallback));
}

template <>
std::vector<Vector3> FieldReader::ReadArray(std::string_view name, std::vector<Vector3> fallback) const {
    return ReadList<Vector3>(name, "[x, y, z]", JsonValue::ToVector3).value_or(std::move(fallback));
}

template <>
std::vector<Color> FieldReader::ReadArray(std::string_view name, std::vector<Color> fallback) const {
    return ReadList<Color>(name, "a colour", JsonValue::ToColor).value_or(std::move(fallback));
}

// An absent or mismatched object gives a reader over the empty one, so callers can read nested
// fields without a check and get their defaults. The path grows by a step: "door" and "hinge" give
// "door.hinge".
FieldReader FieldReader::Object(std::string_view name) const {
    const std::string field = where + "." + std::string(name);
    const json* v = Find(name);
    if (v && !v->is_object()) Mismatch(name, "an object", *v);
    // Both arms are const lvalues, so the conditional yields a reference and no temporary copy,
    // whose address the reader would otherwise keep.
    return FieldReader(v && v->is_object() ? *v : EmptyObject(), field, sink, owner);
}

// Unlike ReadList, this skips a bad element and keeps the rest, so the result can be shorter than
// the array. The path in a reader keeps the JSON index: if element 0 is skipped, the first reader
// is still named [1].
std::vector<FieldReader> FieldReader::Objects(std::string_view name) const {
    std::vector<FieldReader> out;
    const json* v = Find(name);
    if (!v) return out;
    if (!v->is_array()) {
        Mismatch(name, "an array of objects", *v);
        return out;
    }
    for (std::size_t i = 0; i < v->size(); ++i) {
        const std::string field = std::string(name) + "[" + std::to_string(i) + "]";
        if (!(*v)[i].is_object()) {
            Mismatch(field, "an object", (*v)[i]);
            continue;
        }
        out.push_back(FieldReader((*v)[i], where + "." + field, sink, owner));
    }
    return out;
}

// Handles one reference in three forms: null, a path string, or an object with a path and an
// optional component name. Only the last two need the sink.
void FieldReader::QueueOne(const json& value, const std::string& field, ReferenceSink::Assign assign) const {
    if (value.is_null()) {
        // An explicit null clears the target at once, even without a sink, whereas an absent field
        // never gets here and leaves the target as it was.
        assign(nullptr, nullptr);
        return;
    }
    std::string path, component;
    // The order of the tests matters: the object form looks up "path" only after contains has
    // found it, since indexing a const object with a missing key is not allowed.
    if (value.is_string()) {
        path = value.get<std::string>();
    } else if (value.is_object() && value.contains("path") && value["path"].is_string() &&
               (!value.contains("component") || value["component"].is_string())) {
        path = value["path"].get<std::string>();
        // Without a component name the string stays empty, and the sink gets just the path.
        if (value.contains("component")) component = value["component"].get<std::string>();
    } else {
        Log::Warning(where + "." + field +
                     ": expected a reference \"path\" or {\"path\", \"component\"}, got " +
                     JsonValue::KindName(value) + "; left empty");
        return;
    }
    if (!sink) {
        Log::Warning(where + "." + field + ": references are only filled while a template or scene is built");
        return;
    }
    // The owner and the full path go along because the callback runs under the sink's control,
    // possibly after this reader is gone.
    sink->QueueReference(std::move(path), std::move(component), where + "." + field, owner,
                         std::move(assign));
}

void FieldReader::QueueRef(std::string_view name, ReferenceSink::Assign assign) const {
    if (const json* v = Find(name)) QueueOne(*v, std::string(name), std::move(assign));
}

// Fills a list of references through two callbacks: resize sets its length and assign stores one
// slot. An absent or mismatched field calls neither, so the list stays as it was, while null
// empties it.
void FieldReader::QueueRefs(std::string_view name, std::function<void(std::size_t)> resize,
                            std::function<bool(std::size_t, SceneObject*, Component*)> assign) const {
    const json* v = Find(name);
    if (!v) return;
    if (v->is_null()) {
        resize(0);
        return;
    }
    if (!v->is_array()) {
        Mismatch(name, "an array of references", *v);
        return;
    }
    // The slots must exist before queueing, because a null element calls assign right away. An
    // unusable element leaves its slot as resize made it, so in an array of three with a bad
    // element 1, slots 0 and 2 still get their own targets.
    resize(v->size());
    for (std::size_t i = 0; i < v->size(); ++i)
        QueueOne((*v)[i], std::string(name) + "[" + std::to_string(i) + "]",
                 [assign, i](SceneObject* target, Component* named) { return assign(i, target, named); });
}

}  // namespace engine
