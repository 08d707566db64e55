#pragma once

#include <string>
#include <vector>

#include "engine/window/PngFile.h"

// One expectation about a screenshot within a rectangle (fractions of the picture, from the
// top-left). Three kinds:
// - Colour: at least `share` of the pixels are within `tolerance` of `color` on every channel.
// - Varied: the pixels spread over at least `colors` distinct colours (channels in steps of 16,
//   each colour held by at least 0.5 % of the pixels), which a flat fill never does.
// - Shape: between `share` and `most` of the pixels are near `color`, and those pixels fill at
//   most `fill` of their own bounding box (stray pixels left out): an outline, not a painted box.
struct ShotRegion {
    enum class Kind { Colour, Varied, Shape };
    std::string name;
    float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
    int color[3] = {0, 0, 0};
    int tolerance = 40;
    float share = 0.5f;
    Kind kind = Kind::Colour;
    int colors = 8;
    float most = 0.9f;
    float fill = 0.85f;
};

struct ShotVerdict {
    std::string name;
    float share = 0;  // of the rectangle's pixels that matched (Colour, Shape)
    bool passed = false;
    int colors = 0;    // distinct colours found (Varied)
    float fill = 0;    // of the matched pixels' bounding box they cover (Shape)
    std::string says;  // one line on what was found against what was wanted
};

// Checks screenshots against the regions listed in a JSON file:
// {"regions": [{"name", "rect": [x0, y0, x1, y1], "kind", ...}]} where "kind" is "colour" (the
// default: "color", "tolerance", "share"), "varied" ("colors") or "shape" ("color", "tolerance",
// "share", "most", "fill").
class ShotCheck {
public:
    // False, with the reason in `problem`, for a file that is missing or malformed.
    static bool ReadRegions(const std::string& path, std::vector<ShotRegion>& regions, std::string& problem);
    static ShotVerdict Check(const engine::RgbaImage& image, const ShotRegion& region);
};
