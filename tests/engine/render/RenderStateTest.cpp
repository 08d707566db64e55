/*
 * Checks the state that drawing reads: shader globals, render and quality settings, the safe area,
 * materials, bounds and texture sampling. Shader globals, settings and screen values are reached
 * through static functions and shared by whatever runs in the engine, while materials, meshes and
 * textures are objects the tests build themselves. Renderers are made as components on scene
 * objects and take their material and bounds from setters, a MeshSlot or JSON fields. Several
 * tests feed in values out of range and check what is kept instead.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/FieldReader.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;

class RenderStateTest : public testing_support::EngineFixture {};

TEST_F(RenderStateTest, ShaderGlobalsByNameAndIdBelongToTheEngine) {
    const int id = Shader::PropertyId("_Global_WorldCurved_X");
    EXPECT_EQ(id, Shader::PropertyId("_Global_WorldCurved_X"));
    EXPECT_NE(id, Shader::PropertyId("_Global_WorldCurved_Y"));
    EXPECT_EQ(Shader::IdToName(id), "_Global_WorldCurved_X");
    EXPECT_FLOAT_EQ(Shader::GetSharedFloat(id), 0);  // unset
    Shader::SetSharedFloat(id, 0.25f);
    EXPECT_FLOAT_EQ(Shader::GetSharedFloat("_Global_WorldCurved_X"), 0.25f);
    auto tex = std::make_shared<Texture2D>(4, 4);
    Shader::SetSharedTexture("_Global_ShadowMap", tex);
    EXPECT_EQ(Shader::GetSharedTexture("_Global_ShadowMap"), tex);
    Shader::SetSharedTexture("_Global_ShadowMap", nullptr);
    EXPECT_EQ(Shader::GetSharedTexture("_Global_ShadowMap"), nullptr);

    // A new engine starts without the old one's globals.
    Shader::SetSharedFloat(id, 1);
    // The old engine is destroyed before the new one is built; assigning directly would construct
    // the second while the first still exists. The id is used again afterwards, so ids must
    // outlive an engine although the values do not.
    engine.reset();
    engine = std::make_unique<Engine>();
    EXPECT_FLOAT_EQ(Shader::GetSharedFloat(id), 0);
}

TEST_F(RenderStateTest, SettingsHoldWhatIsSetAndRefuseWhatIsNoNumber) {
    RenderSettings::SetFog(true);
    RenderSettings::SetFogMode(FogMode::Linear);
    RenderSettings::SetFogColor({0.1f, 0.2f, 0.3f, 1});
    // NaN is refused and the distance keeps the value it had, read back below as 300.
    RenderSettings::SetFogEndDistance(std::nanf(""));
    RenderSettings::SetAmbientEquatorColor({0.4f, 0.4f, 0.4f, 1});
    EXPECT_TRUE(RenderSettings::Current().fog);
    EXPECT_EQ(RenderSettings::GetFogMode(), FogMode::Linear);
    EXPECT_EQ(RenderSettings::GetFogColor(), (Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_FLOAT_EQ(RenderSettings::GetFogEndDistance(), 300);
    EXPECT_EQ(RenderSettings::GetAmbientEquatorColor(), (Color{0.4f, 0.4f, 0.4f, 1}));

    // A negative distance is stored as 0 instead of being ignored.
    QualitySettings::SetShadowDistance(-1);
    EXPECT_FLOAT_EQ(QualitySettings::GetShadowDistance(), 0);
    QualitySettings::SetShadowCascade4Split({0.1f, 0.2f, 0.3f});
    QualitySettings::SetShadows(ShadowQuality::HardOnly);
    EXPECT_EQ(QualitySettings::GetShadowCascade4Split(), Vector3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(QualitySettings::Current().shadows, ShadowQuality::HardOnly);
}

TEST_F(RenderStateTest, TheSafeAreaFollowsTheScreenUntilSetAndStaysOnIt) {
    Screen::SetResolution(1080, 2340);
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 0, 1080, 2340}));
    Screen::SetSafeArea({0, 60, 1080, 2200});
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 60, 1080, 2200}));
    // The area keeps its offset of 60 and loses height: 1920 - 60 = 1860.
    Screen::SetResolution(1080, 1920);  // a smaller screen clips the safe area
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 60, 1080, 1860}));
    Screen::SetSafeArea({-5, -5, 5000, 5000});
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 0, 1080, 1920}));
    // Neither side goes below 1, so later sizes and the safe area never become empty or negative.
    Screen::SetResolution(0, -3);
    EXPECT_EQ(Screen::Width(), 1);
    Screen::ResetSafeArea();
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 0, 1, 1}));
}

TEST_F(RenderStateTest, ARendererGetsItsOwnMaterialOnFirstUseAndSharedOnesStayShared) {
    auto shared = std::make_shared<Material>("Unlit");
    shared->SetName("bar");
    shared->SetColor("_TintColor", {1, 1, 1, 1});
    auto* a = SceneObject::Create("a")->AddComponent<MeshRenderer>();
    auto* b = SceneObject::Create("b")->AddComponent<MeshRenderer>();
    a->SetMaterialAsset(shared);
    b->SetMaterialAsset(shared);
    // The first GetMaterial gives a its own copy, so the green stays with a, while b still reads
    // white from the shared asset.
    a->GetMaterial()->SetColor("_TintColor", {0, 1, 0, 1});
    // Later calls return the same copy; a fresh one each time would lose the colour just set.
    EXPECT_EQ(a->GetMaterial(), a->GetMaterial());
    EXPECT_EQ(a->GetMaterial()->GetName(), "bar (Instance)");
    EXPECT_EQ(b->GetMaterialAsset()->GetColor("_TintColor"), (Color{1, 1, 1, 1}));
    EXPECT_EQ(a->GetMaterial()->GetColor("_TintColor"), (Color{0, 1, 0, 1}));
    EXPECT_EQ(a->GetMaterial()->GetShaderName(), "Unlit");
    EXPECT_FALSE(a->GetMaterial()->HasProperty("_Other"));
    // A property that was never set reads as transparent black, so HasProperty is needed to tell
    // it from a stored zero colour.
    EXPECT_EQ(a->GetMaterial()->GetColor("_Other"), (Color{0, 0, 0, 0}));

    auto* none = SceneObject::Create("none")->AddComponent<MeshRenderer>();
    EXPECT_TRUE(none->GetMaterial());  // a renderer without material gets a new one
}

TEST_F(RenderStateTest, WorldBoundsFollowTheMeshAndTheTransform) {
    SceneObject* go = SceneObject::Create("dixing_1");
    go->AddComponent<MeshSlot>()->SetMesh(Mesh::Cube({2, 2, 4}));
    auto* r = go->AddComponent<MeshRenderer>();
    go->GetTransform()->SetPosition({10, 0, 0});
    // The scale makes the 2 x 2 x 4 box 8 long in z, and the quarter turn about y then swaps x and
    // z, giving 8 along x and 2 along z.
    go->GetTransform()->SetLocalScale({1, 1, 2});
    go->GetTransform()->SetEulerAngles({0, 90, 0});
    const Bounds b = r->GetBounds();
    EXPECT_NEAR(b.center.x, 10, 1e-4f);
    EXPECT_NEAR(b.Size().x, 8, 1e-4f);  // the long side now lies along x
    EXPECT_NEAR(b.Size().z, 2, 1e-4f);

    auto* noMesh = SceneObject::Create("plain")->AddComponent<MeshRenderer>();
    // Without a mesh the bounds come from the fields: centre (0, 1, 0) plus half of (4, 2, 6)
    // gives the corner (2, 2, 3). The colour has three numbers, and its alpha becomes 1.
    noMesh->ReadFields(
        FieldReader(nlohmann::json{{"bounds", {{"center", {0, 1, 0}}, {"size", {4, 2, 6}}}},
                                   {"castShadows", "Off"},
                                   {"materials", nlohmann::json::array({{{"color", {1, 0, 0}}}})}}));
    EXPECT_EQ(noMesh->GetBounds().Max(), Vector3(2, 2, 3));
    EXPECT_EQ(noMesh->GetShadowCast(), ShadowCast::Off);
    EXPECT_EQ(noMesh->GetMaterialAsset()->GetMainColor(), (Color{1, 0, 0, 1}));

    Mesh m;
    m.SetVertices({{0, 0, 0}, {1, 0, 0}});
    // Two vertices allow the indices 0 and 1 only, so index 2 makes the call return false and log
    // the reason.
    EXPECT_FALSE(m.SetTriangles({0, 1, 2}));
    EXPECT_TRUE(log.Contains("names no vertex"));
}

TEST_F(RenderStateTest, BilinearSamplingBlendsNeighboursAndWrapsOrClamps) {
    // Two pixels across put the centres at u = 0.25 and 0.75, and samples blend by their distance
    // to these.
    Texture2D t(2, 1);
    t.SetPixel(0, 0, {0, 0, 0, 1});
    t.SetPixel(1, 0, {1, 0.5f, 0, 1});
    EXPECT_NEAR(t.GetPixelBilinear(0.5f, 0.5f).r, 0.5f, 1e-5f);   // between the two centres
    EXPECT_NEAR(t.GetPixelBilinear(0.25f, 0.5f).r, 0.0f, 1e-5f);  // on the first centre
    // A quarter of the way between the centres, (0.375 - 0.25) / 0.5 = 0.25, so green is 0.25 *
    // 0.5 = 0.125.
    EXPECT_NEAR(t.GetPixelBilinear(0.375f, 0.5f).g, 0.125f, 1e-5f);
    // Half a pixel left of the first centre the neighbour is the last pixel when wrapping, hence
    // an even blend of 0 and 1. With Clamp the neighbour is the first pixel itself, which gives 0.
    EXPECT_NEAR(t.GetPixelBilinear(0.0f, 0.5f).r, 0.5f, 1e-5f);  // wraps to the far pixel
    t.SetWrapMode(TextureWrapMode::Clamp);
    EXPECT_NEAR(t.GetPixelBilinear(0.0f, 0.5f).r, 0.0f, 1e-5f);
    EXPECT_NEAR(t.GetPixelBilinear(5.0f, -3.0f).r, 1.0f, 1e-5f);
    // A NaN coordinate must still yield a usable colour, here the first pixel's red of 0.
    EXPECT_NEAR(t.GetPixelBilinear(std::nanf(""), 0).r, 0.0f, 1e-5f);
}

}  // namespace
