/*
 * Checks the mesh that a text label builds: its quads and triangle list, the placing of characters
 * and lines, and the effects that reshape it. Setting a new text or switching an effect rebuilds
 * the mesh, and each rebuild hands it to the effects on the same object. LiftEffect stands in for
 * such an effect, and its shift by one can be read from any vertex. The last test works on the
 * mesh store directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/canvas/MeshBuilder.h"
#include "engine/canvas/MeshTweak.h"
#include "engine/canvas/Text.h"
#include "engine/core/SceneObject.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::CanvasVertex;
using engine::MeshBuilder;
using engine::Text;

// Counts its calls and lifts every stored vertex by one, so its work shows in the mesh.
class LiftEffect final : public engine::MeshTweak {
public:
    // Also counts calls made while the effect is not live, which leave the mesh alone.
    int calls = 0;
    void Adjust(MeshBuilder& mesh) override {
        ++calls;
        if (!IsLive()) return;
        for (int i = 0; i < mesh.VertexCount(); ++i) {
            // This is a copy, so the change only reaches the mesh through SetVertex.
            CanvasVertex v = mesh.GetVertex(i);
            v.position.y += 1;
            mesh.SetVertex(i, v);
        }
    }
};

class TextMeshTest : public testing_support::EngineFixture {
protected:
    Text* NewText(const std::string& text) {
        Text* t = engine::SceneObject::Create("label")->AddComponent<Text>();
        t->SetText(text);
        return t;
    }
};

TEST_F(TextMeshTest, OneQuadPerCharacterIncludingLineFeeds) {
    struct Case {
        std::string text;
        int quads;
    };
    // "é" and "中" are one character each, however many bytes they take.
    const Case cases[] = {{"", 0}, {"abc", 3}, {"ab\ncd", 5}, {"\n\n", 2}, {"\xC3\xA9\xE4\xB8\xAD", 2}};
    for (const Case& c : cases) {
        const MeshBuilder& mesh = NewText(c.text)->GetMesh();
        // Four vertices and six indexes per quad: "ab\ncd" has five characters with the line feed,
        // so 20 vertices and 30 indexes.
        EXPECT_EQ(mesh.VertexCount(), c.quads * 4) << c.text;
        EXPECT_EQ(mesh.IndexCount(), c.quads * 6) << c.text;
        const std::vector<CanvasVertex> list = mesh.TriangleList();
        ASSERT_EQ(static_cast<int>(list.size()), c.quads * 6);
        // Corners 3 and 5 of each six repeat corners 2 and 0.
        for (int q = 0; q < c.quads; ++q) {
            // The second triangle shares two corners with the first and adds the quad's last
            // vertex. For q = 1, k is 6 and list[10] is vertex 7.
            const int k = q * 6;
            EXPECT_EQ(list[k + 3], list[k + 2]);
            EXPECT_EQ(list[k + 5], list[k]);
            EXPECT_EQ(list[k + 4], mesh.GetVertex(q * 4 + 3));
        }
    }
}

TEST_F(TextMeshTest, CharactersAdvanceAndLinesRestartBelow) {
    Text* t = NewText("ab\nc");
    const MeshBuilder& mesh = t->GetMesh();
    const float a = t->CharacterAdvance();
    ASSERT_GT(a, 0);
    // Left edges of a, b, the line feed and c. The line feed still gets a quad, placed after b,
    // and c starts again at 0.
    const float lefts[] = {0, a, 2 * a, 0};
    for (int q = 0; q < 4; ++q) EXPECT_FLOAT_EQ(mesh.GetVertex(q * 4).position.x, lefts[q]) << q;
    // The line feed takes no width.
    EXPECT_FLOAT_EQ(mesh.GetVertex(2 * 4 + 1).position.x, mesh.GetVertex(2 * 4).position.x);
    // Vertex 1 of a quad lies to the right of vertex 0, so the difference is the quad's width.
    EXPECT_FLOAT_EQ(mesh.GetVertex(1 * 4 + 1).position.x - mesh.GetVertex(1 * 4).position.x, a);
    EXPECT_FLOAT_EQ(mesh.GetVertex(3 * 4).position.y, mesh.GetVertex(0).position.y - t->LineHeight());
}

TEST_F(TextMeshTest, EffectsShapeEveryRebuildWhileActive) {
    Text* t = NewText("ab");
    auto* lift = t->GetSceneObject()->AddComponent<LiftEffect>();
    EXPECT_FLOAT_EQ(t->GetMesh().GetVertex(0).position.y, 1) << "adding the effect rebuilds";
    // Taken after the effect was added, so the checks below count only the rebuilds that follow.
    const int before = lift->calls;

    t->SetText("ab");
    EXPECT_EQ(lift->calls, before) << "the same text does not rebuild";
    t->SetText("abc");
    EXPECT_EQ(lift->calls, before + 1);
    EXPECT_EQ(t->GetMesh().VertexCount(), 12);
    // The first two vertices of each quad lie at 0 and the other two at -14 before the lift. One
    // lift gives 1 and -13; a larger shift would mean that a rebuild started from an already
    // lifted mesh.
    for (int i = 0; i < 12; ++i)
        EXPECT_FLOAT_EQ(t->GetMesh().GetVertex(i).position.y, i % 4 < 2 ? 1 : 1 - 14) << i;

    lift->SetEnabled(false);
    EXPECT_FLOAT_EQ(t->GetMesh().GetVertex(0).position.y, 0) << "disabling the effect rebuilds without it";
    lift->SetEnabled(true);
    EXPECT_FLOAT_EQ(t->GetMesh().GetVertex(0).position.y, 1);

    // Tearing the label down runs the effect's disable beside a dying text.
    engine::Object::DestroyAtOnce(t->GetSceneObject());
    // The same teardown by the deferred route: the frame below gives it time to happen, and the
    // test passes if it gets through.
    Text* deferred = NewText("cd");
    deferred->GetSceneObject()->AddComponent<LiftEffect>();
    engine::Object::Destroy(deferred->GetSceneObject());
    Frames(1);
}

TEST_F(TextMeshTest, StoreIgnoresIndexesOutsideIt) {
    MeshBuilder mesh;
    CanvasVertex v;
    v.position = {1, 2, 3};
    mesh.AddQuad({v, v, v, v});
    // One quad fills indexes 0 to 3, so 4 is the first one past the end.
    EXPECT_FALSE(mesh.SetVertex(4, CanvasVertex{}));
    EXPECT_FALSE(mesh.SetVertex(-1, CanvasVertex{}));
    EXPECT_EQ(mesh.GetVertex(9), CanvasVertex{});
    EXPECT_TRUE(mesh.SetVertex(3, CanvasVertex{}));
    // Position 4 of the triangle list is vertex 3, the one just overwritten, so the change has to
    // show there.
    EXPECT_EQ(mesh.TriangleList()[4], CanvasVertex{});
}

}  // namespace
