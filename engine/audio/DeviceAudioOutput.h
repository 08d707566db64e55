#pragma once

#include <memory>

#include "engine/audio/AudioOutput.h"

namespace engine {

// The sound device as an output: the started voices are mixed and played. None, with one log
// line, when there is no device to open; the game then keeps its silent output.
std::unique_ptr<AudioOutput> OpenDeviceAudioOutput();

}  // namespace engine
