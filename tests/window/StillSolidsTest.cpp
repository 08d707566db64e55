// Solids that stay as they are (road blocks, scenery, parked props) are drawn together, one vertex
// list per patch of ground; whatever changes leaves its group on the frame it changes, so no group
// ever shows a solid where it no longer is.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "engine/window/SceneWalk.h"
#include "engine/window/StillSolids.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;

class StillSolidsTest : public testing_support::EngineFixture {
protected:
    // A lit unit cube from renderer `source` at `at`, on layer 0.
    static SceneSolid Cube(std::uint64_t source, const Vector3& at,
                           std::shared_ptr<Mesh> mesh = Mesh::Cube()) {
        SceneSolid s;
        s.mesh = std::move(mesh);
        s.model = glm::translate(Matrix4(1.0f), at);
        s.color = {0.5f, 0.6f, 0.7f, 1.0f};
        s.bounds = s.mesh->GetBounds().Transformed(s.model);
        s.source = source;
        return s;
    }
    // One camera that draws every layer but 9.
    static SceneFrame FrameOf(std::vector<SceneSolid> solids) {
        SceneFrame frame;
        frame.cameras.emplace_back();
        frame.cameras.back().cullingMask = ~(1 << 9);
        frame.solids = std::move(solids);
        return frame;
    }
    // Enough frames of `frame` for what stays in it to settle.
    static void Settle(StillSolids& still, const SceneFrame& frame) {
        for (int i = 0; i <= StillSolids::SettleFrames; ++i) still.Update(frame);
    }
    // The sources of each group's members, and of the solids drawn alone.
    static std::vector<std::vector<std::uint64_t>> GroupSources(const StillSolids& still) {
        std::vector<std::vector<std::uint64_t>> out;
        for (const StillSolids::Group* g : still.Groups()) {
            out.emplace_back();
            for (const SceneSolid& m : g->members) out.back().push_back(m.source);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<std::uint64_t> SingleSources(const StillSolids& still, const SceneFrame& frame) {
        std::vector<std::uint64_t> out;
        for (std::size_t i : still.Singles()) out.push_back(frame.solids[i].source);
        return out;
    }
};

TEST_F(StillSolidsTest, OnlyOpaqueSolidsWithASourceThatStayedStillAreGrouped) {
    SceneSolid seeThrough = Cube(4, {3, 0, 0});
    seeThrough.color.a = 0.5f;
    auto fading = std::make_shared<Mesh>(*Mesh::Cube());
    fading->SetColors(std::vector<Color>(fading->Vertices().size(), Color{1, 1, 1, 0.5f}));
    const SceneFrame frame = FrameOf(
        {Cube(1, {0, 0, 0}), Cube(2, {2, 0, 5}), Cube(0, {4, 0, 0}), seeThrough, Cube(5, {6, 0, 0}, fading)});
    StillSolids still;
    for (int i = 0; i < StillSolids::SettleFrames; ++i) {
        still.Update(frame);
        ASSERT_TRUE(still.Groups().empty()) << "grouped after " << i + 1 << " frames";
    }
    still.Update(frame);
    EXPECT_EQ(GroupSources(still), (std::vector<std::vector<std::uint64_t>>{{1, 2}}));
    EXPECT_EQ(SingleSources(still, frame), (std::vector<std::uint64_t>{0, 4, 5}));
}

TEST_F(StillSolidsTest, GroupsAreSplitByPatchLightAndTheCamerasThatDrawThem) {
    struct Case {
        const char* what;
        std::function<void(SceneSolid&)> change;  // to the second of two solids side by side
        bool together;
    };
    const float patch = StillSolids::PatchSize;
    const Case cases[] = {
        {"alike", [](SceneSolid&) {}, true},
        {"on either side of the road's middle",
         [&](SceneSolid& s) {
             s.model = glm::translate(Matrix4(1.0f), {-0.4f * patch, 0, 0});
         },
         true},
        {"a patch further along the road",
         [&](SceneSolid& s) {
             s.model = glm::translate(Matrix4(1.0f), {0, 0, patch});
         },
         false},
        {"unlit", [](SceneSolid& s) { s.lit = false; }, false},
        {"on a layer the camera does not draw", [](SceneSolid& s) { s.layer = 9; }, false},
        {"on another layer the camera draws", [](SceneSolid& s) { s.layer = 3; }, true},
    };
    for (const Case& c : cases) {
        SceneSolid second = Cube(2, {0.4f * patch, 0, 0});
        c.change(second);
        second.bounds = second.mesh->GetBounds().Transformed(second.model);
        const SceneFrame frame = FrameOf({Cube(1, {0, 0, 0}), second});
        StillSolids still;
        Settle(still, frame);
        EXPECT_EQ(still.Groups().size(), c.together ? 1u : 2u) << c.what;
        EXPECT_TRUE(still.Singles().empty()) << c.what;
    }
}

TEST_F(StillSolidsTest, AChangedSolidLeavesItsGroupOnTheFrameItChanges) {
    struct Case {
        const char* what;
        std::function<void(SceneFrame&)> change;  // to the solid of source 2
        bool gone;                                // it left the frame rather than changed
    };
    const auto second = [](SceneFrame& f) -> SceneSolid& { return f.solids[1]; };
    const Case cases[] = {
        {"moved",
         [&](SceneFrame& f) {
             second(f).model = glm::translate(second(f).model, {0.5f, 0, 0});
         },
         false},
        {"recoloured", [&](SceneFrame& f) { second(f).color.g = 0.1f; }, false},
        {"its mesh given new corners",
         [&](SceneFrame& f) {
             auto v = second(f).mesh->Vertices();
             for (Vector3& p : v) p *= 2.0f;
             second(f).mesh->SetVertices(std::move(v));
         },
         false},
        {"its far form replaced", [&](SceneFrame& f) { second(f).mesh->SetFarForm(Mesh::Cube()); }, false},
        {"given another mesh", [&](SceneFrame& f) { second(f).mesh = Mesh::Cube(); }, false},
        {"unlit", [&](SceneFrame& f) { second(f).lit = false; }, false},
        {"removed", [](SceneFrame& f) { f.solids.erase(f.solids.begin() + 1); }, true},
    };
    for (const Case& c : cases) {
        SceneFrame frame = FrameOf({Cube(1, {0, 0, 0}), Cube(2, {3, 0, 0}), Cube(3, {6, 0, 0})});
        StillSolids still;
        Settle(still, frame);
        ASSERT_EQ(GroupSources(still), (std::vector<std::vector<std::uint64_t>>{{1, 2, 3}})) << c.what;
        const std::uint64_t id = still.Groups()[0]->id, stamp = still.Groups()[0]->stamp;
        // Nothing changed: the group stays as it was built.
        still.Update(frame);
        EXPECT_EQ(still.Groups()[0]->stamp, stamp) << c.what;

        c.change(frame);
        still.Update(frame);
        ASSERT_EQ(still.Groups().size(), 1u) << c.what;
        EXPECT_EQ(GroupSources(still), (std::vector<std::vector<std::uint64_t>>{{1, 3}})) << c.what;
        EXPECT_EQ(still.Groups()[0]->id, id) << c.what;
        EXPECT_NE(still.Groups()[0]->stamp, stamp) << c.what;
        EXPECT_EQ(SingleSources(still, frame),
                  c.gone ? std::vector<std::uint64_t>{} : std::vector<std::uint64_t>{2})
            << c.what;
        // Left alone again, it settles back into a group (its old one unless it is lit otherwise now).
        Settle(still, frame);
        std::size_t grouped = 0;
        for (const auto& members : GroupSources(still)) grouped += members.size();
        EXPECT_EQ(grouped, c.gone ? 2u : 3u) << c.what;
        EXPECT_TRUE(still.Singles().empty()) << c.what;
    }
}

// The baked corners are each member's own, placed by its matrix and painted with its colour times
// the mesh's, and every face of a closed member winds the same way about its outside as an
// unmirrored cube's do, mirrored or not, so one face culling suits the whole group.
TEST_F(StillSolidsTest, TheBakedGroupIsEachMemberPlacedPaintedAndWoundOutwards) {
    auto painted = std::make_shared<Mesh>(*Mesh::Cube());
    painted->SetColors(std::vector<Color>(painted->Vertices().size(), Color{0.5f, 1, 1, 1}));
    SceneSolid plain = Cube(1, {10, 0, 0});
    plain.model = glm::scale(plain.model, {2, 1, 1});
    SceneSolid mirrored = Cube(2, {-10, 0, 0}, painted);
    mirrored.model = glm::scale(mirrored.model, {-1, 1, 3});
    mirrored.color = {0.8f, 0.4f, 0.2f, 1};
    for (SceneSolid* s : {&plain, &mirrored}) s->bounds = s->mesh->GetBounds().Transformed(s->model);
    const SceneFrame frame = FrameOf({plain, mirrored});
    StillSolids still;
    Settle(still, frame);
    ASSERT_EQ(still.Groups().size(), 1u);
    const StillSolids::Baked baked = StillSolids::Bake(*still.Groups()[0], MeshForm::Full);
    constexpr int n = StillSolids::FloatsPerCorner;
    const std::size_t corners = baked.vertices.size() / n;
    ASSERT_EQ(baked.indices.size(), 2 * Mesh::Cube()->Triangles().size());
    const auto outside = [](const Vector3* p, const Vector3& centre) {
        return glm::dot(glm::cross(p[1] - p[0], p[2] - p[0]), (p[0] + p[1] + p[2]) / 3.0f - centre) > 0;
    };
    const auto unitCube = Mesh::Cube();  // kept alive: each call makes a new mesh
    const std::vector<int>& cube = unitCube->Triangles();
    const Vector3 ownFace[3] = {unitCube->Vertices()[cube[0]], unitCube->Vertices()[cube[1]],
                                unitCube->Vertices()[cube[2]]};
    const bool cubeWindsOutside = outside(ownFace, {0, 0, 0});
    // Each member's triangles are its own run of the indices, the runs in the group's order.
    const StillSolids::Group& group = *still.Groups()[0];
    ASSERT_EQ(baked.ranges.size(), 2u);
    EXPECT_EQ(baked.ranges[0].first, 0u);
    EXPECT_EQ(baked.ranges[1].first, baked.ranges[0].second);
    EXPECT_EQ(baked.ranges[1].first + baked.ranges[1].second, baked.indices.size());
    for (std::size_t t = 0; t < baked.indices.size(); t += 3) {
        const std::uint64_t source = group.members[t < baked.ranges[1].first ? 0 : 1].source;
        const bool first = source == plain.source;
        const SceneSolid& member = first ? plain : mirrored;
        Vector3 p[3];
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t at = baked.indices[t + k];
            ASSERT_LT(at, corners);
            const float* v = &baked.vertices[at * n];
            p[k] = {v[0], v[1], v[2]};
            // Every corner lies on its member's box in the world.
            const Vector3 local = Vector3(glm::inverse(member.model) * Vector4(p[k], 1.0f));
            EXPECT_NEAR(std::max({std::abs(local.x), std::abs(local.y), std::abs(local.z)}), 0.5f, 1e-4f);
            const Color want = first ? plain.color : Color{0.4f, 0.4f, 0.2f, 1};
            EXPECT_NEAR(v[6], want.r, 1e-6f);
            EXPECT_NEAR(v[7], want.g, 1e-6f);
            EXPECT_NEAR(v[8], want.b, 1e-6f);
        }
        EXPECT_EQ(outside(p, member.bounds->center), cubeWindsOutside)
            << (first ? "plain" : "mirrored") << " face " << t / 3;
    }
}

// A group takes its far form only where every member would alone: by its nearest point.
TEST_F(StillSolidsTest, AGroupIsDrawnFarOnlyWhereItsNearestPointIsFar) {
    SceneCameraView camera;
    camera.pixelRect = {0, 0, 540, 960};
    camera.projection = glm::perspective(glm::radians(60.0f), 540.0f / 960.0f, 0.3f, 1000.0f);
    struct Case {
        const char* what;
        std::vector<float> along;  // each member's distance ahead
        bool ortho;
        MeshForm form;
    };
    const Case cases[] = {
        {"near", {40, 60}, false, MeshForm::Full},
        {"all far", {300, 320}, false, MeshForm::Far},
        {"far but one near", {300, 320, 60}, false, MeshForm::Full},
        {"all far in an orthographic view", {300, 320}, true, MeshForm::Full},
    };
    for (const Case& c : cases) {
        camera.projection = c.ortho ? glm::ortho(-5.0f, 5.0f, -9.0f, 9.0f, 0.3f, 1000.0f)
                                    : glm::perspective(glm::radians(60.0f), 540.0f / 960.0f, 0.3f, 1000.0f);
        StillSolids::Group group;
        group.bounds = Bounds{{0, 0, c.along[0]}, {0.5f, 0.5f, 0.5f}};
        for (float z : c.along) group.bounds.Encapsulate(Bounds{{0, 0, z}, {0.5f, 0.5f, 0.5f}});
        EXPECT_EQ(StillSolids::DrawnForm(group, camera), c.form) << c.what;
    }
}

}  // namespace
