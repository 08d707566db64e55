#pragma once

#include <memory>
#include <string>

#include "engine/math/Math.h"

namespace engine {

class Texture;

// A shader by name, and the global parameters every shader reads. Property ids stay the same for
// the whole process; globals belong to the running engine and start unset (0, clear, none).
class Shader {
public:
    const std::string& GetName() const { return name; }

    // The shader of that name (the same object for the same name); none for an empty name.
    static std::shared_ptr<Shader> Find(const std::string& name);
    static int PropertyToID(const std::string& name);
    // The name of a property id; empty for an id never handed out.
    static std::string IdToName(int id);

    static void SetGlobalFloat(int id, float value);
    static void SetGlobalFloat(const std::string& name, float value) {
        SetGlobalFloat(PropertyToID(name), value);
    }
    static float GetGlobalFloat(int id);
    static float GetGlobalFloat(const std::string& name) { return GetGlobalFloat(PropertyToID(name)); }
    static void SetGlobalColor(int id, const Color& value);
    static void SetGlobalColor(const std::string& name, const Color& value) {
        SetGlobalColor(PropertyToID(name), value);
    }
    static Color GetGlobalColor(int id);
    static Color GetGlobalColor(const std::string& name) { return GetGlobalColor(PropertyToID(name)); }
    static void SetGlobalVector(int id, const Vector4& value);
    static void SetGlobalVector(const std::string& name, const Vector4& value) {
        SetGlobalVector(PropertyToID(name), value);
    }
    static Vector4 GetGlobalVector(int id);
    static Vector4 GetGlobalVector(const std::string& name) { return GetGlobalVector(PropertyToID(name)); }
    // None clears the slot.
    static void SetGlobalTexture(int id, std::shared_ptr<Texture> value);
    static void SetGlobalTexture(const std::string& name, std::shared_ptr<Texture> value) {
        SetGlobalTexture(PropertyToID(name), std::move(value));
    }
    static std::shared_ptr<Texture> GetGlobalTexture(int id);
    static std::shared_ptr<Texture> GetGlobalTexture(const std::string& name) {
        return GetGlobalTexture(PropertyToID(name));
    }

    explicit Shader(std::string name) : name(std::move(name)) {}

private:
    std::string name;
};

}  // namespace engine
