/*
 * Demangles a type's runtime name and trims it to the bare class name.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string TypeNameOf(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                    std::free);
    std::string full = status == 0 && demangled ? demangled.get() : type.name();
    // Template arguments go first, as they may hold "::" themselves: "engine::Pool<game::Enemy>"
    // gives "Pool".
    if (const auto lt = full.find('<'); lt != std::string::npos) full = full.substr(0, lt);
    if (const auto pos = full.rfind("::"); pos != std::string::npos) full = full.substr(pos + 2);
    return full;
}

}  // namespace engine
