#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "gameplay/level/GameUtils.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::SceneObject;
using engine::Vector3;

// A renderer that is no mesh renderer.
class OtherRenderer final : public engine::Renderer {};

class GameUtilsTest : public testing_support::EngineFixture {
protected:
    // A child at `position` with a mesh renderer whose local box has `size`.
    static SceneObject* Piece(const std::string& name, SceneObject* parent, const Vector3& position,
                              const Vector3& size) {
        SceneObject* go = SceneObject::Create(name, parent->GetTransform());
        go->GetTransform()->SetLocalPosition(position);
        go->AddComponent<engine::MeshRenderer>()->SetLocalBounds({{0, 0, 0}, size * 0.5f});
        return go;
    }
};

TEST_F(GameUtilsTest, WithoutTerrainPiecesEveryAxisIsMinusInfinity) {
    SceneObject* block = SceneObject::Create("MapBlock_01");
    block->AddComponent<engine::MeshRenderer>()->SetLocalBounds({{0, 0, 0}, {5, 5, 5}});
    Piece("road_dixing", block, {0, 0, 0}, {10, 1, 60});         // "dixing" without the underscore
    SceneObject::Create("dixing_empty", block->GetTransform());  // the name, but nothing drawn

    const SceneObject* bare = SceneObject::Create("bare");
    for (const SceneObject* object :
         {static_cast<const SceneObject*>(block), bare, static_cast<const SceneObject*>(nullptr)}) {
        const Vector3 size = GameUtils::CalcMapBlockSize(object);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_TRUE(std::isinf(size[axis])) << axis;
            EXPECT_LT(size[axis], 0) << axis;
        }
        EXPECT_EQ(GameUtils::CalcMapBlockLength(object), size.z);
    }
}

TEST_F(GameUtilsTest, SpansTheWorldBoundsOfEveryTerrainPieceAndIgnoresTheRest) {
    SceneObject* block = SceneObject::Create("MapBlock_02");
    block->GetTransform()->SetPosition({100, 0, 500});  // world bounds: the block's place drops out
    // Two pieces side by side: x from -7 to 7.
    Piece("dixing_left", block, {-5, 0, 0}, {4, 1, 10});
    Piece("dixing_right", block, {5, 0, 0}, {4, 1, 10});
    // A deeper piece under a stretched parent, drawn by its mesh (its own box would reach far
    // further): 5 long stretched to 10 around z = 20, and y from -3 to -1.
    SceneObject* group = SceneObject::Create("group", block->GetTransform());
    group->GetTransform()->SetLocalScale({1, 1, 2});
    SceneObject* far = Piece("big_dixing_03", group, {0, -2, 10}, {1, 1, 50});
    far->AddComponent<engine::MeshSlot>()->SetMesh(engine::Mesh::Cube({2, 2, 5}));

    // Neither counts: a renderer of another kind on a terrain name, a mesh renderer under a terrain name.
    SceneObject::Create("dixing_trail", block->GetTransform())
        ->AddComponent<OtherRenderer>()
        ->SetLocalBounds({{0, 0, 0}, {1000, 1000, 1000}});
    Piece("tree", SceneObject::Create("dixing_props", block->GetTransform()), {0, 50, 0}, {1, 100, 1});

    const Vector3 size = GameUtils::CalcMapBlockSize(block);
    EXPECT_FLOAT_EQ(size.x, 14);
    EXPECT_FLOAT_EQ(size.y, 3.5f);  // from -3 to 0.5
    EXPECT_FLOAT_EQ(size.z, 30);    // from -5 to 25
    EXPECT_FLOAT_EQ(GameUtils::CalcMapBlockLength(block), 30);
}

}  // namespace
