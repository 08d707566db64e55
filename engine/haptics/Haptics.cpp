/*
 * Passes haptic patterns to the backend held by the engine's HapticsSystem, which is added on
 * first use. Calls by number are checked and then go through the typed Play, so both kinds reach
 * the device the same way.
 */
#include "engine/haptics/Haptics.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {
HapticsSystem& System() {
    return Engine::Instance().GetOrAddSystem<HapticsSystem>();
}
}  // namespace

const char* HapticTypeName(HapticTypes type) {
    switch (type) {
        case HapticTypes::Selection:
            return "Selection";
        case HapticTypes::Success:
            return "Success";
        case HapticTypes::Warning:
            return "Warning";
        case HapticTypes::Failure:
            return "Failure";
        case HapticTypes::LightImpact:
            return "LightImpact";
        case HapticTypes::MediumImpact:
            return "MediumImpact";
        case HapticTypes::HeavyImpact:
            return "HeavyImpact";
        case HapticTypes::RigidImpact:
            return "RigidImpact";
        case HapticTypes::SoftImpact:
            return "SoftImpact";
        case HapticTypes::None:
            return "None";
    }
    // Reached by values cast from numbers outside the enum.
    return "Unknown";
}

void Haptics::Play(HapticTypes type) {
    if (type == HapticTypes::None) return;
    System().backend->Play(type);
}

void Haptics::Play(int type) {
    // The check relies on Selection and None being the lowest and highest values. 9 passes it and
    // is then dropped silently by the typed overload, while 10 logs a warning.
    if (type < static_cast<int>(HapticTypes::Selection) || type > static_cast<int>(HapticTypes::None)) {
        Log::Warning("Haptics: no pattern " + std::to_string(type) + "; nothing played");
        return;
    }
    Play(static_cast<HapticTypes>(type));
}

void Haptics::SetBackend(std::unique_ptr<HapticsBackend> backend) {
    // Null is replaced here because Play and Backend dereference the pointer without a check.
    System().backend = backend ? std::move(backend) : std::make_unique<RecordingHapticsBackend>();
}

HapticsBackend& Haptics::Backend() {
    return *System().backend;
}

RecordingHapticsBackend* Haptics::Recorder() {
    return dynamic_cast<RecordingHapticsBackend*>(System().backend.get());
}

}  // namespace engine
