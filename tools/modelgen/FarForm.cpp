#include "tools/modelgen/FarForm.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "tools/modelgen/ModelBuilder.h"

namespace modelgen {
namespace {

using nlohmann::json;

// A part left out must also be short beside the whole model: a long thin line (a road's edge
// line) stays, since its length keeps it in sight.
constexpr float ShortShare = 0.25f;
constexpr float SameSpot = 1e-4f;
// How thick a stripe laid over a merged run is built; only its top is drawn.
constexpr float StripeThickness = 0.01f;

// One part as built alone, unmirrored: its box and its first colour.
struct Measured {
    glm::vec3 lo{0}, hi{0};
    glm::vec4 color{1};
    bool built = false;
};

Measured Measure(const json& palette, json part) {
    part.erase("mirror");
    json alone = {{"parts", json::array({part})}};
    if (!palette.is_null()) alone["palette"] = palette;
    ModelBuilder b;
    std::string problem;
    Measured m;
    if (!b.Build(alone, problem) || b.Vertices().empty()) return m;
    m.built = true;
    const auto& v = b.Vertices();
    m.lo = m.hi = glm::vec3(v[0].position[0], v[0].position[1], v[0].position[2]);
    for (const auto& x : v) {
        const glm::vec3 p(x.position[0], x.position[1], x.position[2]);
        m.lo = glm::min(m.lo, p);
        m.hi = glm::max(m.hi, p);
    }
    m.color = glm::vec4(v[0].color[0], v[0].color[1], v[0].color[2], v[0].color[3]);
    return m;
}

std::array<float, 3> Vec3Of(const json& part, const char* key, float fallback) {
    std::array<float, 3> out{fallback, fallback, fallback};
    if (auto it = part.find(key); it != part.end() && it->is_array() && it->size() == 3)
        for (int i = 0; i < 3; ++i) out[i] = (*it)[i].get<float>();
    return out;
}

// A plain axis-aligned box: what can be laid end to end with its like.
bool PlainBox(const json& part) {
    if (part.value("shape", "") != "box" || part.contains("top") || part.contains("topShift")) return false;
    const auto turn = Vec3Of(part, "turn", 0);
    return turn[0] == 0 && turn[1] == 0 && turn[2] == 0;
}

std::size_t TriangleCount(const json& description) {
    ModelBuilder b;
    std::string problem;
    return b.Build(description, problem) ? b.Indices().size() / 3 : 0;
}

// Merges runs of equal plain boxes touching end to end along `axis`; merged parts drop out of
// `parts` and their one box joins `merged`.
void MergeRuns(std::vector<json>& parts, std::vector<Measured>& measured, int axis,
               std::vector<json>& merged) {
    // Boxes that differ only in their place along the axis (and their colour) share a key.
    std::map<std::string, std::vector<std::size_t>> rows;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!PlainBox(parts[i]) || !measured[i].built) continue;
        auto at = Vec3Of(parts[i], "at", 0);
        at[axis] = 0;
        const json key = {parts[i].value("size", json::array({1, 1, 1})), at,
                          parts[i].value("mirror", false)};
        rows[key.dump()].push_back(i);
    }
    std::vector<bool> gone(parts.size(), false);
    for (auto& [key, row] : rows) {
        std::sort(row.begin(), row.end(), [&](std::size_t a, std::size_t b) {
            return Vec3Of(parts[a], "at", 0)[axis] < Vec3Of(parts[b], "at", 0)[axis];
        });
        const float length = Vec3Of(parts[row[0]], "size", 1)[axis];
        const float height = Vec3Of(parts[row[0]], "size", 1)[1];
        // Stripes longer than the detail width would still show one by one where the far form is
        // drawn: seen from the side unless the run is lower than the detail width (a kerb), when
        // only its top keeps them.
        const bool stripedTop = length > FarDetail && axis != 1 && height <= FarDetail;
        if (length > FarDetail && !stripedTop) continue;
        for (std::size_t start = 0; start < row.size();) {
            std::size_t end = start + 1;
            while (end < row.size() &&
                   std::abs(Vec3Of(parts[row[end]], "at", 0)[axis] -
                            Vec3Of(parts[row[end - 1]], "at", 0)[axis] - length) < SameSpot)
                ++end;
            if (end - start >= 2) {
                glm::vec4 sum(0);
                for (std::size_t k = start; k < end; ++k) {
                    sum += measured[row[k]].color;
                    gone[row[k]] = true;
                }
                const glm::vec4 mean = sum / static_cast<float>(end - start);
                json box = parts[row[start]];
                auto size = Vec3Of(box, "size", 1);
                auto at = Vec3Of(box, "at", 0);
                at[axis] = (at[axis] + Vec3Of(parts[row[end - 1]], "at", 0)[axis]) * 0.5f;
                size[axis] = length * static_cast<float>(end - start);
                box["at"] = at;
                box["size"] = size;
                box["color"] = {mean.r, mean.g, mean.b, mean.a};
                if (stripedTop) {
                    // The stripes' own tops cover the run's; what the stripes left out stays out.
                    json hide = box.value("hide", json::array());
                    hide.push_back("top");
                    box["hide"] = hide;
                    // Each stripe's top, level with the run's, drawn alone.
                    for (std::size_t k = start; k < end; ++k) {
                        json stripe = parts[row[k]];
                        auto stripeAt = Vec3Of(stripe, "at", 0), stripeSize = Vec3Of(stripe, "size", 1);
                        stripeAt[1] += (stripeSize[1] - StripeThickness) * 0.5f;
                        stripeSize[1] = StripeThickness;
                        stripe["at"] = stripeAt;
                        stripe["size"] = stripeSize;
                        stripe["hide"] = {"back", "front", "bottom", "left", "right"};
                        merged.push_back(stripe);
                    }
                }
                merged.push_back(box);
            }
            start = end;
        }
    }
    std::vector<json> kept;
    std::vector<Measured> keptMeasured;
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (!gone[i]) {
            kept.push_back(parts[i]);
            keptMeasured.push_back(measured[i]);
        }
    parts = std::move(kept);
    measured = std::move(keptMeasured);
}

// How far a circle's outline moves inwards at most when drawn with `sides` corners.
float Sagitta(float radius, int sides) {
    return radius * (1.0f - std::cos(std::numbers::pi_v<float> / static_cast<float>(sides)));
}

}  // namespace

std::optional<json> FarForm(const json& description) {
    if (!description.is_object() || !description.contains("parts") || !description["parts"].is_array())
        return std::nullopt;
    const json palette = description.value("palette", json());
    std::vector<json> parts(description["parts"].begin(), description["parts"].end());
    std::vector<Measured> measured;
    glm::vec3 lo(0), hi(0);
    for (const json& p : parts) {
        measured.push_back(Measure(palette, p));
        const Measured& m = measured.back();
        if (!m.built) continue;
        // A mirrored part also stands on the other side of x = 0.
        const bool mirror = p.value("mirror", false);
        lo = glm::min(lo, glm::vec3(mirror ? std::min(m.lo.x, -m.hi.x) : m.lo.x, m.lo.y, m.lo.z));
        hi = glm::max(hi, glm::vec3(mirror ? std::max(m.hi.x, -m.lo.x) : m.hi.x, m.hi.y, m.hi.z));
    }
    const glm::vec3 span = hi - lo;
    const float modelLength = std::max({span.x, span.y, span.z});

    std::vector<json> merged;
    for (int axis : {2, 0, 1}) MergeRuns(parts, measured, axis, merged);

    json far = description;
    json out = json::array();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        json p = parts[i];
        const Measured& m = measured[i];
        if (m.built) {
            glm::vec3 e = m.hi - m.lo;
            std::array<float, 3> sorted{e.x, e.y, e.z};
            std::sort(sorted.begin(), sorted.end());
            if (sorted[1] <= FarDetail && sorted[2] < modelLength * ShortShare) continue;
        }
        const std::string shape = p.value("shape", "");
        if (shape == "bevel" && p.value("bevel", 0.1f) <= FarDetail) {
            p["shape"] = "box";
            p.erase("bevel");
        } else if (shape == "cylinder" || shape == "ball") {
            const int sides = p.value("sides", 12);
            const int fewer = std::max(6, sides / 2);
            const auto size = Vec3Of(p, "size", 1);
            const float radius = shape == "ball"
                                     ? std::max({size[0], size[1], size[2]}) * 0.5f
                                     : std::max(p.value("radius", 0.5f), p.value("radiusTop", 0.0f));
            if (fewer < sides && Sagitta(radius, fewer) <= FarDetail) p["sides"] = fewer;
        } else if (shape == "wheel") {
            p["spokes"] = 0;
        }
        out.push_back(p);
    }
    for (json& p : merged) out.push_back(p);
    if (out.empty()) return std::nullopt;
    far["parts"] = out;
    const std::size_t fullTriangles = TriangleCount(description), farTriangles = TriangleCount(far);
    if (farTriangles == 0 || farTriangles >= fullTriangles) return std::nullopt;
    return far;
}

}  // namespace modelgen
