#pragma once

namespace engine {

// Registers AudioSource and AudioListener for template and scene files.
void RegisterAudioComponents();

}  // namespace engine
