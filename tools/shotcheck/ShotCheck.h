#pragma once

#include <string>
#include <vector>

#include "engine/window/PngFile.h"

// One expectation about a screenshot: within a rectangle (fractions of the picture, from the
// top-left), at least `share` of the pixels are within `tolerance` of `color` on every channel.
struct ShotRegion {
    std::string name;
    float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
    int color[3] = {0, 0, 0};
    int tolerance = 40;
    float share = 0.5f;
};

struct ShotVerdict {
    std::string name;
    float share = 0;  // of the rectangle's pixels that matched
    bool passed = false;
};

// Checks screenshots against the regions listed in a JSON file:
// {"regions": [{"name", "rect": [x0, y0, x1, y1], "color": [r, g, b], "tolerance", "share"}]}.
class ShotCheck {
public:
    // False, with the reason in `problem`, for a file that is missing or malformed.
    static bool ReadRegions(const std::string& path, std::vector<ShotRegion>& regions, std::string& problem);
    static ShotVerdict Check(const engine::RgbaImage& image, const ShotRegion& region);
};
