/*
 * Hands out shaders and property ids by name and stores the shared parameters. Names and shaders
 * live in function statics for the whole process, while the parameter values sit in the running
 * engine's render system, keyed by id. Calls by name first turn the name into an id, so even
 * reading an unknown name registers it.
 */
#include "engine/render/Shader.h"

#include <map>
#include <vector>

#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Two directions of one table: ids maps a name to its index in names, so entries are only appended
// and both change together.
struct PropertyNames {
    std::map<std::string, int, std::less<>> ids;
    std::vector<std::string> names{""};  // id 0 is never handed out
};

PropertyNames& Names() {
    static PropertyNames names;
    return names;
}

// Looks up with find rather than operator[], so reading an unset id adds no entry.
template <class Map, class T>
T Read(const Map& map, int id, T fallback) {
    auto it = map.find(id);
    return it == map.end() ? fallback : it->second;
}

}  // namespace

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    static std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders;
    if (name.empty()) return nullptr;
    // Creates an empty slot for a new name, filled just below; the map then keeps the shader
    // alive.
    auto& slot = shaders[name];
    if (!slot) slot = std::make_shared<Shader>(name);
    return slot;
}

int Shader::PropertyId(const std::string& name) {
    auto& n = Names();
    if (auto it = n.ids.find(name); it != n.ids.end()) return it->second;
    // The size before the push is the new index: the first name gets 1, the second 2.
    const int id = static_cast<int>(n.names.size());
    n.names.push_back(name);
    n.ids.emplace(name, id);
    return id;
}

std::string Shader::IdToName(int id) {
    const auto& n = Names();
    return id > 0 && id < static_cast<int>(n.names.size()) ? n.names[id] : std::string();
}

void Shader::SetSharedFloat(int id, float value) {
    RenderSystem::Get().globals.floats[id] = value;
}
float Shader::GetSharedFloat(int id) {
    return Read(RenderSystem::Get().globals.floats, id, 0.0f);
}
void Shader::SetSharedColor(int id, const Color& value) {
    RenderSystem::Get().globals.colors[id] = value;
}
Color Shader::GetSharedColor(int id) {
    return Read(RenderSystem::Get().globals.colors, id, Color{0, 0, 0, 0});
}
void Shader::SetSharedVector(int id, const Vector4& value) {
    RenderSystem::Get().globals.vectors[id] = value;
}
Vector4 Shader::GetSharedVector(int id) {
    return Read(RenderSystem::Get().globals.vectors, id, Vector4(0.0f));
}

void Shader::SetSharedTexture(int id, std::shared_ptr<Texture> value) {
    auto& textures = RenderSystem::Get().globals.textures;
    // Clearing erases the entry, which also releases the engine's hold on the texture.
    if (value)
        textures[id] = std::move(value);
    else
        textures.erase(id);
}

std::shared_ptr<Texture> Shader::GetSharedTexture(int id) {
    return Read(RenderSystem::Get().globals.textures, id, std::shared_ptr<Texture>());
}

}  // namespace engine
