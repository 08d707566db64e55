// The garage shows a car up close and the boss fight a boss, so every small part of a model must meet
// the rest: a hood held a few centimetres over the nose is a slit the player looks through, a headlight held
// ahead of the body floats. A part hidden wholly inside another is dead weight the portrait and
// the garage never show. The parts are read back from the generated models as the templates place
// them, so what is checked is what is drawn.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Templates.h"
#include "tests/content/TemplateModelsFixture.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

// Boxes this close read as meeting (the models are written in centimetres at best).
constexpr float kMeet = 0.001f;
// How deep inside another part a part must lie, all round, to count as hidden.
constexpr float kHidden = 0.001f;

// One convex part of a model as drawn: its corners and face planes in the world.
struct Piece {
    std::string name;
    std::vector<Vector3> points;
    std::vector<std::pair<Vector3, float>> planes;  // outward normal n, offset d: inside where n.p <= d
    Vector3 lo{0, 0, 0}, hi{0, 0, 0};
    bool convex = true;
};

std::string Describe(const Piece& p) {
    char text[160];
    std::snprintf(text, sizeof text, " [x %.3f..%.3f y %.3f..%.3f z %.3f..%.3f]", p.lo.x, p.hi.x, p.lo.y,
                  p.hi.y, p.lo.z, p.hi.z);
    return p.name + text;
}

int Root(std::vector<int>& up, int i) {
    while (up[i] != i) i = up[i] = up[up[i]];
    return i;
}

std::string Hex(const Color& c) {
    char text[8];
    const auto channel = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    std::snprintf(text, sizeof text, "#%02X%02X%02X", channel(c.r), channel(c.g), channel(c.b));
    return text;
}

// Splits a mesh into its parts: triangles that share a corner position belong to one part (the
// generator writes each part closed, its faces meeting at corners, and parts apart from each other).
void AddPieces(const Mesh& mesh, const Matrix4& toWorld, const std::string& name, std::vector<Piece>& out) {
    const auto& v = mesh.Vertices();
    const auto& tris = mesh.Triangles();
    std::vector<int> up(v.size());
    std::iota(up.begin(), up.end(), 0);
    std::map<std::tuple<float, float, float>, int> first;
    for (int i = 0; i < static_cast<int>(v.size()); ++i) {
        const auto [it, fresh] = first.emplace(std::make_tuple(v[i].x, v[i].y, v[i].z), i);
        if (!fresh) up[Root(up, i)] = Root(up, it->second);
    }
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
        up[Root(up, tris[t + 1])] = Root(up, tris[t]);
        up[Root(up, tris[t + 2])] = Root(up, tris[t]);
    }
    std::map<int, std::vector<std::size_t>> byPart;  // first vertex of the part -> its triangles
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3) byPart[Root(up, tris[t])].push_back(t);
    const auto world = [&](int i) { return Vector3(toWorld * glm::vec4(v[i], 1.0f)); };
    for (const auto& [root, triangles] : byPart) {
        Piece piece;
        piece.name = name + " part " + std::to_string(out.size());
        if (!mesh.Colors().empty()) piece.name += " " + Hex(mesh.Colors()[tris[triangles.front()]]);
        for (std::size_t t : triangles)
            for (int k = 0; k < 3; ++k) piece.points.push_back(world(tris[t + k]));
        piece.lo = piece.hi = piece.points.front();
        Vector3 centre(0, 0, 0);
        for (const auto& p : piece.points) {
            piece.lo = glm::min(piece.lo, p), piece.hi = glm::max(piece.hi, p);
            centre += p;
        }
        centre /= static_cast<float>(piece.points.size());
        for (std::size_t t : triangles) {
            const Vector3 a = world(tris[t]), b = world(tris[t + 1]), c = world(tris[t + 2]);
            Vector3 n = glm::cross(b - a, c - a);
            if (glm::dot(n, n) < 1e-12f) continue;
            n = glm::normalize(n);
            // Faced away from the part's middle, whatever the winding.
            if (glm::dot(n, a - centre) < 0) n = -n;
            piece.planes.emplace_back(n, glm::dot(n, a));
        }
        for (const auto& p : piece.points)
            for (const auto& [n, d] : piece.planes)
                if (glm::dot(n, p) > d + 1e-4f) piece.convex = false;
        out.push_back(std::move(piece));
    }
}

// Every drawn part under `root`, placed as the object shows it.
std::vector<Piece> PiecesOf(SceneObject* root) {
    std::vector<Piece> pieces;
    for (const MeshSlot* slot : root->CollectInTree<MeshSlot>()) {
        if (!slot->GetMesh()) continue;
        const std::string name =
            slot->GetModel().empty() ? slot->GetSceneObject()->GetName() : slot->GetModel();
        AddPieces(*slot->GetMesh(), slot->GetSceneObject()->GetTransform()->LocalToWorldMatrix(), name,
                  pieces);
    }
    return pieces;
}

// How far apart two parts are at least: the widest opening between their shadows on the world axes
// and on each face's normal (a gap found along any direction is a true gap).
float Gap(const Piece& a, const Piece& b) {
    const Vector3 box = glm::max(a.lo - b.hi, b.lo - a.hi);
    float gap = std::max({box.x, box.y, box.z});
    if (gap > kMeet) return gap;
    const auto apart = [&](const Vector3& n) {
        float aLo = 1e9f, aHi = -1e9f, bLo = 1e9f, bHi = -1e9f;
        for (const auto& p : a.points)
            aLo = std::min(aLo, glm::dot(n, p)), aHi = std::max(aHi, glm::dot(n, p));
        for (const auto& p : b.points)
            bLo = std::min(bLo, glm::dot(n, p)), bHi = std::max(bHi, glm::dot(n, p));
        gap = std::max({gap, bLo - aHi, aLo - bHi});
    };
    for (const Piece* piece : {&a, &b})
        for (const auto& plane : piece->planes) apart(plane.first);
    return gap;
}

// Empty when the parts make one whole; otherwise a line for each group that floats free of the
// largest, with its distance to the rest.
std::vector<std::string> FreeGroups(const std::vector<Piece>& pieces) {
    const int n = static_cast<int>(pieces.size());
    std::vector<int> up(n);
    std::iota(up.begin(), up.end(), 0);
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (Gap(pieces[i], pieces[j]) <= kMeet) up[Root(up, j)] = Root(up, i);
    std::map<int, std::vector<int>> groups;
    for (int i = 0; i < n; ++i) groups[Root(up, i)].push_back(i);
    std::vector<std::string> out;
    if (groups.size() < 2) return out;
    const int whole = std::max_element(groups.begin(), groups.end(), [](const auto& a, const auto& b) {
                          return a.second.size() < b.second.size();
                      })->first;
    for (const auto& [root, members] : groups) {
        if (root == whole) continue;
        float gap = 1e9f;
        for (int i : members)
            for (int j = 0; j < n; ++j)
                if (Root(up, j) != root) gap = std::min(gap, Gap(pieces[i], pieces[j]));
        std::ostringstream line;
        line << "floats " << gap * 100 << " cm from the rest:";
        for (int i : members) line << "\n    " << Describe(pieces[i]);
        out.push_back(line.str());
    }
    return out;
}

// A part with room inside it (a lone flat face hides nothing).
bool Solid(const Piece& p) {
    const Vector3 size = p.hi - p.lo;
    return std::min({size.x, size.y, size.z}) > 2 * kHidden;
}

bool Within(const Piece& inner, const Piece& outer) {
    return glm::all(glm::greaterThan(inner.lo, outer.lo)) && glm::all(glm::lessThan(inner.hi, outer.hi));
}

// A line for each part that lies wholly inside another convex part, where nobody sees it.
std::vector<std::string> HiddenParts(const std::vector<Piece>& pieces) {
    std::vector<std::string> out;
    for (const Piece& inner : pieces)
        for (const Piece& outer : pieces) {
            if (&inner == &outer || !outer.convex || !Solid(outer) || !Within(inner, outer)) continue;
            const bool inside = std::all_of(inner.points.begin(), inner.points.end(), [&](const Vector3& p) {
                return std::all_of(outer.planes.begin(), outer.planes.end(), [&](const auto& plane) {
                    return glm::dot(plane.first, p) < plane.second - kHidden;
                });
            });
            if (inside) out.push_back(Describe(inner) + "\n    is hidden inside " + Describe(outer));
        }
    return out;
}

class ModelGapsTest : public testing_support::TemplateModelsFixture {
protected:
    struct Block {
        Vector3 at, size, turn{0, 0, 0};
    };
    static void Add(SceneObject* root, const Block& block) {
        SceneObject* cube = SceneObject::Create("cube", root->GetTransform());
        cube->GetTransform()->SetLocalPosition(block.at);
        cube->GetTransform()->SetLocalEulerAngles(block.turn);
        cube->AddComponent<MeshSlot>()->SetMesh(Mesh::Cube(block.size));
    }
};

// The check itself: it must see a slit, a piece off on its own and a piece buried in another.
TEST_F(ModelGapsTest, TheCheckSeesASlitAFreePieceAndAHiddenOne) {
    const Block box{{0, 0, 0}, {1, 1, 1}};
    struct Case {
        const char* what;
        std::vector<Block> blocks;
        std::size_t free, hidden;
    } cases[] = {
        {"a lid resting on its box", {box, {{0, 0.55f, 0}, {0.8f, 0.1f, 0.8f}}}, 0, 0},
        {"a lid sunk a little into its box", {box, {{0, 0.53f, 0}, {0.8f, 0.1f, 0.8f}}}, 0, 0},
        {"a lid 6 cm over its box", {box, {{0, 0.61f, 0}, {0.8f, 0.1f, 0.8f}}}, 1, 0},
        {"a lid and its handle, both over the box",
         {box, {{0, 0.61f, 0}, {0.8f, 0.1f, 0.8f}}, {{0, 0.7f, 0}, {0.1f, 0.08f, 0.1f}}},
         1,
         0},
        {"a lamp a metre off the side", {box, {{1.5f, 0, 0}, {0.2f, 0.2f, 0.2f}}}, 1, 0},
        // Its box reaches over the corner; the block itself stands 15 cm off it.
        {"a turned block off the corner", {box, {{0.75f, 0, 0.75f}, {0.4f, 0.4f, 0.4f}, {0, 45, 0}}}, 1, 0},
        {"a turned block against the corner",
         {box, {{0.64f, 0, 0.64f}, {0.4f, 0.4f, 0.4f}, {0, 45, 0}}},
         0,
         0},
        {"a block buried in the box", {box, {{0.1f, 0, 0}, {0.4f, 0.4f, 0.4f}}}, 0, 1},
        {"a block poking out of the box", {box, {{0.4f, 0, 0}, {0.4f, 0.4f, 0.4f}}}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* root = SceneObject::Create("model");
        for (const auto& block : c.blocks) Add(root, block);
        const auto pieces = PiecesOf(root);
        EXPECT_EQ(pieces.size(), c.blocks.size());
        EXPECT_EQ(FreeGroups(pieces).size(), c.free);
        EXPECT_EQ(HiddenParts(pieces).size(), c.hidden);
        Object::DestroyAtOnce(root);
    }
}

std::vector<std::string> TemplatesUnder(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(testing_support::AssetDir() / "templates" / folder))
        if (e.path().extension() == ".json") out.push_back(folder + "/" + e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(ModelGapsTest, EveryCarRobotWeaponAndBossIsOneWholeWithNothingHidden) {
    std::vector<std::string> paths;
    for (int id = 1001; id <= 1008; ++id) {
        paths.push_back("Entities/Cars/Car" + std::to_string(id));
        paths.push_back("Entities/Robots/Robot" + std::to_string(id));
    }
    for (const char* folder : {"Entities/Weapons/Car", "Entities/Weapons/Robot", "Entities/Boss"})
        for (const auto& path : TemplatesUnder(folder)) paths.push_back(path);
    EXPECT_EQ(paths.size(), 38u);
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        SceneObject* copy = Templates::Copy(path);
        ASSERT_NE(copy, nullptr);
        const auto pieces = PiecesOf(copy);
        EXPECT_GE(pieces.size(), 3u);
        for (const auto& line : FreeGroups(pieces)) ADD_FAILURE() << line;
        for (const auto& line : HiddenParts(pieces)) ADD_FAILURE() << line;
        Object::DestroyAtOnce(copy);
    }
}

// The first object of that name under `root`, as the weapons find their mounts.
Transform* Mount(Transform* root, const std::string& name) {
    if (root->GetSceneObject()->GetName() == name) return root;
    for (int i = 0; i < root->ChildCount(); ++i)
        if (Transform* found = Mount(root->GetChild(i), name)) return found;
    return nullptr;
}

// Each weapon of the weapon table, hung where the table hangs it on every car and in both hands of
// every robot, meets the one that carries it.
TEST_F(ModelGapsTest, EveryWeaponMeetsTheCarOrRobotThatCarriesIt) {
    std::ifstream in(testing_support::SourceDir() / "content/design/tables/WeaponSet.json");
    const auto rows = nlohmann::json::parse(in, nullptr, false, true).value("rows", nlohmann::json::array());
    int hung = 0;
    for (const auto& row : rows) {
        struct Carrier {
            std::string frame, weapon;
            std::vector<std::string> mounts;
        };
        std::vector<Carrier> carriers;
        for (int id = 1001; id <= 1008; ++id) {
            carriers.push_back({"Entities/Cars/Car" + std::to_string(id), row.value("inCarTemplatePath", ""),
                                row.value("carConnectPoints", std::vector<std::string>{})});
            for (const char* hand : {"robotLeftConnectPoint", "robotRightConnectPoint"})
                carriers.push_back({"Entities/Robots/Robot" + std::to_string(id),
                                    row.value("inRobotTemplatePath", ""),
                                    {row.value(hand, "")}});
        }
        for (const auto& carrier : carriers) {
            if (carrier.weapon.empty()) continue;
            SCOPED_TRACE(carrier.frame + " carrying " + carrier.weapon);
            SceneObject* frame = Templates::Copy(carrier.frame);
            ASSERT_NE(frame, nullptr);
            for (const auto& name : carrier.mounts) {
                Transform* mount = Mount(frame->GetTransform(), name);
                ASSERT_NE(mount, nullptr) << name;
                ASSERT_NE(Templates::Copy(carrier.weapon, mount), nullptr);
                ++hung;
            }
            for (const auto& line : FreeGroups(PiecesOf(frame))) ADD_FAILURE() << line;
            Object::DestroyAtOnce(frame);
        }
    }
    EXPECT_GE(hung, 8 * (10 + 16));  // on each car ten mounts for eight weapons, in each robot two hands
}

}  // namespace
