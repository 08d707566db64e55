/*
 * Saves the global fog flag before its camera draws and restores it after, so calls must pair.
 */
#include "foundation/render/FogEnableForCamera.h"

#include "engine/render/RenderSettings.h"

void FogEnableForCamera::BeforeDraw(engine::Camera&) {
    revertFogState = engine::RenderSettings::GetFog();
    engine::RenderSettings::SetFog(IsEnabled());
}

void FogEnableForCamera::AfterDraw(engine::Camera&) {
    engine::RenderSettings::SetFog(revertFogState);
}
