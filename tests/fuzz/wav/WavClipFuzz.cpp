// Fuzz target over the WAV clip reader: any bytes must read or be refused without a crash, and a
// clip that reads has a sane length.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/audio/AudioClip.h"
#include "tests/fuzz/support/FuzzQuiet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SilenceLogForFuzzing();
    const auto clip = engine::AudioClip::FromWavBytes(std::span<const std::uint8_t>(data, size), "fuzz");
    if (clip && (!std::isfinite(clip->Length()) || clip->Length() < 0 || clip->Samples() < 0 ||
                 clip->Frequency() <= 0 || clip->Channels() <= 0))
        __builtin_trap();
    return 0;
}
