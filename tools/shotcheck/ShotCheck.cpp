/*
 * Turns a JSON list of expectations into ShotRegion values, then measures a picture against one
 * region at a time. ReadRegions stops at the first bad entry, and its range checks are the ones
 * that count, because Check validates no region itself. Check walks the rectangle once, gathering
 * counts for all three kinds, and then judges by the region's kind; only Shape needs a second
 * walk, over the bounding box found in the first. Nothing is kept between calls, so regions can be
 * checked in any order.
 */
#include "tools/shotcheck/ShotCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// The type test comes first because get<double>() throws on a string or an object. Both ends are
// included, so 0 and 1 are valid edges.
bool Fraction(const json& v) {
    return v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 1;
}

}  // namespace

// New regions are appended to `regions`, and those read before a bad entry stay there when this
// returns false.
bool ShotCheck::ReadRegions(const std::string& path, std::vector<ShotRegion>& regions, std::string& problem) {
    std::ifstream in(path);
    if (!in) {
        problem = "cannot open " + path;
        return false;
    }
    // The arguments mean no callback, no exceptions and comments allowed. A syntax error therefore
    // gives a discarded value, which the next test catches.
    const json doc = json::parse(in, nullptr, false, true);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("regions") || !doc["regions"].is_array()) {
        problem = path + " is not a JSON object with a \"regions\" list";
        return false;
    }
    for (const json& r : doc["regions"]) {
        ShotRegion region;
        // Each accepted entry adds exactly one region, so the size is the zero-based index of the
        // current entry, provided the caller passed an empty vector.
        const std::string where = path + ": region " + std::to_string(regions.size());
        if (!r.is_object() || !r.contains("name") || !r["name"].is_string()) {
            problem = where + " has no name";
            return false;
        }
        region.name = r["name"].get<std::string>();
        // A missing key yields a null value, which fails the array test below; the reference keeps
        // the returned temporary alive.
        const json& rect = r.value("rect", json());
        // The size test must precede the indexing. The edges are compared as floats, as they are
        // stored, so two that round to the same float are refused too.
        if (!rect.is_array() || rect.size() != 4 || !std::all_of(rect.begin(), rect.end(), Fraction) ||
            rect[0].get<float>() >= rect[2].get<float>() || rect[1].get<float>() >= rect[3].get<float>()) {
            problem = where + " (" + region.name +
                      ") needs \"rect\": [x0, y0, x1, y1] within 0..1, x0 < x1, y0 < y1";
            return false;
        }
        region.x0 = rect[0].get<float>();
        region.y0 = rect[1].get<float>();
        region.x1 = rect[2].get<float>();
        region.y1 = rect[3].get<float>();
        const std::string kind = r.value("kind", std::string("colour"));
        if (kind == "varied") {
            region.kind = ShotRegion::Kind::Varied;
        } else if (kind == "shape") {
            region.kind = ShotRegion::Kind::Shape;
        } else if (kind != "colour") {
            problem = where + " (" + region.name + ") has the unknown kind \"" + kind +
                      "\" (colour, varied or shape)";
            return false;
        }
        // A varied region needs only its colour count, so it is stored here and skips the checks
        // on colour, tolerance and shares.
        if (region.kind == ShotRegion::Kind::Varied) {
            if (!r.contains("colors") || !r["colors"].is_number_integer() || r["colors"].get<int>() < 2) {
                problem = where + " (" + region.name + ") needs \"colors\": a whole number of 2 or more";
                return false;
            }
            region.colors = r["colors"].get<int>();
            regions.push_back(region);
            continue;
        }
        const json& color = r.value("color", json());
        if (!color.is_array() || color.size() != 3 ||
            !std::all_of(color.begin(), color.end(), [](const json& c) {
                return c.is_number_integer() && c.get<int>() >= 0 && c.get<int>() <= 255;
            })) {
            problem = where + " (" + region.name + ") needs \"color\": [r, g, b] of 0..255";
            return false;
        }
        for (int i = 0; i < 3; ++i) region.color[i] = color[i].get<int>();
        // These type tests must come before the value() calls below, which use the default for a
        // missing key but throw for one of the wrong type.
        if ((r.contains("tolerance") && !r["tolerance"].is_number_integer()) ||
            (r.contains("share") && !r["share"].is_number()) ||
            (r.contains("most") && !r["most"].is_number()) ||
            (r.contains("fill") && !r["fill"].is_number())) {
            problem = where + " (" + region.name + ") needs a whole-number tolerance and numeric shares";
            return false;
        }
        region.tolerance = r.value("tolerance", region.tolerance);
        region.share = r.value("share", region.share);
        // A share of 0 is refused because Check would accept it with no matching pixel at all.
        if (region.tolerance < 0 || region.tolerance > 255 || !(region.share > 0 && region.share <= 1)) {
            problem =
                where + " (" + region.name + ") needs a tolerance of 0..255 and a share above 0 up to 1";
            return false;
        }
        if (region.kind == ShotRegion::Kind::Shape) {
            region.most = r.value("most", region.most);
            region.fill = r.value("fill", region.fill);
            // The defaults take part as well: a shape with share 0.95 and no "most" is refused,
            // since 0.9 is not above 0.95.
            if (!(region.most > region.share && region.most < 1) || !(region.fill > 0 && region.fill < 1)) {
                problem = where + " (" + region.name +
                          ") needs a share below \"most\" below 1, and a \"fill\" above 0 below 1";
                return false;
            }
        }
        regions.push_back(region);
    }
    // With an empty list the caller's loop would find no failure and report success, so it counts
    // as an error.
    if (regions.empty()) {
        problem = path + " lists no regions";
        return false;
    }
    return true;
}

ShotVerdict ShotCheck::Check(const engine::RgbaImage& image, const ShotRegion& region) {
    // The verdict starts as failed, so the early return for an empty picture needs to set only the
    // text.
    ShotVerdict verdict{region.name, 0, false, 0, 0, ""};
    if (image.Empty()) {
        verdict.says = "no picture";
        return verdict;
    }
    // Maps a fraction to a pixel column. The right edge is exclusive: at width 1280, 0.25..0.5
    // becomes columns 320 to 639, and a neighbour starting at 0.5 begins at 640.
    const auto Column = [&](float f) {
        return std::clamp(static_cast<int>(std::floor(f * image.width)), 0, image.width);
    };
    const auto Row = [&](float f) {
        return std::clamp(static_cast<int>(std::floor(f * image.height)), 0, image.height);
    };
    // A rectangle thinner than a pixel still gets one column and one row: at width 100, 0.501 and
    // 0.505 both give 50, so x1 becomes 51. This also keeps the sizes of the count vectors
    // positive.
    const int x0 = Column(region.x0), x1 = std::max(Column(region.x1), x0 + 1);
    const int y0 = Row(region.y0), y1 = std::max(Row(region.y1), y0 + 1);
    // All three channels must be close on their own; a fourth is not looked at. With a wanted
    // value of 200 and tolerance 40, 160..240 passes.
    const auto Near = [&](const std::uint8_t* p) {
        for (int c = 0; c < 3; ++c)
            if (std::abs(p[c] - region.color[c]) > region.tolerance) return false;
        return true;
    };
    long matched = 0, total = 0;
    std::vector<long> rows(static_cast<size_t>(y1 - y0)), columns(static_cast<size_t>(x1 - x0));
    std::map<int, long> bins;  // colour in steps of 16 -> pixels
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* p = image.At(x, y);
            if (!p) continue;
            ++total;
            // Packs the top four bits of each channel into one key: (200, 100, 50) gives 12, 6, 3,
            // so 0xC63. Close values on either side of a step, such as 15 and 16, land in
            // different bins.
            ++bins[(p[0] >> 4) << 8 | (p[1] >> 4) << 4 | p[2] >> 4];
            if (!Near(p)) continue;
            ++matched;
            ++rows[static_cast<size_t>(y - y0)];
            ++columns[static_cast<size_t>(x - x0)];
        }
    verdict.share = total ? static_cast<float>(matched) / static_cast<float>(total) : 0.0f;
    char line[200];
    switch (region.kind) {
        case ShotRegion::Kind::Colour:
            // The unrounded share decides, while the text rounds: 49.6 % against 50 % fails, yet
            // reads as 50 % found and 50 % wanted.
            verdict.passed = total > 0 && verdict.share >= region.share;
            std::snprintf(line, sizeof line, "%.0f%% of the pixels near (%d, %d, %d), %.0f%% wanted",
                          verdict.share * 100, region.color[0], region.color[1], region.color[2],
                          region.share * 100);
            break;
        case ShotRegion::Kind::Varied:
            // A colour counts once it holds 0.5 % of the pixels, so a few blended edge pixels of a flat
            // fill do not make it varied.
            for (const auto& [bin, count] : bins) verdict.colors += count * 200 >= total ? 1 : 0;
            // Of 10000 pixels a bin needs 50, as 50 * 200 reaches 10000 and 49 * 200 does not.
            // Without pixels there are no bins, so the count stays 0.
            verdict.passed = verdict.colors >= region.colors;
            std::snprintf(line, sizeof line, "%d distinct colours, %d wanted", verdict.colors, region.colors);
            break;
        case ShotRegion::Kind::Shape: {
            // The matched pixels' bounding box, over the rows and columns that hold at least a
            // fifth of the fullest one's, so a few stray pixels (a damage number, a spark) do
            // not widen a painted box's bounds enough to pass it.
            const auto Span = [](const std::vector<long>& counts, int& from, int& to) {
                // Counts {1, 40, 8, 50, 9} have a peak of 50, so an entry needs 10: the span is 1
                // to 3, and the low entry between them stays inside. With no match `to` stays -1
                // and the box loop below does not run.
                const long most = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
                from = 0, to = -1;
                for (int i = 0; i < static_cast<int>(counts.size()); ++i)
                    if (most > 0 && counts[static_cast<size_t>(i)] * 5 >= most) {
                        if (to < 0) from = i;
                        to = i;
                    }
            };
            int left, right, top, bottom;
            Span(columns, left, right);
            Span(rows, top, bottom);
            // Only the trimmed box is counted. A frame of 100 by 100 pixels with a border of 10
            // covers 3600 of 10000, a fill of 0.36, while a solid block reaches 1 and fails.
            long inside = 0, box = 0;
            for (int y = y0 + top; y <= y0 + bottom; ++y)
                for (int x = x0 + left; x <= x0 + right; ++x)
                    if (const std::uint8_t* p = image.At(x, y)) {
                        ++box;
                        inside += Near(p) ? 1 : 0;
                    }
            verdict.fill = box ? static_cast<float>(inside) / static_cast<float>(box) : 0.0f;
            verdict.passed = total > 0 && verdict.share >= region.share && verdict.share <= region.most &&
                             verdict.fill <= region.fill;
            std::snprintf(line, sizeof line,
                          "%.0f%% of the pixels near (%d, %d, %d), %.0f..%.0f%% wanted; they fill %.0f%% of "
                          "their box, at most %.0f%% wanted",
                          verdict.share * 100, region.color[0], region.color[1], region.color[2],
                          region.share * 100, region.most * 100, verdict.fill * 100, region.fill * 100);
            break;
        }
    }
    verdict.says = line;
    return verdict;
}
