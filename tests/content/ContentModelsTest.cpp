/*
 * Checks that the scene templates and the generated models agree. One test walks the template JSON
 * on disk, gathers each distinct model name and loads it directly, without building a scene. The
 * other copies car and robot templates into live objects, reads which model each named part
 * carries and compares one box collider per copy with a fixed size. Both run on the shared
 * fixture, and each copy is destroyed before the next is made.
 */
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Templates.h"
#include "tests/content/TemplateModelsFixture.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;
using nlohmann::json;

// Every "model" a MeshSlot names anywhere in `node`, overrides included.
void CollectModels(const json& node, std::set<std::string>& out) {
    if (node.is_object()) {
        // The object test comes first because value() throws on anything but an object. A slot
        // without a "model" field adds nothing.
        if (node.value("type", "") == "MeshSlot" && node.contains("fields") &&
            node["fields"].contains("model"))
            out.insert(node["fields"]["model"].get<std::string>());
        // The walk goes on below a matching slot too, so models nested deeper in its fields are
        // still found.
        for (const auto& [key, value] : node.items()) CollectModels(value, out);
    } else if (node.is_array()) {
        for (const auto& value : node) CollectModels(value, out);
    }
}

class ContentModelsTest : public testing_support::TemplateModelsFixture {
protected:
    // Gives null when the path finds no object, so callers can assert on the slot instead of
    // crashing. The pointer is good only while the copy it came from lives.
    static const MeshSlot* Slot(SceneObject* root, const std::string& path) {
        Transform* t = root->GetTransform()->Find(path);
        return t ? t->GetSceneObject()->GetComponent<MeshSlot>() : nullptr;
    }
};

TEST_F(ContentModelsTest, EveryModelTheTemplatesNameLoadsWithItsOwnNormalsAndColours) {
    std::set<std::string> models;
    for (const auto& e : fs::recursive_directory_iterator(testing_support::AssetDir() / "templates")) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path());
        std::stringstream text;
        text << in.rdbuf();
        // Exceptions stay on, so a malformed template fails the test rather than being skipped.
        CollectModels(json::parse(text.str(), nullptr, true, /*ignore_comments=*/true), models);
    }
    // Guards against a scan that finds too little and lets the loop below pass with nothing
    // checked.
    EXPECT_GE(models.size(), 32u);
    for (const auto& name : models) {
        SCOPED_TRACE(name);
        auto mesh = Mesh::Model(name);
        ASSERT_NE(mesh, nullptr);
        // Triangles() holds three corner indices per triangle, so 36 entries means at least 12
        // triangles, as many as a plain box has.
        EXPECT_GE(mesh->Triangles().size(), 12u * 3u);
        EXPECT_EQ(mesh->Normals().size(), mesh->Vertices().size());
        EXPECT_EQ(mesh->Colors().size(), mesh->Vertices().size());
    }
}

TEST_F(ContentModelsTest, EachCarAndRobotCarriesItsOwnModelsOnTheSharedCollidersOfItsFrame) {
    using Slots = std::vector<std::pair<std::string, std::string>>;
    struct Family {
        std::string templates, models;
        Slots slots;
        std::string colliderOn;  // an object whose box collider must stay the shared frame's
        Vector3 colliderSize;
    };
    const Family families[] = {
        {"Entities/Cars/Car",
         "cars/car",
         {{"trunk/carBody/mainBody", "body"},
          {"trunk/carBody/hood", "hood"},
          {"trunk/carBody/spoiler", "spoiler"},
          {"trunk/front_left_model", "wheel"},
          {"trunk/rear_right_model", "wheel"}},
         "trunk/carBody/mainBody",
         {1.8f, 0.6f, 3.6f}},
        {"Entities/Robots/Robot",
         "robots/robot",
         {{"Bone_Body", "body"},
          {"Bone_Head", "head"},
          {"Bone_ArmL", "arm"},
          {"Bone_ArmR", "arm"},
          {"Bone_Legs", "legs"}},
         "Bone_Body",
         {1.0f, 1.2f, 0.6f}},
    };
    for (const auto& family : families) {
        std::set<const Mesh*> firstSlots;
        for (int id = 1001; id <= 1008; ++id) {
            const std::string path = family.templates + std::to_string(id);
            // For id 1001 and slot model "body" this gives "cars/car1001/body".
            const std::string own = family.models + std::to_string(id) + "/";
            SCOPED_TRACE(path);
            SceneObject* copy = Templates::Copy(path);
            ASSERT_NE(copy, nullptr);
            for (const auto& [at, model] : family.slots) {
                const MeshSlot* slot = Slot(copy, at);
                ASSERT_NE(slot, nullptr) << at;
                EXPECT_EQ(slot->GetModel(), own + model) << at;
                EXPECT_NE(slot->GetMesh(), nullptr) << at;
            }
            // Meshes are told apart by address: two ids sharing one would leave fewer than eight
            // entries at the end.
            firstSlots.insert(Slot(copy, family.slots.front().first)->GetMesh().get());
            // The collider is the shared frame's box, whatever the model looks like.
            auto* collider =
                copy->GetTransform()->Find(family.colliderOn)->GetSceneObject()->GetComponent<BoxCollider>();
            ASSERT_NE(collider, nullptr);
            // Compared exactly, with no tolerance.
            EXPECT_EQ(collider->GetSize(), family.colliderSize);
            Object::DestroyAtOnce(copy);
        }
        EXPECT_EQ(firstSlots.size(), 8u);
    }
}

}  // namespace
