#pragma once

#include "engine/core/Component.h"

namespace engine {

// The ears of the scene; sources play whether or not one exists. The master volume and pause
// belong to the running engine: while paused, sources keep their place in their clips.
class AudioListener final : public Component {
public:
    static float GetVolume();
    static void SetVolume(float value);  // kept within 0..1
    static bool GetPause();
    static void SetPause(bool value);
    // Live listeners that are enabled and active.
    static int ActiveCount();
};

}  // namespace engine
