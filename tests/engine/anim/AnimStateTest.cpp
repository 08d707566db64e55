/*
 * Takes the legacy animation player, particle systems, line and trail renderers and the text mesh
 * through short timelines and checks their state after each step. The tests build their own scene
 * objects, set fields directly or from JSON, and let engine time pass through the fixture's
 * Seconds and Frames. Where a component may start by itself on waking, its object is made inactive
 * first and activated once the fields are in. Complaints about bad names and indices are looked up
 * in the fixture's log.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/Animation.h"
#include "engine/anim/LineRenderer.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/TextMesh.h"
#include "engine/anim/TrailRenderer.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/FieldReader.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;

class AnimStateTest : public testing_support::EngineFixture {};

TEST_F(AnimStateTest, LegacyClipsPlayOneAtATimeAndOnceClipsStopAtTheirEnd) {
    SceneObject* go = SceneObject::Create("shake");
    // Inactive until the fields are read, so that the component wakes with its clips and default
    // clip already known.
    go->SetActive(false);
    auto* anim = go->AddComponent<Animation>();
    anim->ReadFields(FieldReader(nlohmann::json::parse(R"({
        "clips": [{"name": "shake", "length": 0.3}, {"name": "breath", "length": 2, "wrapMode": "Loop"}],
        "clip": "breath"})")));
    go->SetActive(true);  // plays its default clip
    EXPECT_TRUE(anim->IsPlaying("breath"));
    anim->Play("shake");
    EXPECT_FALSE(anim->IsPlaying("breath"));
    Seconds(0.2f);
    EXPECT_TRUE(anim->IsPlaying());
    // 0.2 s and 0.15 s add up to 0.35 s, past the 0.3 s length of a clip that does not loop.
    Seconds(0.15f);
    EXPECT_FALSE(anim->IsPlaying());
    anim->Play("breath");
    Seconds(5);
    EXPECT_TRUE(anim->IsPlaying("breath"));
    anim->Stop();
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_FALSE(anim->Play("nothing"));
    EXPECT_TRUE(log.Contains("no clip 'nothing'"));
}

TEST_F(AnimStateTest, AParticleSystemEmitsWhilePlayingAndItsParticlesOutliveTheStop) {
    SceneObject* root = SceneObject::Create("smoke");
    root->SetActive(false);
    auto* ps = root->AddComponent<ParticleSystem>();
    ps->perSecond = 20;
    ps->startLifetime = 0.5f;
    SceneObject* child = SceneObject::Create("sparks", root->GetTransform());
    auto* sparks = child->AddComponent<ParticleSystem>();
    // Both are switched off, since activating the root also activates the child and either could
    // start by itself.
    ps->playOnWake = sparks->playOnWake = false;
    root->SetActive(true);
    EXPECT_TRUE(ps->IsStopped());

    ps->Play();  // with its children
    EXPECT_TRUE(sparks->IsPlaying());
    Seconds(1);
    EXPECT_NEAR(ps->ParticleCount(), 10, 2);  // half a second of particles at 20 a second
    // Leaves the child running. The particles already made stay too, so the system is alive though
    // no longer playing.
    ps->Stop(/*withChildren=*/false);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive(false));
    EXPECT_TRUE(sparks->IsPlaying());
    // Longer than the 0.5 s lifetime, so even a particle made just before the stop is gone.
    Seconds(0.6f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_TRUE(ps->IsStopped());
    ps->Emit(3);
    EXPECT_EQ(ps->ParticleCount(), 3);
    ps->Stop(true, StopMode::Clear);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(AnimStateTest, AOneShotSystemStopsEmittingAfterItsDurationAndPausingHoldsIt) {
    SceneObject* go = SceneObject::Create("boom");
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->duration = 0.5f;
    ps->startLifetime = 0.25f;
    ps->perSecond = 100;
    go->SetActive(true);  // plays on wake
    // Stops short of the 0.5 s duration, so 0.2 s of emission is still owed when the pause comes.
    Seconds(0.3f);
    ps->Pause();
    const int held = ps->ParticleCount();
    Seconds(1);
    EXPECT_EQ(ps->ParticleCount(), held);
    ps->Play();  // resumes
    // The second of pause does not count, so the system's own clock is now at about 0.6 s.
    // Emission ended at 0.5 s, but particles made near that moment live until about 0.75 s. The
    // next 0.3 s takes the clock to 0.9 s, when none are left.
    Seconds(0.3f);
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsAlive());
    Seconds(0.3f);
    EXPECT_TRUE(ps->IsStopped());

    ps->SetEmitSpace(EmitSpace::Custom);
    ps->SetSpaceOwner(go->GetTransform());
    EXPECT_EQ(ps->GetSpaceOwner(), go->GetTransform());
}

TEST_F(AnimStateTest, LineAndTrailKeepTheirPointsAndTextHoldsItsText) {
    auto* line = SceneObject::Create("skid")->AddComponent<LineRenderer>();
    line->SetPositionCount(1);
    line->SetPosition(0, {1, 0, 2});
    line->SetPositionCount(line->GetPositionCount() + 1);
    line->SetPosition(1, {1, 0, 3});
    EXPECT_EQ(line->GetPosition(line->GetPositionCount() - 1), Vector3(1, 0, 3));
    // An index past the end is logged and ignored; it does not grow the line. A negative count,
    // further down, gives an empty line.
    line->SetPosition(5, {0, 0, 0});
    EXPECT_TRUE(log.Contains("no position 5 to set"));
    line->SetPositionCount(-2);
    EXPECT_EQ(line->GetPositionCount(), 0);

    SceneObject* mover = SceneObject::Create("mover");
    auto* trail = mover->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 1;
    for (int i = 0; i < 30; ++i) {
        // At 0.25 m a frame, four frames cover the metre between points. The whole run is 7.25 m,
        // which has room for at most eight points a metre apart.
        mover->GetTransform()->SetPosition({0, 0, 0.25f * i});
        Frames(1);
    }
    // A point a metre apart, and none older than half a second (30 frames = 0.5 s).
    ASSERT_GE(trail->PositionCount(), 2);
    EXPECT_LE(trail->PositionCount(), 8);
    EXPECT_GE(trail->GetPosition(1).z - trail->GetPosition(0).z, 1.0f);
    trail->emitting = false;
    // With no new points, the old ones run out their 0.5 s and the trail empties by itself.
    Seconds(0.6f);
    EXPECT_EQ(trail->PositionCount(), 0);

    auto* text = SceneObject::Create("rank")->AddComponent<TextMesh>();
    text->ReadFields(FieldReader(nlohmann::json{{"text", "3"}, {"anchor", "MiddleCenter"}}));
    EXPECT_EQ(text->GetText(), "3");
    EXPECT_EQ(text->anchor, TextPivot::MiddleCenter);
}

}  // namespace
