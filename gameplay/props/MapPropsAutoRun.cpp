/*
 * Moves a prop forward along world z in each update while the level is playing. Its own speed
 * ramps up to a set limit, and a catch-up term is added when the host is too far ahead.
 */
#include "gameplay/props/MapPropsAutoRun.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/FieldReader.h"
#include "gameplay/actors/Actor.h"
#include "gameplay/level/LevelRuntime.h"

void MapPropsAutoRun::ReadFields(const engine::FieldReader& fields) {
    MapProps::ReadFields(fields);
    // Set after the base has read its fields, so a layout cannot turn removal back on.
    autoDestory = false;
    speed = fields.ReadFloat("speed", speed);
    autoAccDistance = fields.ReadFloat("autoAccDistance", autoAccDistance);
    autoAccSpeedScale = fields.ReadFloat("autoAccSpeedScale", autoAccSpeedScale);
}

void MapPropsAutoRun::Update() {
    LevelRuntime* level = LevelRuntime::Singleton();
    if (!level || !level->isPlaying) return;
    Actor* host = level->HostActor();
    // The prop halts for good once hostMileage reaches 0.88, unless that value drops again.
    if (!host || level->statistics->hostMileage >= 0.88f) return;
    engine::Transform* self = GetTransform();
    const float d = host->GetTransform()->GetPosition().z - self->GetPosition().z;
    // The gap is positive when the host is ahead. With the defaults, a gap of 50 adds 50 * 0.4 =
    // 20 to the speed, and a gap of exactly 30 adds nothing. A prop with almost no speed is never
    // pulled along.
    const float catchUp = d > autoAccDistance && speed > 0.01f ? d * autoAccSpeedScale : 0.0f;
    const float dt = engine::Time::DeltaTime();
    // Gains 40 per second, so the default speed of 30 is reached after 0.75 s.
    realSpeed = std::min(realSpeed + dt * 40, speed);
    engine::Vector3 pos = self->GetPosition();
    pos.z += dt * (catchUp + realSpeed);
    self->SetPosition(pos);
}
