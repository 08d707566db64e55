// A race draws dozens of road blocks a frame, and the software renderer pays for every triangle
// they send, so the generator leaves out the faces nobody sees and the triangles that cover nothing. What the
// player sees from above must stay: the top of every box in a road block's description shows that box's
// colour.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/render/Mesh.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;
using nlohmann::json;

class ModelTrianglesTest : public testing_support::EngineFixture {};

json Description(const std::string& model) {
    std::ifstream in(testing_support::SourceDir() / "content/models" / (model + ".json"));
    return json::parse(in, nullptr, false, /*ignore_comments=*/true);
}

// "#RRGGBB" or a palette name, as the description gives it.
std::optional<Color> ColorOf(const json& description, const json& value) {
    if (value.is_string()) {
        std::string s = value.get<std::string>();
        if (description.contains("palette") && description["palette"].contains(s))
            s = description["palette"][s].get<std::string>();
        unsigned r = 0, g = 0, b = 0;
        if (s.size() >= 7 && std::sscanf(s.c_str(), "#%2x%2x%2x", &r, &g, &b) == 3)
            return Color(static_cast<float>(r) / 255, static_cast<float>(g) / 255,
                         static_cast<float>(b) / 255, 1);
    }
    return std::nullopt;
}

struct Top {
    float x, z, y, height;
    Color color;
};

// Where each plain box's top is the highest of the description at its middle (seen from above),
// the point and the colour it shows there; mirrored boxes give both sides.
std::vector<Top> TopsSeenFromAbove(const json& description) {
    struct Box {
        Vector3 lo, hi;
        Color color;
    };
    std::vector<Box> boxes;
    for (const auto& p : description["parts"]) {
        if (p.value("shape", "") != "box" || p.contains("top") || p.contains("turn")) continue;
        const auto at = p["at"].get<std::vector<float>>(), size = p["size"].get<std::vector<float>>();
        const auto color = ColorOf(description, p["color"]);
        if (!color) continue;
        for (float side : {1.0f, -1.0f}) {
            if (side < 0 && !p.value("mirror", false)) break;
            const Vector3 c(at[0] * side, at[1], at[2]), h(size[0] / 2, size[1] / 2, size[2] / 2);
            boxes.push_back({c - h, c + h, *color});
        }
    }
    std::vector<Top> tops;
    for (const Box& b : boxes) {
        const float x = (b.lo.x + b.hi.x) / 2, z = (b.lo.z + b.hi.z) / 2;
        const bool highest = std::none_of(boxes.begin(), boxes.end(), [&](const Box& o) {
            return o.hi.y > b.hi.y && o.lo.x <= x && x <= o.hi.x && o.lo.z <= z && z <= o.hi.z;
        });
        if (highest) tops.push_back({x, z, b.hi.y, b.hi.y - b.lo.y, b.color});
    }
    return tops;
}

// The highest upward face of the mesh over (x, z): its height and its corners' colours.
std::optional<std::pair<float, std::vector<Color>>> SeenFromAbove(const Mesh& mesh, float x, float z) {
    const auto& v = mesh.Vertices();
    const auto& t = mesh.Triangles();
    std::optional<std::pair<float, std::vector<Color>>> best;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
        const Vector3 n = glm::cross(b - a, c - a);
        if (n.y <= 0 || glm::length(n) < 1e-9f || n.y < 0.99f * glm::length(n)) continue;
        // Inside the triangle's shadow on the ground, edges included.
        const auto side = [&](const Vector3& p, const Vector3& q) {
            return (q.x - p.x) * (z - p.z) - (q.z - p.z) * (x - p.x);
        };
        const float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
        if (!((s0 <= 1e-6f && s1 <= 1e-6f && s2 <= 1e-6f) || (s0 >= -1e-6f && s1 >= -1e-6f && s2 >= -1e-6f)))
            continue;
        const float y = std::max({a.y, b.y, c.y});
        if (!best || y > best->first)
            best = {y, {mesh.Colors()[t[i]], mesh.Colors()[t[i + 1]], mesh.Colors()[t[i + 2]]}};
    }
    return best;
}

const char* const Themes[] = {"desert", "city", "snow", "boss"};

TEST_F(ModelTrianglesTest, NoModelSendsATriangleThatCoversNothing) {
    int read = 0;
    for (const std::string& name : testing_support::BuiltModelNames()) {
        SCOPED_TRACE(name);
        const auto mesh = Mesh::Model(name);
        ASSERT_NE(mesh, nullptr);
        ++read;
        for (const Mesh* form : {mesh.get(), mesh->FarForm().get()}) {
            if (!form) continue;
            const auto& v = form->Vertices();
            const auto& t = form->Triangles();
            int empty = 0;
            for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
                const Vector3 n = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
                if (glm::dot(n, n) < 1e-14f) ++empty;
            }
            EXPECT_EQ(empty, 0) << (form == mesh.get() ? "full form" : "far form");
        }
    }
    EXPECT_GE(read, 100);
}

TEST_F(ModelTrianglesTest, EveryRoadBlockStaysUnderItsTriangleBudget) {
    // Near and far, with room for a lamp or two but not for the faces under the road, or the kerb's
    // and wall's sides turned from it, again.
    constexpr std::size_t Full = 290, Far = 140;
    for (const char* theme : Themes) {
        const std::string name = std::string("blocks/") + theme + "_road";
        SCOPED_TRACE(name);
        const auto mesh = Mesh::Model(name);
        ASSERT_NE(mesh, nullptr);
        ASSERT_NE(mesh->FarForm(), nullptr);
        EXPECT_LE(mesh->Triangles().size() / 3, Full);
        EXPECT_LE(mesh->FarForm()->Triangles().size() / 3, Far);
    }
}

TEST_F(ModelTrianglesTest, ModelsSeenNearTheRaceCameraStayUnderTheirTriangleBudgets) {
    // The models a race draws most often and nearest, at what they were cut to.
    std::vector<std::pair<std::string, std::size_t>> cases = {
        {"props/truck", 482},
        {"props/vehicle_body", 392},
        {"props/crate", 28},
        {"weapons/MachineGun", 144},
        {"weapons/MachineGun_robot", 144},
        {"weapons/Saw", 166},
        {"weapons/ArmorPlate", 140},
        {"props/end_pole", 172},
        {"props/end_sign", 84},
        {"props/energy", 98},
        {"cars/car1002/body", 508},
        {"blocks/desert_scenery", 142},
        {"blocks/desert_scenery_r", 142},
    };
    // Every car runs on four to six of its wheels.
    for (int id = 1001; id <= 1008; ++id) cases.emplace_back("cars/car" + std::to_string(id) + "/wheel", 88);
    for (const auto& [model, budget] : cases) {
        SCOPED_TRACE(model);
        const auto mesh = Mesh::Model(model);
        ASSERT_NE(mesh, nullptr);
        EXPECT_LE(mesh->Triangles().size() / 3, budget);
    }
}

TEST_F(ModelTrianglesTest, EveryCarWheelShowsItsTyreRimAndHubOnBothFaces) {
    // The wheels hang the same way up on both sides of a car, so each face is someone's outer one.
    for (int id = 1001; id <= 1008; ++id) {
        const std::string name = "cars/car" + std::to_string(id) + "/wheel";
        SCOPED_TRACE(name);
        const json description = Description(name);
        ASSERT_TRUE(description.is_object());
        const json& wheel = description["parts"][0];
        const auto mesh = Mesh::Model(name);
        ASSERT_NE(mesh, nullptr);
        const auto& v = mesh->Vertices();
        const auto& t = mesh->Triangles();
        for (float side : {-1.0f, 1.0f}) {
            SCOPED_TRACE(side);
            std::vector<Color> seen;
            for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
                const Vector3 n = glm::normalize(glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]));
                if (n.x * side > 0.99f) seen.push_back(mesh->Colors()[t[i]]);
            }
            for (const char* layer : {"tyre", "rim", "hub"}) {
                const auto colour = ColorOf(description, wheel[layer]);
                ASSERT_TRUE(colour.has_value()) << layer;
                EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [&](const Color& c) {
                    return glm::all(
                        glm::lessThan(glm::abs(Vector3(c.r - colour->r, c.g - colour->g, c.b - colour->b)),
                                      Vector3(1e-3f)));
                })) << layer;
            }
        }
    }
}

TEST_F(ModelTrianglesTest, EachBoxTopShowsItsOwnColourAlongTheKerbAndLanes) {
    for (const char* theme : Themes) {
        const std::string name = std::string("blocks/") + theme + "_road";
        SCOPED_TRACE(name);
        const json description = Description(name);
        ASSERT_TRUE(description.is_object());
        const auto mesh = Mesh::Model(name);
        ASSERT_NE(mesh, nullptr);
        ASSERT_NE(mesh->FarForm(), nullptr);
        const auto tops = TopsSeenFromAbove(description);
        // The slab, the shoulders, the lines and the dashes, the kerb stripes of both colours.
        EXPECT_GE(tops.size(), 60u);
        std::vector<Color> kerbColours;
        for (const Top& top : tops) {
            SCOPED_TRACE(std::to_string(top.x) + ", " + std::to_string(top.z));
            // The far form leaves the thin lane marks out; the kerb's stripes stay on its top.
            const bool mark = top.height <= 0.02f;
            for (const Mesh* form : {mesh.get(), mark ? nullptr : mesh->FarForm().get()}) {
                if (!form) continue;
                const auto seen = SeenFromAbove(*form, top.x, top.z);
                ASSERT_TRUE(seen.has_value());
                EXPECT_NEAR(seen->first, top.y, 1e-3f);
                for (const Color& c : seen->second) {
                    EXPECT_NEAR(c.r, top.color.r, 1e-3f);
                    EXPECT_NEAR(c.g, top.color.g, 1e-3f);
                    EXPECT_NEAR(c.b, top.color.b, 1e-3f);
                }
            }
            if (!mark && top.height < Mesh::FarDetail) kerbColours.push_back(top.color);
        }
        // Both kerb colours are seen, stripe after stripe.
        ASSERT_GE(kerbColours.size(), 20u);
        EXPECT_TRUE(std::any_of(kerbColours.begin(), kerbColours.end(),
                                [&](const Color& c) { return c != kerbColours.front(); }));
    }
}

}  // namespace
