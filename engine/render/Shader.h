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
    static int PropertyId(const std::string& name);
    // The name of a property id; empty for an id never handed out.
    static std::string IdToName(int id);

    static void SetSharedFloat(int id, float value);
    static void SetSharedFloat(const std::string& name, float value) {
        SetSharedFloat(PropertyId(name), value);
    }
    static float GetSharedFloat(int id);
    static float GetSharedFloat(const std::string& name) { return GetSharedFloat(PropertyId(name)); }
    static void SetSharedColor(int id, const Color& value);
    static void SetSharedColor(const std::string& name, const Color& value) {
        SetSharedColor(PropertyId(name), value);
    }
    static Color GetSharedColor(int id);
    static Color GetSharedColor(const std::string& name) { return GetSharedColor(PropertyId(name)); }
    static void SetSharedVector(int id, const Vector4& value);
    static void SetSharedVector(const std::string& name, const Vector4& value) {
        SetSharedVector(PropertyId(name), value);
    }
    static Vector4 GetSharedVector(int id);
    static Vector4 GetSharedVector(const std::string& name) { return GetSharedVector(PropertyId(name)); }
    // None clears the slot.
    static void SetSharedTexture(int id, std::shared_ptr<Texture> value);
    static void SetSharedTexture(const std::string& name, std::shared_ptr<Texture> value) {
        SetSharedTexture(PropertyId(name), std::move(value));
    }
    static std::shared_ptr<Texture> GetSharedTexture(int id);
    static std::shared_ptr<Texture> GetSharedTexture(const std::string& name) {
        return GetSharedTexture(PropertyId(name));
    }

    explicit Shader(std::string name) : name(std::move(name)) {}

private:
    std::string name;
};

}  // namespace engine
