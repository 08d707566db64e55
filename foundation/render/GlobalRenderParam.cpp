/*
 * Imposes a scene's own fog, ambient light and, if asked, shadow settings on the global render
 * state while the component is active. ReadFields loads the wanted values, OnActivated saves the
 * current globals before overwriting them, and OnDeactivated writes the saved ones back. With
 * several of these active at once, they must be deactivated in reverse order: if the first goes
 * before the second, it puts its older values over the second's.
 */
#include "foundation/render/GlobalRenderParam.h"

#include <algorithm>

#include "engine/scene/FieldReader.h"

using engine::QualitySettings;
using engine::RenderSettings;

namespace {

// Used both to apply and to restore, so the two cover the same settings. Many neighbouring
// parameters share a type, so a swapped argument would still compile.
void ApplyFog(const engine::Color& color, bool on, engine::FogMode mode, float density, float start,
              float end, const engine::Color& ambient, const engine::Color& sky, const engine::Color& equator,
              const engine::Color& ground) {
    RenderSettings::SetFogColor(color);
    RenderSettings::SetFog(on);
    RenderSettings::SetFogMode(mode);
    RenderSettings::SetFogDensity(density);
    RenderSettings::SetFogStartDistance(start);
    RenderSettings::SetFogEndDistance(end);
    RenderSettings::SetAmbientLight(ambient);
    RenderSettings::SetAmbientSkyColor(sky);
    RenderSettings::SetAmbientEquatorColor(equator);
    RenderSettings::SetAmbientGroundColor(ground);
}

}  // namespace

// Each read passes the member's present value as the fallback, so defaults are set in one place,
// the member itself.
void GlobalRenderParam::ReadFields(const engine::FieldReader& f) {
    fogColor = f.ReadColor("fogColor", fogColor);
    enableFog = f.ReadBool("enableFog", enableFog);
    fogMode = static_cast<engine::FogMode>(f.ReadInt("fogMode", static_cast<int>(fogMode)));
    fogDensity = f.ReadFloat("fogDensity", fogDensity);
    fogStart = f.ReadFloat("fogStart", fogStart);
    fogEnd = f.ReadFloat("fogEnd", fogEnd);
    ambientColor = f.ReadColor("ambientColor", ambientColor);
    skyColor = f.ReadColor("skyColor", skyColor);
    equatorColor = f.ReadColor("equatorColor", equatorColor);
    groundColor = f.ReadColor("groundColor", groundColor);
    ChangeShadowPara = f.ReadBool("ChangeShadowPara", ChangeShadowPara);
    shadowCascade2Split = f.ReadFloat("shadowCascade2Split", shadowCascade2Split);
    shadowCascade4Split = f.ReadVector3("shadowCascade4Split", shadowCascade4Split);
    shadowCascades = f.ReadInt("shadowCascades", shadowCascades);
    shadowDistance = f.ReadFloat("shadowDistance", shadowDistance);
    // Only 1 selects the second mode; any other number becomes 0.
    shadowmaskMode = static_cast<engine::ShadowmaskMode>(
        f.ReadInt("shadowmaskMode", static_cast<int>(shadowmaskMode)) == 1 ? 1 : 0);
    // Clamped before the cast so the enum stays within 0 to 3: 5 becomes 3 and -1 becomes 0.
    shadowResolution = static_cast<engine::ShadowResolution>(
        std::clamp(f.ReadInt("shadowResolution", static_cast<int>(shadowResolution)), 0, 3));
    // Same clamping with a range of 0 to 2, so 7 becomes 2.
    shadows =
        static_cast<engine::ShadowQuality>(std::clamp(f.ReadInt("shadows", static_cast<int>(shadows)), 0, 2));
    shadowProjection = static_cast<engine::ShadowProjection>(
        f.ReadInt("shadowProjection", static_cast<int>(shadowProjection)) == 1 ? 1 : 0);
    shadowNearPlaneOffset = f.ReadFloat("shadowNearPlaneOffset", shadowNearPlaneOffset);
}

void GlobalRenderParam::OnActivated() {
    // All saving comes before the first write below; otherwise the component's own values would be
    // saved as the old ones.
    oldFogColor = RenderSettings::GetFogColor();
    oldEnableFog = RenderSettings::GetFog();
    oldFogMode = RenderSettings::GetFogMode();
    oldFogDensity = RenderSettings::GetFogDensity();
    oldFogStart = RenderSettings::GetFogStartDistance();
    oldFogEnd = RenderSettings::GetFogEndDistance();
    oldAmbientColor = RenderSettings::GetAmbientLight();
    oldSkyColor = RenderSettings::GetAmbientSkyColor();
    oldEquatorColor = RenderSettings::GetAmbientEquatorColor();
    oldGroundColor = RenderSettings::GetAmbientGroundColor();

    // Saved even when ChangeShadowPara is off, so the old values are there whatever that flag
    // says.
    oldShadowCascade2Split = QualitySettings::GetShadowCascade2Split();
    oldShadowCascade4Split = QualitySettings::GetShadowCascade4Split();
    oldShadowCascades = QualitySettings::GetShadowCascades();
    oldShadowDistance = QualitySettings::GetShadowDistance();
    oldShadowmaskMode = QualitySettings::GetShadowmaskMode();
    oldShadowResolution = QualitySettings::GetShadowResolution();
    oldShadows = QualitySettings::GetShadows();
    oldShadowProjection = QualitySettings::GetShadowProjection();
    oldShadowNearPlaneOffset = QualitySettings::GetShadowNearPlaneOffset();
    // Tells OnDeactivated that the old values are real and may be written back.
    applied = true;

    ApplyFog(fogColor, enableFog, fogMode, fogDensity, fogStart, fogEnd, ambientColor, skyColor, equatorColor,
             groundColor);

    // The flag is tested again on deactivation and should keep its value in between: turned off
    // while active, it would leave the changed shadow settings in place.
    if (!ChangeShadowPara) return;
    // A negative split means "leave the current one"; 0 is applied.
    if (shadowCascade2Split >= 0) QualitySettings::SetShadowCascade2Split(shadowCascade2Split);
    // A vector close to zero counts as not set: (0.05, 0.05, 0.05) has length 0.087 and is
    // skipped, (0.1, 0.2, 0.5) has 0.55 and is applied.
    if (glm::length(shadowCascade4Split) > 0.1f) QualitySettings::SetShadowCascade4Split(shadowCascade4Split);
    // 0 or less keeps the current cascade count.
    if (shadowCascades >= 1) QualitySettings::SetShadowCascades(shadowCascades);
    // Distance, mask mode, resolution, quality and projection have no "not set" value, so they are
    // written as they are.
    QualitySettings::SetShadowDistance(shadowDistance);
    QualitySettings::SetShadowmaskMode(shadowmaskMode);
    QualitySettings::SetShadowResolution(shadowResolution);
    QualitySettings::SetShadows(shadows);
    QualitySettings::SetShadowProjection(shadowProjection);
    // 0 or a negative offset keeps the current one.
    if (shadowNearPlaneOffset > 0) QualitySettings::SetShadowNearPlaneOffset(shadowNearPlaneOffset);
}

void GlobalRenderParam::OnDeactivated() {
    // Without a matching activation the old members hold no saved state, and restoring them would
    // overwrite the globals. Clearing the flag also makes a second call do nothing.
    if (!applied) return;
    applied = false;
    ApplyFog(oldFogColor, oldEnableFog, oldFogMode, oldFogDensity, oldFogStart, oldFogEnd, oldAmbientColor,
             oldSkyColor, oldEquatorColor, oldGroundColor);

    if (!ChangeShadowPara) return;
    // Restores without the tests used when applying: a setting that was skipped there is simply
    // given its saved value.
    QualitySettings::SetShadowCascade2Split(oldShadowCascade2Split);
    QualitySettings::SetShadowCascade4Split(oldShadowCascade4Split);
    QualitySettings::SetShadowCascades(oldShadowCascades);
    QualitySettings::SetShadowDistance(oldShadowDistance);
    QualitySettings::SetShadowmaskMode(oldShadowmaskMode);
    QualitySettings::SetShadowResolution(oldShadowResolution);
    QualitySettings::SetShadows(oldShadows);
    QualitySettings::SetShadowProjection(oldShadowProjection);
    QualitySettings::SetShadowNearPlaneOffset(oldShadowNearPlaneOffset);
}
