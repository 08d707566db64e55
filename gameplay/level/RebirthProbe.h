#pragma once

#include "engine/math/Math.h"

// Where a revived host goes: the first clear stretch of road found in 30 m steps from 40 m past the
// last host position (forward or back).
class RebirthProbe {
public:
    static constexpr int MaxProbes = 61;

    struct Spot {
        float y = 20;
        float z = 0;
        bool clear = false;  // a clear stretch was found; otherwise the fallback
    };

    // When no clear stretch lies on laid road, the spot is the last probe that had road under it, so
    // a revive never lands past the end of the track (which would win the level); without any road
    // under the probes it is the start point z0, dropped from y = 20.
    static Spot Find(float z0, float dir);
};
