#include "engine/core/ComponentCast.h"

#include <deque>
#include <typeindex>
#include <unordered_map>

#include "engine/core/TypeName.h"

namespace engine {

std::vector<std::vector<std::ptrdiff_t>> ComponentCast::offsets;

namespace {

// A deque, so names handed out stay where they are as classes are added.
std::deque<std::string>& ClassNames() {
    static std::deque<std::string> names;
    return names;
}

}  // namespace

int ComponentCast::ClassIdOf(const std::type_info& type) {
    static std::unordered_map<std::type_index, int> ids;
    // Looked up first: an emplace would make (and drop) a node for every class already known.
    if (const auto it = ids.find(std::type_index(type)); it != ids.end()) return it->second;
    const int id = static_cast<int>(ids.size());
    ids.emplace(std::type_index(type), id);
    ClassNames().push_back(TypeNameOf(type));
    return id;
}

const std::string& ComponentCast::ClassName(int classId) {
    return ClassNames().at(static_cast<std::size_t>(classId));
}

int ComponentCast::NextTargetId() {
    static int next = 0;
    return next++;
}

std::ptrdiff_t ComponentCast::Resolve(Component* component, int from, int to, void* (*probe)(Component*)) {
    if (static_cast<std::size_t>(from) >= offsets.size()) offsets.resize(static_cast<std::size_t>(from) + 1);
    auto& row = offsets[static_cast<std::size_t>(from)];
    if (static_cast<std::size_t>(to) >= row.size()) row.resize(static_cast<std::size_t>(to) + 1, kUnknown);
    void* cast = probe(component);
    const std::ptrdiff_t offset =
        cast ? static_cast<char*>(cast) - reinterpret_cast<char*>(component) : kNone;
    row[static_cast<std::size_t>(to)] = offset;
    return offset;
}

}  // namespace engine
