#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"

// While enabled, the scene's own fog and ambient light (and, when asked, shadow quality) replace the
// global render settings; disabling puts the earlier global values back.
class GlobalRenderParam final : public engine::Behaviour {
public:
    engine::Color fogColor{1, 1, 1, 1};
    bool enableFog = false;
    engine::FogMode fogMode = static_cast<engine::FogMode>(0);
    float fogDensity = 0.01f;
    float fogStart = 0.1f;
    float fogEnd = 100;
    engine::Color ambientColor{0.5f, 0.5f, 0.5f, 1};
    engine::Color skyColor{0.5f, 0.5f, 0.5f, 1};
    engine::Color equatorColor{0.5f, 0.5f, 0.5f, 1};
    engine::Color groundColor{0.5f, 0.5f, 0.5f, 1};

    engine::Color oldFogColor;
    bool oldEnableFog = false;
    engine::FogMode oldFogMode = engine::FogMode::Linear;
    float oldFogDensity = 0;
    float oldFogStart = 0;
    float oldFogEnd = 0;
    engine::Color oldAmbientColor;
    engine::Color oldSkyColor;
    engine::Color oldEquatorColor;
    engine::Color oldGroundColor;

    bool ChangeShadowPara = false;
    float shadowCascade2Split = -1;                // applied when not negative
    engine::Vector3 shadowCascade4Split{0, 0, 0};  // applied when longer than 0.1
    int shadowCascades = -1;                       // applied when at least 1
    float shadowDistance = -1;
    engine::ShadowmaskMode shadowmaskMode = engine::ShadowmaskMode::Shadowmask;
    engine::ShadowResolution shadowResolution = engine::ShadowResolution::Medium;
    engine::ShadowQuality shadows = engine::ShadowQuality::HardOnly;
    engine::ShadowProjection shadowProjection = engine::ShadowProjection::CloseFit;
    float shadowNearPlaneOffset = -1;  // applied when above 0

    // Saved from the global quality settings on enable, so that disabling restores them.
    float oldShadowCascade2Split = 0;
    engine::Vector3 oldShadowCascade4Split{0, 0, 0};
    int oldShadowCascades = 0;
    float oldShadowDistance = 0;
    engine::ShadowmaskMode oldShadowmaskMode = engine::ShadowmaskMode::Shadowmask;
    engine::ShadowResolution oldShadowResolution = engine::ShadowResolution::Medium;
    engine::ShadowQuality oldShadows = engine::ShadowQuality::HardOnly;
    engine::ShadowProjection oldShadowProjection = engine::ShadowProjection::CloseFit;
    float oldShadowNearPlaneOffset = 0;

    void ReadFields(const engine::FieldReader& fields) override;

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    bool applied = false;  // so a disable without an enable restores nothing
};
