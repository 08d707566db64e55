#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Panel.h"

// A UI component whose child "mask" blurs what lies behind it.
class FrostedGlassComponent final : public engine::ui::Panel {
public:
    static constexpr const char* ShaderName = "UI/FrostedGlass";

    engine::Handle<engine::ui::Graph> maskObj;

protected:
    void OnBuilt() override;
};
