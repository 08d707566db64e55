#include "foundation/render/FogEnableForCamera.h"

#include "engine/render/RenderSettings.h"

void FogEnableForCamera::OnPreRender(engine::Camera&) {
    revertFogState = engine::RenderSettings::GetFog();
    engine::RenderSettings::SetFog(IsEnabled());
}

void FogEnableForCamera::OnPostRender(engine::Camera&) {
    engine::RenderSettings::SetFog(revertFogState);
}
