#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimComponents.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Templates.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;
using nlohmann::json;

// Every "model" a MeshSlot names anywhere in `node`, overrides included.
void CollectModels(const json& node, std::set<std::string>& out) {
    if (node.is_object()) {
        if (node.value("type", "") == "MeshSlot" && node.contains("fields") &&
            node["fields"].contains("model"))
            out.insert(node["fields"]["model"].get<std::string>());
        for (const auto& [key, value] : node.items()) CollectModels(value, out);
    } else if (node.is_array()) {
        for (const auto& value : node) CollectModels(value, out);
    }
}

class ContentModelsTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterPhysicsComponents();
        RegisterAnimComponents();
        RegisterRenderComponents();
    }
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
        CollectModels(json::parse(text.str(), nullptr, true, /*ignore_comments=*/true), models);
    }
    EXPECT_GE(models.size(), 32u);
    for (const auto& name : models) {
        SCOPED_TRACE(name);
        auto mesh = Mesh::Model(name);
        ASSERT_NE(mesh, nullptr);
        EXPECT_GE(mesh->Triangles().size(), 12u * 3u);
        EXPECT_EQ(mesh->Normals().size(), mesh->Vertices().size());
        EXPECT_EQ(mesh->Colors().size(), mesh->Vertices().size());
    }
}

TEST_F(ContentModelsTest, EachCarCarriesItsOwnModelsOnTheChassisColliders) {
    std::set<const Mesh*> bodies;
    for (int id = 1001; id <= 1008; ++id) {
        const std::string name = "Car" + std::to_string(id), own = "cars/car" + std::to_string(id) + "/";
        SCOPED_TRACE(name);
        SceneObject* car = Templates::Copy("Entities/Cars/" + name);
        ASSERT_NE(car, nullptr);
        for (auto [path, model] : {std::pair{"trunk/carBody/mainBody", "body"},
                                   {"trunk/carBody/hood", "hood"},
                                   {"trunk/carBody/spoiler", "spoiler"},
                                   {"trunk/front_left_model", "wheel"},
                                   {"trunk/rear_right_model", "wheel"}}) {
            const MeshSlot* slot = Slot(car, path);
            ASSERT_NE(slot, nullptr) << path;
            EXPECT_EQ(slot->GetModel(), own + model) << path;
            EXPECT_NE(slot->GetMesh(), nullptr) << path;
        }
        bodies.insert(Slot(car, "trunk/carBody/mainBody")->GetMesh().get());
        // The body's collider is the chassis's box, whatever the model looks like.
        auto* collider = car->GetTransform()
                             ->Find("trunk/carBody/mainBody")
                             ->GetSceneObject()
                             ->GetComponent<BoxCollider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_EQ(collider->GetSize(), Vector3(1.8f, 0.6f, 3.6f));
        Object::DestroyAtOnce(car);
    }
    EXPECT_EQ(bodies.size(), 8u);
}

}  // namespace
