#pragma once

#include "engine/core/Behaviour.h"
#include "engine/render/Camera.h"

// Switches the global fog for its own camera's drawing only: on while this component is enabled,
// off while it is not.
class FogEnableForCamera final : public engine::Behaviour, public engine::CameraRenderListener {
public:
    bool revertFogState = false;

    void BeforeDraw(engine::Camera& camera) override;
    void AfterDraw(engine::Camera& camera) override;
};
