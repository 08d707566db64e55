#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// The class name of a type without namespaces or template arguments ("BoxCollider"); the same
// name Component::TypeName() gives an instance.
std::string TypeNameOf(const std::type_info& type);

template <class T>
std::string TypeNameOf() {
    return TypeNameOf(typeid(T));
}

}  // namespace engine
