/*
 * Declares the fog and ambient options together with the struct that stores them. RenderSystem
 * holds one State as a member, which gives a new engine the defaults written below. Static setters
 * change that State, and Current gives read access to the whole of it.
 */
#pragma once

#include <memory>

#include "engine/math/Math.h"

namespace engine {

// A forward declaration is enough, as only shared pointers to the material appear here.
class Material;

// Starts at 1, so a zeroed value names no mode.
enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };
// The values have a gap, with no 2, so do not use them as a dense table index or loop over them.
enum class AmbientKind { Sky = 0, ThreeColour = 1, Single = 3, Custom = 4 };

// The scene-wide lighting and fog of the running engine.
class RenderSettings {
public:
    static bool GetFog();
    static void SetFog(bool value);
    static Color GetFogColor();
    static void SetFogColor(const Color& value);
    static FogMode GetFogMode();
    static void SetFogMode(FogMode value);
    static float GetFogDensity();
    static void SetFogDensity(float value);
    static float GetFogStartDistance();
    static void SetFogStartDistance(float value);
    static float GetFogEndDistance();
    static void SetFogEndDistance(float value);

    static AmbientKind GetAmbientKind();
    static void SetAmbientKind(AmbientKind value);
    static Color GetAmbientLight();
    static void SetAmbientLight(const Color& value);
    static Color GetAmbientSkyColor();
    static void SetAmbientSkyColor(const Color& value);
    static Color GetAmbientEquatorColor();
    static void SetAmbientEquatorColor(const Color& value);
    static Color GetAmbientGroundColor();
    static void SetAmbientGroundColor(const Color& value);
    static float GetAmbientIntensity();
    static void SetAmbientIntensity(float value);

    static std::shared_ptr<Material> GetSkybox();
    static void SetSkybox(std::shared_ptr<Material> value);

    // The values themselves, as the running engine holds them.
    struct State {
        // RenderSystem::RecordRender copies this flag into each record, so a later change does not
        // alter draws already recorded.
        bool fog = false;
        Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
        FogMode fogMode = FogMode::ExponentialSquared;
        float fogDensity = 0.01f;
        float fogStartDistance = 0.0f;
        float fogEndDistance = 300.0f;
        AmbientKind ambientKind = AmbientKind::Sky;
        Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
        Color ambientSkyColor{0.2f, 0.2f, 0.2f, 1.0f};
        Color ambientEquatorColor{0.1f, 0.1f, 0.1f, 1.0f};
        Color ambientGroundColor{0.05f, 0.05f, 0.05f, 1.0f};
        float ambientIntensity = 1.0f;
        std::shared_ptr<Material> skybox;
    };
    // Refers to the live state: after SetFog(true), a reference taken earlier shows fog as true.
    static const State& Current();
};

}  // namespace engine
