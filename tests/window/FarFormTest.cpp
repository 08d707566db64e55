// The far forms tools/modelgen writes beside the models: each one loads with the model, is lighter,
// closed, and stands where the model stands; the road blocks, which a race shows far ahead, have
// one that keeps the road's whole length and width.
#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

class FarFormTest : public testing_support::EngineFixture {};

float Longest(const Bounds& b) {
    return std::max({b.extents.x, b.extents.y, b.extents.z}) * 2.0f;
}

TEST_F(FarFormTest, EachFarFormIsALighterClosedModelInTheModelsOwnBox) {
    const fs::path models = testing_support::AssetDir() / "models";
    int withFarForm = 0;
    for (const std::string& name : testing_support::BuiltModelNames()) {
        SCOPED_TRACE(name);
        const auto mesh = Mesh::Model(name);
        ASSERT_NE(mesh, nullptr);
        const bool hasFarFile = fs::exists(models / (name + ".far.glb"));
        ASSERT_EQ(mesh->FarForm() != nullptr, hasFarFile);
        if (!hasFarFile) continue;
        ++withFarForm;
        const Mesh& far = *mesh->FarForm();
        EXPECT_LT(far.Triangles().size(), mesh->Triangles().size());
        EXPECT_TRUE(far.IsClosed());
        EXPECT_EQ(far.Normals().size(), far.Vertices().size());
        EXPECT_EQ(far.Colors().size(), far.Vertices().size());
        const Bounds& full = mesh->GetBounds();
        const Vector3 grow(Mesh::FarDetail, Mesh::FarDetail, Mesh::FarDetail);
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(far.GetBounds().Min(), full.Min() - grow)));
        EXPECT_TRUE(glm::all(glm::lessThanEqual(far.GetBounds().Max(), full.Max() + grow)));
        // Only short parts are left out: the model's length stays.
        EXPECT_GE(Longest(far.GetBounds()), Longest(full) * 0.5f);
    }
    EXPECT_GE(withFarForm, 40);
}

TEST_F(FarFormTest, EveryRoadBlockHasAFarFormAsLongAndWideAsItself) {
    for (const char* theme : {"desert", "city", "snow", "boss"}) {
        const std::string name = std::string("blocks/") + theme + "_road";
        SCOPED_TRACE(name);
        const auto mesh = Mesh::Model(name);
        ASSERT_NE(mesh, nullptr);
        ASSERT_NE(mesh->FarForm(), nullptr);
        // The lane dashes go; the kerb stripes, each longer than the detail width, stay.
        EXPECT_LT(mesh->FarForm()->Triangles().size() * 3, mesh->Triangles().size() * 2);
        const Bounds &full = mesh->GetBounds(), &far = mesh->FarForm()->GetBounds();
        EXPECT_NEAR(far.extents.x, full.extents.x, Mesh::FarDetail);
        EXPECT_NEAR(far.extents.z, full.extents.z, Mesh::FarDetail);
    }
}

}  // namespace
