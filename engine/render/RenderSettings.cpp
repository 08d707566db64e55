/*
 * Reads and writes the fog, ambient light and skybox values held by the running engine's render
 * system. Nothing is stored in this class: getters and setters go through one helper to the same
 * State that RenderSystem reads when it records a draw. Setters that take a float leave the old
 * value in place when given NaN or infinity.
 */
#include "engine/render/RenderSettings.h"

#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {
// Looked up on each call rather than cached, so the settings are those of the engine running at
// that moment.
RenderSettings::State& S() {
    return RenderSystem::Get().renderSettings;
}
}  // namespace

const RenderSettings::State& RenderSettings::Current() {
    return S();
}

bool RenderSettings::GetFog() {
    return S().fog;
}
void RenderSettings::SetFog(bool value) {
    S().fog = value;
}
Color RenderSettings::GetFogColor() {
    return S().fogColor;
}
void RenderSettings::SetFogColor(const Color& value) {
    S().fogColor = value;
}
FogMode RenderSettings::GetFogMode() {
    return S().fogMode;
}
void RenderSettings::SetFogMode(FogMode value) {
    S().fogMode = value;
}
float RenderSettings::GetFogDensity() {
    return S().fogDensity;
}
void RenderSettings::SetFogDensity(float value) {
    if (std::isfinite(value)) S().fogDensity = value;
}
float RenderSettings::GetFogStartDistance() {
    return S().fogStartDistance;
}
void RenderSettings::SetFogStartDistance(float value) {
    // Start and end are stored independently, so they can be set in either order.
    if (std::isfinite(value)) S().fogStartDistance = value;
}
float RenderSettings::GetFogEndDistance() {
    return S().fogEndDistance;
}
void RenderSettings::SetFogEndDistance(float value) {
    if (std::isfinite(value)) S().fogEndDistance = value;
}

AmbientKind RenderSettings::GetAmbientKind() {
    return S().ambientKind;
}
void RenderSettings::SetAmbientKind(AmbientKind value) {
    // Only the kind changes; the ambient colours stay stored, so switching back finds them as they
    // were.
    S().ambientKind = value;
}
Color RenderSettings::GetAmbientLight() {
    return S().ambientLight;
}
void RenderSettings::SetAmbientLight(const Color& value) {
    S().ambientLight = value;
}
Color RenderSettings::GetAmbientSkyColor() {
    return S().ambientSkyColor;
}
void RenderSettings::SetAmbientSkyColor(const Color& value) {
    S().ambientSkyColor = value;
}
Color RenderSettings::GetAmbientEquatorColor() {
    return S().ambientEquatorColor;
}
void RenderSettings::SetAmbientEquatorColor(const Color& value) {
    S().ambientEquatorColor = value;
}
Color RenderSettings::GetAmbientGroundColor() {
    return S().ambientGroundColor;
}
void RenderSettings::SetAmbientGroundColor(const Color& value) {
    S().ambientGroundColor = value;
}
float RenderSettings::GetAmbientIntensity() {
    return S().ambientIntensity;
}
void RenderSettings::SetAmbientIntensity(float value) {
    if (std::isfinite(value)) S().ambientIntensity = value;
}

std::shared_ptr<Material> RenderSettings::GetSkybox() {
    // Hands out shared ownership of the same material, so a change made to it is seen by other
    // holders too.
    return S().skybox;
}
void RenderSettings::SetSkybox(std::shared_ptr<Material> value) {
    // The state keeps the material alive until another is set or RenderSystem::Shutdown resets it.
    S().skybox = std::move(value);
}

}  // namespace engine
