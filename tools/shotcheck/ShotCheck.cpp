#include "tools/shotcheck/ShotCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

bool Fraction(const json& v) {
    return v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 1;
}

}  // namespace

bool ShotCheck::ReadRegions(const std::string& path, std::vector<ShotRegion>& regions, std::string& problem) {
    std::ifstream in(path);
    if (!in) {
        problem = "cannot open " + path;
        return false;
    }
    const json doc = json::parse(in, nullptr, false, true);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("regions") || !doc["regions"].is_array()) {
        problem = path + " is not a JSON object with a \"regions\" list";
        return false;
    }
    for (const json& r : doc["regions"]) {
        ShotRegion region;
        const std::string where = path + ": region " + std::to_string(regions.size());
        if (!r.is_object() || !r.contains("name") || !r["name"].is_string()) {
            problem = where + " has no name";
            return false;
        }
        region.name = r["name"].get<std::string>();
        const json& rect = r.value("rect", json());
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
        const json& color = r.value("color", json());
        if (!color.is_array() || color.size() != 3 ||
            !std::all_of(color.begin(), color.end(), [](const json& c) {
                return c.is_number_integer() && c.get<int>() >= 0 && c.get<int>() <= 255;
            })) {
            problem = where + " (" + region.name + ") needs \"color\": [r, g, b] of 0..255";
            return false;
        }
        for (int i = 0; i < 3; ++i) region.color[i] = color[i].get<int>();
        if ((r.contains("tolerance") && !r["tolerance"].is_number_integer()) ||
            (r.contains("share") && !r["share"].is_number())) {
            problem = where + " (" + region.name + ") needs a whole-number tolerance and a numeric share";
            return false;
        }
        region.tolerance = r.value("tolerance", region.tolerance);
        region.share = r.value("share", region.share);
        if (region.tolerance < 0 || region.tolerance > 255 || !(region.share > 0 && region.share <= 1)) {
            problem =
                where + " (" + region.name + ") needs a tolerance of 0..255 and a share above 0 up to 1";
            return false;
        }
        regions.push_back(region);
    }
    if (regions.empty()) {
        problem = path + " lists no regions";
        return false;
    }
    return true;
}

ShotVerdict ShotCheck::Check(const engine::RgbaImage& image, const ShotRegion& region) {
    ShotVerdict verdict{region.name, 0, false};
    if (image.Empty()) return verdict;
    const auto Column = [&](float f) {
        return std::clamp(static_cast<int>(std::floor(f * image.width)), 0, image.width);
    };
    const auto Row = [&](float f) {
        return std::clamp(static_cast<int>(std::floor(f * image.height)), 0, image.height);
    };
    const int x0 = Column(region.x0), x1 = std::max(Column(region.x1), x0 + 1);
    const int y0 = Row(region.y0), y1 = std::max(Row(region.y1), y0 + 1);
    long matched = 0, total = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* p = image.At(x, y);
            if (!p) continue;
            ++total;
            bool near = true;
            for (int c = 0; c < 3; ++c) near = near && std::abs(p[c] - region.color[c]) <= region.tolerance;
            matched += near ? 1 : 0;
        }
    verdict.share = total ? static_cast<float>(matched) / static_cast<float>(total) : 0.0f;
    verdict.passed = total > 0 && verdict.share >= region.share;
    return verdict;
}
