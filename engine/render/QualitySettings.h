/*
 * Declares the shadow options and the plain struct that holds them. RenderSystem owns one State by
 * value, so a new engine starts from the defaults below, and the static accessors work on that
 * one. Code that needs several values at once can take them from Current instead of calling each
 * getter.
 */
#pragma once

#include "engine/math/Math.h"

namespace engine {

enum class ShadowQuality { Disable = 0, HardOnly = 1, All = 2 };
enum class ShadowResolution { Low = 0, Medium = 1, High = 2, VeryHigh = 3 };
enum class ShadowProjection { CloseFit = 0, StableFit = 1 };
enum class ShadowmaskMode { Shadowmask = 0, DistanceShadowmask = 1 };

// Shadow quality of the running engine.
class QualitySettings {
public:
    static ShadowQuality GetShadows();
    static void SetShadows(ShadowQuality value);
    static ShadowResolution GetShadowResolution();
    static void SetShadowResolution(ShadowResolution value);
    static ShadowProjection GetShadowProjection();
    static void SetShadowProjection(ShadowProjection value);
    static ShadowmaskMode GetShadowmaskMode();
    static void SetShadowmaskMode(ShadowmaskMode value);
    static int GetShadowCascades();
    static void SetShadowCascades(int value);
    static float GetShadowCascade2Split();
    static void SetShadowCascade2Split(float value);
    static Vector3 GetShadowCascade4Split();
    static void SetShadowCascade4Split(const Vector3& value);
    // Not below 0.
    static float GetShadowDistance();
    static void SetShadowDistance(float value);
    static float GetShadowNearPlaneOffset();
    static void SetShadowNearPlaneOffset(float value);

    struct State {
        ShadowQuality shadows = ShadowQuality::All;
        ShadowResolution shadowResolution = ShadowResolution::Medium;
        ShadowProjection shadowProjection = ShadowProjection::StableFit;
        ShadowmaskMode shadowmaskMode = ShadowmaskMode::DistanceShadowmask;
        int shadowCascades = 2;
        float shadowCascade2Split = 1.0f / 3.0f;
        // As cuts of the range 0 to 1 these give spans of about 1, 2, 4 and 8 fifteenths, each
        // twice the one before.
        Vector3 shadowCascade4Split{0.0667f, 0.2f, 0.4667f};
        float shadowDistance = 40.0f;
        float shadowNearPlaneOffset = 3.0f;
    };
    // The live values, not a snapshot: later setter calls show through the reference, so copy the
    // struct to keep a moment's settings.
    static const State& Current();
};

}  // namespace engine
