#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// Casts a component to a class it may be (its own, a base, or a second base) without a
// dynamic_cast per call: lookups by type run for every component of every object many times a
// frame. Each pair of most-derived class and asked class is resolved once by dynamic_cast and the
// pointer offset kept, as a class's layout never changes. Main thread only, as all lookups are.
class ComponentCast {
public:
    template <class T>
    static T* To(Component* component) {
        if constexpr (std::is_same_v<T, Component>) {
            return component;
        } else {
            const int from = component->ClassId();
            const int to = TargetId<T>();
            std::ptrdiff_t offset = kUnknown;
            if (static_cast<std::size_t>(from) < offsets.size()) {
                const auto& row = offsets[static_cast<std::size_t>(from)];
                if (static_cast<std::size_t>(to) < row.size()) offset = row[static_cast<std::size_t>(to)];
            }
            if (offset == kUnknown) offset = Resolve(component, from, to, &Probe<T>);
            if (offset == kNone) return nullptr;
            return static_cast<T*>(static_cast<void*>(reinterpret_cast<char*>(component) + offset));
        }
    }

    // A dense number for a most-derived class, given on first sight.
    static int ClassIdOf(const std::type_info& type);
    // The class name of that number without namespaces ("BoxCollider").
    static const std::string& ClassName(int classId);

private:
    static constexpr std::ptrdiff_t kUnknown = PTRDIFF_MIN;
    static constexpr std::ptrdiff_t kNone = PTRDIFF_MIN + 1;

    template <class T>
    static void* Probe(Component* component) {
        return dynamic_cast<T*>(component);
    }
    template <class T>
    static int TargetId() {
        static const int id = NextTargetId();
        return id;
    }
    static int NextTargetId();
    static std::ptrdiff_t Resolve(Component* component, int from, int to, void* (*probe)(Component*));

    // [most-derived class][asked class]: the offset from the component to the asked class, kNone
    // when it is not one, kUnknown until first asked.
    static std::vector<std::vector<std::ptrdiff_t>> offsets;
};

}  // namespace engine
