#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/math/Math.h"

namespace engine {

class FieldReader;
class Shader;
class Texture;

// Colours, numbers and pictures handed to a shader, by property name or id. Unset properties
// read as clear black, 0 or none.
class Material {
public:
    explicit Material(std::string shaderName = "lit");
    // A copy of `other` named as an instance of it.
    static std::shared_ptr<Material> InstanceOf(const Material& other);

    const std::string& GetName() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& GetShaderName() const { return shaderName; }
    void SetShaderName(std::string value) { shaderName = std::move(value); }
    std::shared_ptr<Shader> GetShader() const;
    int GetRenderQueue() const { return renderQueue; }
    void SetRenderQueue(int value) { renderQueue = value; }

    bool HasProperty(const std::string& property) const;
    bool HasProperty(int id) const;

    void SetColor(int id, const Color& value) { colors[id] = value; }
    void SetColor(const std::string& property, const Color& value);
    Color GetColor(int id) const;
    Color GetColor(const std::string& property) const;
    // The main colour "_Paint".
    Color GetMainColor() const { return GetColor(MainColorId()); }
    void SetMainColor(const Color& value) { SetColor(MainColorId(), value); }

    void SetFloat(int id, float value) { floats[id] = value; }
    void SetFloat(const std::string& property, float value);
    float GetFloat(int id) const;
    float GetFloat(const std::string& property) const;

    void SetVector(int id, const Vector4& value) { vectors[id] = value; }
    void SetVector(const std::string& property, const Vector4& value);
    Vector4 GetVector(int id) const;
    Vector4 GetVector(const std::string& property) const;

    void SetTexture(int id, std::shared_ptr<Texture> value);
    void SetTexture(const std::string& property, std::shared_ptr<Texture> value);
    std::shared_ptr<Texture> GetTexture(int id) const;
    std::shared_ptr<Texture> GetTexture(const std::string& property) const;
    // The main picture "_Picture".
    std::shared_ptr<Texture> GetMainTexture() const { return GetTexture(MainTextureId()); }
    void SetMainTexture(std::shared_ptr<Texture> value) { SetTexture(MainTextureId(), std::move(value)); }

    // Reads "name", "shader", "color", "renderQueue", and lists "colors", "floats" and "vectors" of
    // {"name": ..., "value": ...} entries.
    static std::shared_ptr<Material> FromFields(const FieldReader& fields);

private:
    static int MainColorId();
    static int MainTextureId();

    std::string name;
    std::string shaderName;
    int renderQueue = 2000;
    std::map<int, Color> colors;
    std::map<int, float> floats;
    std::map<int, Vector4> vectors;
    std::map<int, std::shared_ptr<Texture>> textures;
};

}  // namespace engine
