/*
 * Stores shader properties in four maps, one per kind of value, keyed by the integer ids that
 * Shader::PropertyId gives for names. The overloads taking a name turn it into an id and call the
 * id version, so both reach the same entry. FromFields fills a new material through those same
 * setters.
 */
#include "engine/render/Material.h"

#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/FieldReader.h"

namespace engine {
namespace {

// Looks up without inserting, so reading an unset property does not make HasProperty report it.
template <class Map, class T>
T Read(const Map& map, int id, T fallback) {
    auto it = map.find(id);
    return it == map.end() ? fallback : it->second;
}

}  // namespace

Material::Material(std::string shader) : shaderName(std::move(shader)) {}

std::shared_ptr<Material> Material::InstanceOf(const Material& other) {
    // Values are copied, but textures are shared pointers, so both materials refer to the same
    // texture objects. The suffix is added only when absent, so an instance of an instance keeps a
    // single one.
    auto copy = std::make_shared<Material>(other);
    if (copy->name.find(" (Instance)") == std::string::npos) copy->name += " (Instance)";
    return copy;
}

std::shared_ptr<Shader> Material::GetShader() const {
    // Looked up by name on each call, so a changed shader name takes effect at the next call.
    return Shader::Find(shaderName);
}

int Material::MainColorId() {
    // The name is resolved once, on first use, and the id is kept for the rest of the process.
    static const int id = Shader::PropertyId("_Paint");
    return id;
}

int Material::MainTextureId() {
    static const int id = Shader::PropertyId("_Picture");
    return id;
}

bool Material::HasProperty(int id) const {
    // The maps are independent: one id can hold a colour and a float together, and setting one
    // kind leaves the others alone.
    return colors.count(id) || floats.count(id) || vectors.count(id) || textures.count(id);
}
bool Material::HasProperty(const std::string& property) const {
    return HasProperty(Shader::PropertyId(property));
}

void Material::SetColor(const std::string& property, const Color& value) {
    SetColor(Shader::PropertyId(property), value);
}
Color Material::GetColor(int id) const {
    return Read(colors, id, Color{0, 0, 0, 0});
}
Color Material::GetColor(const std::string& property) const {
    return GetColor(Shader::PropertyId(property));
}

void Material::SetFloat(const std::string& property, float value) {
    SetFloat(Shader::PropertyId(property), value);
}
float Material::GetFloat(int id) const {
    return Read(floats, id, 0.0f);
}
float Material::GetFloat(const std::string& property) const {
    return GetFloat(Shader::PropertyId(property));
}

void Material::SetVector(const std::string& property, const Vector4& value) {
    SetVector(Shader::PropertyId(property), value);
}
Vector4 Material::GetVector(int id) const {
    return Read(vectors, id, Vector4(0.0f));
}
Vector4 Material::GetVector(const std::string& property) const {
    return GetVector(Shader::PropertyId(property));
}

void Material::SetTexture(int id, std::shared_ptr<Texture> value) {
    // Setting none removes the entry, so HasProperty does not count an empty texture as set.
    if (value)
        textures[id] = std::move(value);
    else
        textures.erase(id);
}
void Material::SetTexture(const std::string& property, std::shared_ptr<Texture> value) {
    SetTexture(Shader::PropertyId(property), std::move(value));
}
std::shared_ptr<Texture> Material::GetTexture(int id) const {
    return Read(textures, id, std::shared_ptr<Texture>());
}
std::shared_ptr<Texture> Material::GetTexture(const std::string& property) const {
    return GetTexture(Shader::PropertyId(property));
}

std::shared_ptr<Material> Material::FromFields(const FieldReader& fields) {
    auto m = std::make_shared<Material>(fields.ReadString("shader", "lit"));
    m->name = fields.ReadString("name");
    m->renderQueue = fields.ReadInt("renderQueue", m->renderQueue);
    // Set before the "colors" list, so an entry there for the same property replaces it.
    if (fields.Has("color")) m->SetMainColor(fields.ReadColor("color"));
    for (const FieldReader& c : fields.Objects("colors"))
        m->SetColor(c.ReadString("name"), c.ReadColor("value"));
    for (const FieldReader& f : fields.Objects("floats"))
        m->SetFloat(f.ReadString("name"), f.ReadFloat("value"));
    for (const FieldReader& v : fields.Objects("vectors")) {
        const auto xyzw = v.ReadArray<float>("value", {0, 0, 0, 0});
        Vector4 value(0.0f);
        // Missing components stay 0 and extra ones are ignored: [1, 2] gives (1, 2, 0, 0).
        for (std::size_t i = 0; i < 4 && i < xyzw.size(); ++i) value[static_cast<int>(i)] = xyzw[i];
        m->SetVector(v.ReadString("name"), value);
    }
    return m;
}

}  // namespace engine
