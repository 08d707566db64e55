#pragma once

#include "engine/core/Behaviour.h"

// In WeChat builds, adds the host's touch-input override component (when the build has one) to its
// own object; in every other build it does nothing.
class WXTouchInputAdapter final : public engine::Behaviour {
public:
    static constexpr const char* kOverrideType = "WXTouchInputOverride";

protected:
    void Wake() override;
};
