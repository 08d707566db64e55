#pragma once

namespace engine {

// Game time of the running engine. Scaled time stops while the time scale is 0. The running sums
// are kept in double precision and rounded to float when read.
class Time {
public:
    static float DeltaTime();
    static float RealDeltaTime();
    static float FixedDeltaTime();
    static float GetTime();    // scaled seconds since the engine started
    static float RealTime();   // unscaled seconds since the engine started
    static float FixedTime();  // scaled seconds of fixed steps run
    static float SecondsSinceBoot();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static long FrameCount();
    static bool InFixedStep();
};

}  // namespace engine
