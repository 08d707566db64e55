// The window renderer skips the triangles of closed solids that face away from the camera; what it
// draws must not lose a face for that: every side of a solid shows from where it faces, also when
// the solid is mirrored, and a mesh built in code shows from both sides. Run under a virtual
// display.
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/ui/DrawList.h"
#include "engine/window/DesktopWindow.h"
#include "engine/window/SceneWalk.h"
#include "tests/engine/window/WindowFixture.h"

namespace {

using namespace engine;

class SolidFacesPictureTest : public testing_support::WindowFixture<96, 96> {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (!window) return;
        camera = BlackCamera();
    }
    // An unlit solid showing `mesh` at the origin, red unless told.
    static Transform* Solid(std::shared_ptr<Mesh> mesh, const Color& color = {1, 0, 0, 1}) {
        SceneObject* go = SceneObject::Create("Solid");
        go->AddComponent<MeshSlot>()->SetMesh(std::move(mesh));
        auto paint = std::make_shared<Material>();
        paint->SetShaderName("Unlit/Color");
        paint->SetMainColor(color);
        go->AddComponent<MeshRenderer>()->SetMaterialAsset(paint);
        return go->GetTransform();
    }
    // Whether the middle of the picture is the solid's red, with the camera at `eye` looking at
    // the origin.
    bool RedInTheMiddle(const Vector3& eye) {
        Transform* t = camera->GetTransform();
        t->SetPosition(eye);
        t->LookAt(Vector3(0, 0, 0), std::abs(eye.y) > 0.5f * Vec3::Magnitude(eye) ? Vec3::forward : Vec3::up);
        Frames(1);
        window->Draw(SceneWalk::Collect(), ui::DrawList{}, {});
        const RgbaImage shot = window->ReadPixels();
        const std::uint8_t* px = shot.At(shot.width / 2, shot.height / 2);
        return px && px[0] > 200 && px[1] < 40 && px[2] < 40;
    }

    Camera* camera = nullptr;
};

const Vector3 Sides[] = {{0, 0, -6}, {0, 0, 6}, {-6, 0, 0}, {6, 0, 0}, {0, 6, 0}, {0, -6, 0}, {4, 3, -4}};

TEST_F(SolidFacesPictureTest, EverySideOfAClosedSolidShowsFromWhereItFacesMirroredOrNot) {
    // A green cube inside the red one: skipping the wrong faces shows the inner one through.
    Transform* cube = Solid(Mesh::Cube({2, 2, 2}));
    Solid(Mesh::Cube({1, 1, 1}), {0, 1, 0, 1});
    struct Case {
        const char* what;
        Vector3 scale;
    };
    for (const Case& c : {Case{"as made", {1, 1, 1}}, Case{"mirrored in x", {-1, 1, 1}},
                          Case{"mirrored twice", {-1, -1, 1}}}) {
        cube->SetLocalScale(c.scale);
        for (const Vector3& eye : Sides)
            EXPECT_TRUE(RedInTheMiddle(eye))
                << c.what << ", seen from " << eye.x << ", " << eye.y << ", " << eye.z;
    }
}

TEST_F(SolidFacesPictureTest, AMeshBuiltInCodeShowsFromBothSides) {
    // One square across the z = 0 plane, wound one way only, as a ribbon or a card is.
    auto card = std::make_shared<Mesh>();
    card->SetVertices({{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}});
    ASSERT_TRUE(card->SetTriangles({0, 1, 2, 0, 2, 3}));
    Solid(card);
    EXPECT_TRUE(RedInTheMiddle({0, 0, -6})) << "from the front";
    EXPECT_TRUE(RedInTheMiddle({0, 0, 6})) << "from the back";
}

}  // namespace
