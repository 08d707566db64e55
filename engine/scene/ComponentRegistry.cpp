/*
 * Maps type names to a C++ type and a factory, so components can be made and found by the names
 * used in content. Register fills one table for the whole process, and Create and FindOn read it,
 * which is why registration has to come first.
 */
#include "engine/scene/ComponentRegistry.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

struct Entry {
    // May be kept as a pointer because typeid results live until the program ends.
    const std::type_info* type;
    ComponentRegistry::Factory factory;
};

// Built on first use, so static initialisers in other source files can call it in whatever order
// they run.
std::map<std::string, Entry, std::less<>>& Entries() {
    static std::map<std::string, Entry, std::less<>> entries;
    return entries;
}

// Every user registers its types before it builds templates; none outlives the run.
[[maybe_unused]] const bool resetRegistered = ProcessState::OnReset([] { Entries().clear(); });

}  // namespace

void ComponentRegistry::Register(const std::string& typeName, const std::type_info& type, Factory factory) {
    if (typeName.empty() || !factory) {
        Log::Error("ComponentRegistry: a registration needs a type name and a factory");
        return;
    }
    auto& entries = Entries();
    // Compares the types themselves, not their addresses. Repeating a registration is silent;
    // giving the name to another type warns, and the new entry wins.
    if (auto it = entries.find(typeName); it != entries.end() && *it->second.type != type)
        Log::Warning("ComponentRegistry: '" + typeName + "' now names another type");
    entries.insert_or_assign(typeName, Entry{&type, std::move(factory)});
}

bool ComponentRegistry::IsRegistered(const std::string& typeName) {
    return Entries().contains(typeName);
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& typeName) {
    auto it = Entries().find(typeName);
    return it == Entries().end() ? nullptr : it->second.factory();
}

Component* ComponentRegistry::FindOn(const SceneObject* object, const std::string& typeName) {
    if (!Object::IsAlive(object)) return nullptr;
    auto it = Entries().find(typeName);
    if (it == Entries().end()) return object->GetComponentByTypeName(typeName);
    // typeid on the reference gives the object's actual class, so a component of a class derived
    // from the registered one doesn't match.
    for (const auto& c : object->Components())
        if (const Component& comp = *c; !comp.IsDestroyRequested() && typeid(comp) == *it->second.type)
            return c.get();
    return nullptr;
}

}  // namespace engine
