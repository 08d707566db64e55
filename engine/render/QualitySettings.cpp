/*
 * Reads and writes the shadow values kept in the render system of the running engine. The class is
 * all static and holds no data: each accessor fetches the state anew through one helper, so a
 * setter's change shows in the next getter and through the reference from Current. The setters
 * that take a float ignore a value that is not finite and keep the old one.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderSystem.h"

namespace engine {
namespace {
// A reference into the render system, not a copy, so assigning to a field changes the engine's own
// settings.
QualitySettings::State& S() {
    return RenderSystem::Get().quality;
}
}  // namespace

const QualitySettings::State& QualitySettings::Current() {
    return S();
}

ShadowQuality QualitySettings::GetShadows() {
    return S().shadows;
}
void QualitySettings::SetShadows(ShadowQuality value) {
    S().shadows = value;
}
ShadowResolution QualitySettings::GetShadowResolution() {
    return S().shadowResolution;
}
void QualitySettings::SetShadowResolution(ShadowResolution value) {
    S().shadowResolution = value;
}
ShadowProjection QualitySettings::GetShadowProjection() {
    return S().shadowProjection;
}
void QualitySettings::SetShadowProjection(ShadowProjection value) {
    S().shadowProjection = value;
}
ShadowmaskMode QualitySettings::GetShadowmaskMode() {
    return S().shadowmaskMode;
}
void QualitySettings::SetShadowmaskMode(ShadowmaskMode value) {
    S().shadowmaskMode = value;
}
int QualitySettings::GetShadowCascades() {
    return S().shadowCascades;
}
void QualitySettings::SetShadowCascades(int value) {
    S().shadowCascades = value;
}
float QualitySettings::GetShadowCascade2Split() {
    return S().shadowCascade2Split;
}
void QualitySettings::SetShadowCascade2Split(float value) {
    if (std::isfinite(value)) S().shadowCascade2Split = value;
}
Vector3 QualitySettings::GetShadowCascade4Split() {
    return S().shadowCascade4Split;
}
void QualitySettings::SetShadowCascade4Split(const Vector3& value) {
    S().shadowCascade4Split = value;
}
float QualitySettings::GetShadowDistance() {
    return S().shadowDistance;
}
void QualitySettings::SetShadowDistance(float value) {
    // -5 is stored as 0. The finite check has to come first: std::max(0.0f, NaN) gives 0, so a NaN
    // would pass for a distance of 0, and infinity would be stored.
    if (std::isfinite(value)) S().shadowDistance = std::max(0.0f, value);
}
float QualitySettings::GetShadowNearPlaneOffset() {
    return S().shadowNearPlaneOffset;
}
void QualitySettings::SetShadowNearPlaneOffset(float value) {
    if (std::isfinite(value)) S().shadowNearPlaneOffset = value;
}

}  // namespace engine
