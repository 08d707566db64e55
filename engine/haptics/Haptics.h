#pragma once

#include <memory>

#include "engine/core/Engine.h"
#include "engine/haptics/HapticsBackend.h"

namespace engine {

// The haptics of the running engine. A pattern plays as given: no plain vibration stands in for
// a pattern the device lacks, and no game controller rumbles.
class Haptics {
public:
    // `None` plays nothing.
    static void Play(HapticTypes type);
    // A pattern by number; a number outside 0..9 logs and plays nothing.
    static void Play(int type);

    // None puts the recording backend back.
    static void SetBackend(std::unique_ptr<HapticsBackend> backend);
    static HapticsBackend& Backend();
    // The backend when it is the recording one, else none.
    static RecordingHapticsBackend* Recorder();
};

// Holds the backend of one engine.
class HapticsSystem final : public EngineSystem {
public:
    std::unique_ptr<HapticsBackend> backend = std::make_unique<RecordingHapticsBackend>();
    FramePhase Phase() const override { return FramePhase::Haptics; }
};

}  // namespace engine
