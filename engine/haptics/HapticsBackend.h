#pragma once

#include <vector>

#include "engine/haptics/HapticTypes.h"

namespace engine {

// What plays the patterns on a device.
class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void Play(HapticTypes type) = 0;
};

// The headless backend: remembers every pattern it was asked to play.
class RecordingHapticsBackend final : public HapticsBackend {
public:
    void Play(HapticTypes type) override { played.push_back(type); }
    const std::vector<HapticTypes>& Played() const { return played; }
    void Clear() { played.clear(); }

private:
    std::vector<HapticTypes> played;
};

}  // namespace engine
