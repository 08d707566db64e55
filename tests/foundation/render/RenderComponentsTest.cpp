/*
 * Checks components that change global render and quality settings for a time and then put the old
 * values back, and also the MD5 helper. GlobalRenderParam is filled in on an inactive object:
 * activating it applies the values, and deactivating or destroying it restores what was there. The
 * camera fog test calls the two draw hooks by hand instead of running a frame.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "foundation/render/FogEnableForCamera.h"
#include "foundation/render/GameMD5.h"
#include "foundation/render/GlobalRenderParam.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::QualitySettings;
using engine::RenderSettings;

class RenderComponentsTest : public testing_support::EngineFixture {};

TEST_F(RenderComponentsTest, EnableAppliesAndDisableRestoresFogAndShadows) {
    // These values differ from what the component sets below (fog on against off, 250 against 80,
    // 55 against 12), so a missing restore shows up.
    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor({0.1f, 0.2f, 0.3f, 1});
    RenderSettings::SetFogEndDistance(250);
    const RenderSettings::State fogBefore = RenderSettings::Current();
    QualitySettings::SetShadowDistance(55);
    const QualitySettings::State shadowsBefore = QualitySettings::Current();

    // Both passes compare with the same snapshots, so the second also shows that the first left
    // nothing behind. With the flag off, the distance stays 55 although the component holds 12.
    for (bool shadowsToo : {false, true}) {
        SCOPED_TRACE(shadowsToo);
        engine::SceneObject* go = engine::SceneObject::Create("render");
        // The object is inactive before the component is added, so nothing is applied until its
        // fields are filled in and SetActive(true) runs.
        go->SetActive(false);
        auto* p = go->AddComponent<GlobalRenderParam>();
        p->enableFog = false;
        p->fogEnd = 80;
        p->ChangeShadowPara = shadowsToo;
        p->shadowDistance = 12;
        p->shadowCascades = 4;
        go->SetActive(true);
        EXPECT_FALSE(RenderSettings::GetFog());
        EXPECT_FLOAT_EQ(RenderSettings::GetFogEndDistance(), 80);
        EXPECT_FLOAT_EQ(QualitySettings::GetShadowDistance(), shadowsToo ? 12 : 55);
        // Deactivation alone must restore. Fog colour and ambient light are compared too, although
        // the test never sets them on the component.
        go->SetActive(false);
        EXPECT_EQ(RenderSettings::GetFog(), fogBefore.fog);
        EXPECT_EQ(RenderSettings::GetFogColor(), fogBefore.fogColor);
        EXPECT_FLOAT_EQ(RenderSettings::GetFogEndDistance(), fogBefore.fogEndDistance);
        EXPECT_EQ(RenderSettings::GetAmbientLight(), fogBefore.ambientLight);
        EXPECT_FLOAT_EQ(QualitySettings::GetShadowDistance(), shadowsBefore.shadowDistance);
        EXPECT_EQ(QualitySettings::GetShadowCascades(), shadowsBefore.shadowCascades);
        EXPECT_EQ(QualitySettings::GetShadows(), shadowsBefore.shadows);
        EXPECT_FLOAT_EQ(QualitySettings::GetShadowNearPlaneOffset(), shadowsBefore.shadowNearPlaneOffset);
        engine::Object::DestroyAtOnce(go);
    }
}

TEST_F(RenderComponentsTest, ConditionalShadowValuesApplyOnlyPastTheirThresholds) {
    struct Case {
        engine::Vector3 split4;
        bool applied;
    };
    // All three parts are equal in each case, so the cases only bracket the threshold: 0.05 is
    // refused and 0.1 is applied.
    const Case cases[] = {{{0.05f, 0.05f, 0.05f}, false}, {{0.1f, 0.1f, 0.1f}, true}};
    for (const auto& c : cases) {
        const engine::Vector3 before = QualitySettings::GetShadowCascade4Split();
        const float nearBefore = QualitySettings::GetShadowNearPlaneOffset();
        const float split2Before = QualitySettings::GetShadowCascade2Split();
        engine::SceneObject* go = engine::SceneObject::Create("render");
        go->SetActive(false);
        auto* p = go->AddComponent<GlobalRenderParam>();
        p->ChangeShadowPara = true;
        p->shadowCascade4Split = c.split4;
        go->SetActive(true);
        // One line covers both outcomes by comparing "the global now equals the case value" with
        // the expected flag. The refused case depends on the earlier split not being 0.05 itself.
        EXPECT_EQ(QualitySettings::GetShadowCascade4Split() == c.split4, c.applied);
        EXPECT_FLOAT_EQ(QualitySettings::GetShadowNearPlaneOffset(), nearBefore) << "-1 is not applied";
        EXPECT_FLOAT_EQ(QualitySettings::GetShadowCascade2Split(), split2Before) << "-1 is not applied";
        // Destroyed while still active, so the restore must also happen without a SetActive(false)
        // first.
        engine::Object::DestroyAtOnce(go);
        EXPECT_EQ(QualitySettings::GetShadowCascade4Split(), before);
    }
}

TEST_F(RenderComponentsTest, CameraFogHoldsForThatCameraOnly) {
    engine::SceneObject* go = engine::SceneObject::Create("cam");
    auto* cam = go->AddComponent<engine::Camera>();
    auto* fog = go->AddComponent<FogEnableForCamera>();
    // Fog is off globally, so a true reading between the two hooks can only come from the
    // component.
    RenderSettings::SetFog(false);
    bool during = false;
    fog->BeforeDraw(*cam);
    during = RenderSettings::GetFog();
    fog->AfterDraw(*cam);
    EXPECT_TRUE(during);
    EXPECT_FALSE(RenderSettings::GetFog());
}

TEST(GameMD5Test, Digests) {
    EXPECT_EQ(GameMD5::Get(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(GameMD5::Get("abc"), "900150983cd24fb0d6963f7d28e17f72");
    const std::uint8_t bytes[] = {'a', 'b', 'c'};
    // The same three bytes go in as a span, so the byte and text forms must agree. The array has
    // no terminating zero that could slip into the digest.
    EXPECT_EQ(GameMD5::Get(std::span<const std::uint8_t>(bytes)), "900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace
