#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace engine {

// Takes the references a FieldReader hands on and fills them once the whole tree is built.
class ReferenceSink {
public:
    // `assign` gets the object found at `path` (none for a null reference) and the component named
    // by `componentType` (none when no type was named); it answers false when it cannot use them.
    using Assign = std::function<bool(SceneObject* target, Component* named)>;
    virtual void QueueReference(std::string path, std::string componentType, std::string where,
                                Handle<Component> owner, Assign assign) = 0;

protected:
    ~ReferenceSink() = default;
};

// The serialized fields of one component, as a template or scene file gives them. Every read takes
// a fallback that is returned when the field is absent; a value of the wrong kind also returns the
// fallback and writes a warning naming the file, the node, the component and the field.
//
// References name another object of the same template by its path from the template root
// ("Body/Wheel_FL", "." for the root), or, in a scene, by its path from a root object
// ("Canvas/Slider"). They are filled after the whole tree is built, before any Wake runs.
//
// ReadFields runs once the component is on its (still inactive) object, so GetSceneObject works;
// components listed after it in the file are not there yet. A reader lives only for the
// ReadFields call it is handed to.
class FieldReader {
public:
    // Reads the members of `object` (anything but a JSON object reads as empty). `where` starts log
    // lines. Such a reader cannot fill references.
    explicit FieldReader(const nlohmann::json& object, std::string where = "fields");

    bool Has(std::string_view name) const;
    const std::string& Where() const { return where; }

    int ReadInt(std::string_view name, int fallback = 0) const;
    float ReadFloat(std::string_view name, float fallback = 0.0f) const;
    bool ReadBool(std::string_view name, bool fallback = false) const;
    std::string ReadString(std::string_view name, std::string fallback = {}) const;
    // [x, y, z].
    Vector3 ReadVector3(std::string_view name, Vector3 fallback = Vec3::zero) const;
    // Euler angles in degrees, [x, y, z], applied Z, X, Y.
    Quaternion ReadRotation(std::string_view name, Quaternion fallback = Quat::identity) const;
    // [r, g, b], [r, g, b, a] (0..1) or "#RRGGBB" / "#RRGGBBAA".
    Color ReadColor(std::string_view name, Color fallback = {}) const;

    // An enum given by one of `names` or by its number.
    template <class E>
    E ReadEnum(std::string_view name, E fallback,
               std::initializer_list<std::pair<std::string_view, E>> names) const {
        static_assert(std::is_enum_v<E>);
        std::vector<std::pair<std::string_view, long long>> table;
        table.reserve(names.size());
        for (const auto& [n, v] : names) table.emplace_back(n, static_cast<long long>(v));
        return static_cast<E>(ReadEnumValue(name, static_cast<long long>(fallback), table));
    }

    // An array of int, float, bool, std::string, Vector3 or Color; one bad element gives the fallback.
    template <class T>
    std::vector<T> ReadArray(std::string_view name, std::vector<T> fallback = {}) const {
        static_assert(sizeof(T) == 0, "ReadArray reads int, float, bool, std::string, Vector3 or Color");
        return fallback;
    }

    // A nested object; an empty reader (every read gives its fallback) when absent or not an object.
    FieldReader Object(std::string_view name) const;
    // An array of nested objects; empty when absent, non-objects are skipped with a warning.
    std::vector<FieldReader> Objects(std::string_view name) const;

    // A reference: "path", {"path": "...", "component": "Type"} or null. Absent leaves `out` as it
    // is; null makes it none. T may be SceneObject, Transform or a component type.
    template <class T>
    void ReadRef(std::string_view name, Handle<T>& out) const {
        QueueRef(name, [&out](SceneObject* target, Component* named) {
            T* picked = Pick<T>(target, named);
            out = picked;
            return picked != nullptr || target == nullptr;
        });
    }
    // An array of references; `out` gets one entry per element (none until filled).
    template <class T>
    void ReadRefs(std::string_view name, std::vector<Handle<T>>& out) const {
        QueueRefs(
            name, [&out](std::size_t count) { out.assign(count, Handle<T>()); },
            [&out](std::size_t index, SceneObject* target, Component* named) {
                if (index >= out.size()) return true;  // the component reshaped its own list meanwhile
                T* picked = Pick<T>(target, named);
                out[index] = picked;
                return picked != nullptr || target == nullptr;
            });
    }

private:
    friend class ObjectBuilder;
    FieldReader(const nlohmann::json& object, std::string where, ReferenceSink* sink,
                Handle<Component> owner);

    template <class T>
    static T* Pick(SceneObject* target, Component* named) {
        if (!target) return nullptr;
        if constexpr (std::is_same_v<T, SceneObject>)
            return target;
        else if constexpr (std::is_same_v<T, Transform>)
            return target->GetTransform();
        else
            return named ? dynamic_cast<T*>(named) : target->GetComponent<T>();
    }

    const nlohmann::json* Find(std::string_view name) const;
    void Mismatch(std::string_view name, const char* expected, const nlohmann::json& got) const;
    long long ReadEnumValue(std::string_view name, long long fallback,
                            std::span<const std::pair<std::string_view, long long>> names) const;
    void QueueRef(std::string_view name, ReferenceSink::Assign assign) const;
    void QueueRefs(std::string_view name, std::function<void(std::size_t)> resize,
                   std::function<bool(std::size_t, SceneObject*, Component*)> assign) const;
    void QueueOne(const nlohmann::json& value, const std::string& field, ReferenceSink::Assign assign) const;
    template <class T, class Convert>
    T ReadValue(std::string_view name, T fallback, const char* expected, Convert convert) const;
    // None when absent, or (with a warning) when it is no array or one element has the wrong kind.
    template <class T, class Convert>
    std::optional<std::vector<T>> ReadList(std::string_view name, const char* expected,
                                           Convert convert) const;

    const nlohmann::json* object;
    std::string where;
    ReferenceSink* sink = nullptr;
    Handle<Component> owner;
};

template <>
std::vector<int> FieldReader::ReadArray(std::string_view name, std::vector<int> fallback) const;
template <>
std::vector<float> FieldReader::ReadArray(std::string_view name, std::vector<float> fallback) const;
template <>
std::vector<bool> FieldReader::ReadArray(std::string_view name, std::vector<bool> fallback) const;
template <>
std::vector<std::string> FieldReader::ReadArray(std::string_view name,
                                                std::vector<std::string> fallback) const;
template <>
std::vector<Vector3> FieldReader::ReadArray(std::string_view name, std::vector<Vector3> fallback) const;
template <>
std::vector<Color> FieldReader::ReadArray(std::string_view name, std::vector<Color> fallback) const;

}  // namespace engine
