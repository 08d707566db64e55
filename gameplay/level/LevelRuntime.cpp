#include "gameplay/level/LevelRuntime.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/FieldReader.h"
#include "gameplay/actors/Actor.h"

engine::Transform* LevelRuntime::mapBlockRoot() {
    if (!_mapBlockNode)
        _mapBlockNode = engine::SceneObject::Create("blockRoot", GetTransform())->GetTransform();
    return _mapBlockNode.Get();
}

engine::Transform* LevelRuntime::mapPropsRoot() {
    if (!_mapPropsNode)
        _mapPropsNode = engine::SceneObject::Create("propsRoot", GetTransform())->GetTransform();
    return _mapPropsNode.Get();
}

void LevelRuntime::OnSingletonWake() {
    deadModelRoot = engine::SceneObject::Create("_deadModelRoot", GetTransform())->GetTransform();
    tryOutCarId = 0;
}

void LevelRuntime::ReadFields(const engine::FieldReader& fields) {
    fields.ReadRef("sceneLightTrans", sceneLightTrans);
    fields.ReadRef("lightObj", lightObj);
    ActivateRange = fields.ReadFloat("ActivateRange", ActivateRange);
    DestroyRange = fields.ReadFloat("DestroyRange", DestroyRange);
    aiGenerateGridHeight = fields.ReadFloat("aiGenerateGridHeight", aiGenerateGridHeight);
    aiGenerateOffsetZ = fields.ReadFloat("aiGenerateOffsetZ", aiGenerateOffsetZ);
    cycleMapViewDistance = fields.ReadFloat("cycleMapViewDistance", cycleMapViewDistance);
}

void LevelRuntime::AddCar(Actor* car) {
    if (!car) return;
    cars.emplace_back(car);
    if (car->isHost) hostActor = car;
}

void LevelRuntime::RemoveCar(Actor* car) {
    for (auto it = cars.begin(); it != cars.end(); ++it) {
        if (it->Get() != car) continue;
        cars.erase(it);
        if (hostActor == car) {
            hostActor.Reset();
            host.Reset();
        } else {
            statistics->killAICount += 1;
        }
        return;
    }
}

Actor* LevelRuntime::GetFrontNearAiCar(const engine::Vector3& pos, float distance, float angleRange) const {
    float best = 100000000.0f;
    Actor* answer = nullptr;
    for (const auto& entry : cars) {
        Actor* car = entry.Get();
        if (!car || car->isHost) continue;
        const engine::Vector3 v = car->GetTransform()->GetPosition() - pos;
        const float d = engine::Vec3::Magnitude(v);
        const float a = d < 1e-15f ? 0.0f : engine::Vec3::Angle(v, engine::Vec3::forward);
        if (d <= best && d <= distance && a < angleRange / 2 && !car->IsDead()) {
            answer = car;
            best = d;
        }
    }
    return answer;
}

engine::Vector3 LevelRuntime::ConvertToCurvePos(const engine::Vector3& pos) const {
    const float cameraZ = mainCameraTransform ? mainCameraTransform->GetPosition().z : 0.0f;
    const float a = (pos.z - cameraZ) * 0.01f;
    const float theta = 2 * curCurveValue.z * std::max(a, 0.0f);
    return {32 * curCurveValue.x * a * a + pos.x * std::cos(theta) - pos.y * std::sin(theta),
            curCurveValue.y * a * a + pos.y * std::cos(theta) + pos.x * std::sin(theta), pos.z};
}

void LevelRuntime::UpdateRank() {
    if (statistics->totalCarCount == 0) statistics->totalCarCount = static_cast<int>(cars.size());
    for (const auto& entry : cars) {
        Actor* c = entry.Get();
        if (!c) continue;
        const float z = c->GetTransform()->GetPosition().z;
        int rank = 1;
        for (const auto& other : cars) {
            Actor* o = other.Get();
            if (o && o != c && o->joinRank && o->GetTransform()->GetPosition().z > z) ++rank;
        }
        c->rank(rank);
    }
}

bool LevelRuntime::Load(const LevelItem* cfg, GameLevelType type) {
    levelCfg = cfg;
    levelType = type;
    return false;
}

void LevelRuntime::Play() {
    isPlaying = true;
    for (const auto& car : cars)
        if (car) car->Play();
}

void LevelRuntime::Stop(bool keepVel) {
    (void)keepVel;
    isPlaying = false;
}

void LevelRuntime::StopDrive(bool immediatelyStop) {
    (void)immediatelyStop;
    isPlaying = false;
}

void LevelRuntime::GameEnd(bool changeCamera, bool immediatelyStop) {
    (void)changeCamera;
    isEnd = true;
    gameProgress = 1;
    StopDrive(immediatelyStop);
}

void LevelRuntime::CreateHost() {}
CarPlayer* LevelRuntime::CreateHost(const CarItem* cfg, bool fullLevel) {
    (void)cfg;
    (void)fullLevel;
    return nullptr;
}
CarAI* LevelRuntime::CreateAICar(int cfgId, const engine::Vector3& initPos, bool joinRank) {
    (void)cfgId;
    (void)initPos;
    (void)joinRank;
    return nullptr;
}
void LevelRuntime::CreateTryOutCar(int id) {
    tryOutCarId = id;
    CreateHost();
}
void LevelRuntime::ClearDeadModel() {
    if (deadModelRoot) engine::Object::DestroyImmediate(deadModelRoot->GetSceneObject());
    deadModelRoot = engine::SceneObject::Create("_deadModelRoot", GetTransform())->GetTransform();
}
void LevelRuntime::UpdateHostCarData() {}
void LevelRuntime::Rebirth() {}
engine::Vector3 LevelRuntime::FindRebirthSpot(float z0, float dir) const {
    return {0, 20, z0 + 1870 * dir};
}
void LevelRuntime::OnEnable() {}
void LevelRuntime::OnDisable() {}
void LevelRuntime::LateFrame() {}
bool LevelRuntime::ExtraCarCheck() {
    return false;
}
void LevelRuntime::ApplyRenderParams() {}
void LevelRuntime::ClearRenderParams() {}
