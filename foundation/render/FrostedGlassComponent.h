#pragma once

#include "engine/core/Object.h"
#include "engine/ui/GComponent.h"
#include "engine/ui/GImage.h"

// A UI component whose child "mask" blurs what lies behind it.
class FrostedGlassComponent final : public engine::ui::GComponent {
public:
    static constexpr const char* ShaderName = "UI/FrostedGlass";

    engine::Handle<engine::ui::GGraph> maskObj;

protected:
    void OnConstruct() override;
};
