#pragma once

namespace engine {

// The haptic patterns by the platform's numbers.
enum class HapticTypes {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
};

// "LightImpact" and so on; "Unknown" for a number outside the list.
const char* HapticTypeName(HapticTypes type);

}  // namespace engine
