#pragma once

namespace engine {

// The engine's services in the order they run within each frame step (fixed step, frame, late
// frame, frame end). Each service has a phase of its own, so the order never depends on which one
// was used first.
enum class FramePhase {
    Input,          // the frame's pointer, touch and key state, before anything reads it
    Tweens,         // tweens and delayed calls, right after the behaviours' Update pass
    Physics,        // rigid bodies and contacts
    Network,        // HTTP transfers, answered on the main thread
    AfterNetwork,   // a network service of the layers above the engine, right after the engine's
    RemoteContent,  // remote-content operations
    Resources,      // the resource store's cache
    Templates,      // the template cache
    Routines,       // after every service above that finishes async operations
    Animation,      // animators and legacy animations
    Ui,             // the UI toolkit's tweens, timers and deferred work
    Haptics,
    Audio,
    Render,
    SceneLoads,  // scene swaps, after every other service has finished with the frame
};

}  // namespace engine
