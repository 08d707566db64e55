#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Component.h"

namespace engine {

// Component types that template and scene files may name, by type name. A component reads its
// serialized fields in its ReadFields override.
//
// Registration is explicit: each module offers a function (for example
// `engine::RegisterPhysicsComponents()`) that calls Register for its types, and the app and the
// tests call those functions before loading content. Registering a name again replaces the entry.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    static void Register(const std::string& typeName) {
        static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
        static_assert(std::is_default_constructible_v<T>,
                      "a registered component needs a default constructor");
        Register(typeName, typeid(T), [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
    }
    static void Register(const std::string& typeName, const std::type_info& type, Factory factory);

    static bool IsRegistered(const std::string& typeName);
    // A new component of that type, or none for an unknown name.
    static std::unique_ptr<Component> Create(const std::string& typeName);
    // The first live component of `object` of the type registered under the name (by the class name
    // when the name is not registered), or none.
    static Component* FindOn(const SceneObject* object, const std::string& typeName);
};

}  // namespace engine
