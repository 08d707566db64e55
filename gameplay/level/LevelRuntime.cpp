/*
 * Builds a level from its table row and layout text, then runs it frame by frame until the finish.
 * Load copies track blocks and props, creates the host and computer cars, and sets camera and
 * render values; Play starts the cars. LateFrame follows the host's z: it retires and enters
 * props, moves old blocks ahead, checks for the finish and refreshes ranks. The statistics
 * recorded on the way outlive the host car, and Rebirth uses them to place and restore a new one.
 * GameEnd marks the end and brings the cars to a stop.
 */
#include "gameplay/level/LevelRuntime.h"

#include <cmath>
#include <optional>

#include "channel/ads/AdSdkManager.h"
#include "engine/assets/Asset.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/Templates.h"
#include "engine/tween/Tweens.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/design_tables/LevelSet.h"
#include "foundation/design_tables/TableExtension.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/EventID.h"
#include "foundation/save/Archive.h"
#include "foundation/timing/TweenTimers.h"
#include "foundation/util/Utils.h"
#include "gameplay/actors/Actor.h"
#include "gameplay/camera/FollowCamera.h"
#include "gameplay/cars/CarAI.h"
#include "gameplay/cars/CarDaFuWeng.h"
#include "gameplay/cars/CarPlayer.h"
#include "gameplay/level/RebirthProbe.h"
#include "gameplay/props/MapProps.h"
#include "ui/framework/UIManager.h"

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

// Reads isHost and the concrete type, so the flag must be set before the call, as CreateHost does.
void LevelRuntime::AddCar(Actor* car) {
    if (!car) return;
    cars.emplace_back(car);
    // The board's robot is the player's too, but the race behind the board keeps its own host.
    if (dynamic_cast<CarDaFuWeng*>(car)) return;
    if (auto* player = dynamic_cast<CarPlayer*>(car)) host = player;
    if (car->isHost) hostActor = car;
}

void LevelRuntime::RemoveCar(Actor* car) {
    for (auto it = cars.begin(); it != cars.end(); ++it) {
        if (it->Get() != car) continue;
        cars.erase(it);
        if (hostActor == car) {
            hostActor.Reset();
            host.Reset();
        } else if (!car->isHost) {  // the board's robot is the player's too: its loss is no kill
            statistics->killAICount += 1;
        }
        return;
    }
}

// angleRange is the full cone around world forward: 60 accepts cars less than 30 degrees off to
// either side. Of the living non-host cars within distance the nearest wins, and a later one
// replaces an equally near one.
Actor* LevelRuntime::GetFrontNearAiCar(const engine::Vector3& pos, float distance, float angleRange) const {
    float best = 100000000.0f;
    Actor* answer = nullptr;
    for (const auto& entry : cars) {
        Actor* car = entry.Get();
        if (!car || car->isHost) continue;
        const engine::Vector3 v = car->GetTransform()->GetPosition() - pos;
        const float d = engine::Vec3::Magnitude(v);
        // A car at the very same point has no direction, so it counts as straight ahead.
        const float a = d < 1e-15f ? 0.0f : engine::Vec3::Angle(v, engine::Vec3::forward);
        if (d <= best && d <= distance && a < angleRange / 2 && !car->IsDead()) {
            answer = car;
            best = d;
        }
    }
    return answer;
}

// Bends a world point by the current curve values and leaves z as it is. With a curve of x 0.5 and
// z 0, a point 100 units beyond the camera has a = 1 and moves 32 * 0.5 = 16 units in x.
engine::Vector3 LevelRuntime::ConvertToCurvePos(const engine::Vector3& pos) const {
    const float cameraZ = mainCameraTransform ? mainCameraTransform->GetPosition().z : 0.0f;
    const float a = (pos.z - cameraZ) * 0.01f;
    // The twist is held at zero behind the camera, while the squared bend applies on both sides.
    const float theta = 2 * curCurveValue.z * std::max(a, 0.0f);
    return {32 * curCurveValue.x * a * a + pos.x * std::cos(theta) - pos.y * std::sin(theta),
            curCurveValue.y * a * a + pos.y * std::cos(theta) + pos.x * std::sin(theta), pos.z};
}

void LevelRuntime::UpdateRank() {
    // Taken once, when the first cars are present; later losses and arrivals do not change it.
    if (statistics->totalCarCount == 0) statistics->totalCarCount = static_cast<int>(cars.size());
    for (const auto& entry : cars) {
        Actor* c = entry.Get();
        if (!c) continue;
        const float z = c->GetTransform()->GetPosition().z;
        int rank = 1;
        for (const auto& other : cars) {
            Actor* o = other.Get();
            // Only cars with joinRank push others down, yet every listed car gets a rank. Ranked
            // cars at z 50, 40 and 40 get 1, 2 and 2.
            if (o && o != c && o->joinRank && o->GetTransform()->GetPosition().z > z) ++rank;
        }
        c->rank(rank);
    }
}

namespace {

// The asset of a level-row path, or none (logged) when the table lacks it.
const engine::Asset* LevelAsset(const std::string& path) {
    const auto& all = ResHelper::allAssets();
    const auto it = all.find(path);
    if (it == all.end()) {
        engine::Log::Error("level asset not in the asset table: " + path);
        return nullptr;
    }
    return &it->second;
}

}  // namespace

// Returns false at a broken layout or a missing block template, while a bad prop is skipped and
// the level goes on. The host is created before the computer cars, and the render values come last
// because they need the layout and mapLength.
bool LevelRuntime::Load(const LevelItem* cfg, GameLevelType type) {
    levelCfg = cfg;
    levelType = type;
    if (!cfg) {
        engine::Log::Error("LevelRuntime::Load without a level row");
        return false;
    }
    const engine::Asset* layoutAsset = LevelAsset(cfg->configPath());
    const auto layoutText = layoutAsset ? layoutAsset->As<engine::TextAsset>() : nullptr;
    auto config = std::make_unique<LevelSceneConfig>();
    if (!layoutText || !config->FromJson(Utils::DecryptString(layoutText->Text())) ||
        config->mapBlocks.empty()) {
        engine::Log::Error("level " + std::to_string(cfg->id()) + ": broken layout " + cfg->configPath());
        return false;
    }
    // Kept only after it has parsed and holds at least one block, which back() below relies on.
    sceneConfig = std::move(config);

    mapBlocks.clear();
    for (const auto& block : sceneConfig->mapBlocks) {
        engine::SceneObject* copy = engine::Templates::Copy(block.path, mapBlockRoot());
        if (!copy) {
            engine::Log::Error("level " + std::to_string(cfg->id()) + ": no block template " + block.path);
            return false;
        }
        copy->GetTransform()->SetLocalPosition({0, 0, block.z});
        mapBlocks.push_back({block.len, copy->GetTransform()});
    }
    // The fill mark starts at the far end of the last laid block: one at z 200 with length 100
    // gives 300. LayTrack goes on from there.
    mapLength = cycleMapFillLength =
        mapBlocks.back().transform->GetLocalPosition().z + mapBlocks.back().length;

    propsCount = static_cast<int>(sceneConfig->mapProps.size());
    // Without an end prop this stays at FLT_MAX, so progress stays near zero and the finish is not
    // reached. An end prop at z 900 makes it 901.
    totalLength = FLT_MAX;
    // One slot per layout entry, so a prop that cannot be made leaves an empty handle at its
    // index; EnterNextProp steps over it.
    mapPropss.assign(sceneConfig->mapProps.size(), {});
    for (std::size_t i = 0; i < sceneConfig->mapProps.size(); ++i) {
        const auto& info = sceneConfig->mapProps[i];
        engine::SceneObject* copy = engine::Templates::Copy(info.path, mapPropsRoot());
        if (!copy) continue;
        MapProps* prop = copy->GetComponent<MapProps>();
        if (!prop) {
            engine::Log::Error("prop template without a road prop: " + info.path);
            continue;
        }
        engine::Transform* t = copy->GetTransform();
        t->SetPosition(info.pos);
        t->SetEulerAngles(info.angle);
        t->SetLocalScale(info.scale);
        mapPropss[i] = prop;
        if (prop->type() == MapPropsType::End) totalLength = std::min(totalLength, t->GetPosition().z + 1);
        if (prop->type() == MapPropsType::AIStartPoint) {
            aiInitPos.push_back(t->GetPosition());
            copy->SetActive(false);
        }
    }

    CreateHost();
    if (cfg->type() != LevelType::BOSS) {
        const auto* row = ConfigsManager::Instance().AnythingSet.GetItem(13);
        const float interval = row ? row->floatValue() : 1.0f;
        TweenTimers::loopCall(
            GetSceneObject(), interval, [this] { return ExtraCarCheck(); }, false);
        const auto& ai = cfg->aiCars();
        for (std::size_t i = 0; i < ai.size(); ++i) {
            // Start points are used in order; cars beyond them go into a grid, with x a multiple
            // of 4 and z shifted by aiGenerateOffsetZ per car.
            const engine::Vector3 start =
                aiInitPos.size() > i
                    ? aiInitPos[i]
                    : engine::Vector3(4.0f * static_cast<float>(engine::Random::Between(-1, 2)), 0,
                                      aiGenerateGridHeight + aiGenerateOffsetZ * static_cast<float>(i));
            CreateAICar(ai[i], start, true);
        }
    }
    PointCamera();
    ApplyRenderParams();
    return true;
}

void LevelRuntime::Play() {
    isPlaying = true;
    for (const auto& car : cars)
        if (car) car->Play();
    if (AdSdkManager* ads = AdSdkManager::Instance()) ads->ReportLevelStart();
}

void LevelRuntime::Stop(bool keepVel) {
    (void)keepVel;
    isPlaying = false;
}

// Props and track are served only while playing, the curve is sampled on every call, and ranking
// stops at the end. The recorded host rank and energy therefore keep their values from the frame
// before the finish.
void LevelRuntime::LateFrame() {
    Actor* hostCar = HostActor();
    if (isPlaying && hostCar) {
        const float hz = hostCar->GetTransform()->GetLocalPosition().z;
        RemoveOnePropBehind(hz);
        EnterNextProp(hz);
        if (!isEnd && levelCfg && levelCfg->type() != LevelType::BOSS) {
            gameProgress = hz / totalLength;
            if (gameProgress >= 1) GameEnd(true, false);
        }
        LayTrack(hz);
        statistics->passUseTime += engine::Time::DeltaTime();
        statistics->lastHostPos = hostCar->GetTransform()->GetPosition();
        statistics->hostMileage = std::clamp(statistics->lastHostPos.z / totalLength, 0.0f, 1.0f);
        EventDispatcher::Singleton().DispatchEvent(EventID::HostMileageChange);
    }
    SampleCurve();
    if (isEnd) return;
    UpdateRank();
    // One step per 5 percent of the road: a mileage of 0.37 gives 37 / 5 = 7. A rise gives each
    // other car one even chance of 10 energy, however many steps it spans.
    const int steps = static_cast<int>(statistics->hostMileage * 100) / 5;
    if (curAiAutoEnergyCount < steps) {
        curAiAutoEnergyCount = steps;
        for (const auto& entry : cars) {
            Actor* car = entry.Get();
            if (!car || car == HostActor()) continue;
            if (engine::Random::Between(0, 100) >= 50) car->energy(car->energy() + 10);
        }
    }
    if (Actor* h = HostActor()) {
        statistics->hostRank = h->rank();
        statistics->hostEnergyBeforeDead = h->energy();
        statistics->lastHostIsRobot = h->isRobot;
    }
}

// Drops at most one entry per call, since the erase shifts the indexes. Empty handles and props
// without autoDestory leave the list without their objects being destroyed here; the rest wait
// until they are more than DestroyRange behind the host and are then destroyed.
void LevelRuntime::RemoveOnePropBehind(float hz) {
    const std::size_t count = activateds.size();
    for (std::size_t i = 0; i < count; ++i) {
        MapProps* prop = activateds[i].Get();
        const bool behind = prop && hz - prop->localZ() > DestroyRange;
        if (prop && prop->autoDestory && !behind) continue;
        activateds.erase(activateds.begin() + static_cast<std::ptrdiff_t>(i));
        if (prop && prop->autoDestory && behind) engine::Object::Destroy(prop->GetSceneObject());
        return;
    }
}

// Looks at one prop per call, in layout order, so a prop far ahead holds back those listed after
// it. This relies on the layout listing props by rising z.
void LevelRuntime::EnterNextProp(float hz) {
    if (mapPropsIndex >= propsCount) return;
    MapProps* prop = mapPropss[static_cast<std::size_t>(mapPropsIndex)].Get();
    if (!prop) {
        ++mapPropsIndex;
        return;
    }
    // Entering goes by where the prop stands; localZ (which some kinds push far ahead) only decides removal.
    if (prop->GetTransform()->GetLocalPosition().z - hz < ActivateRange) {
        prop->Enter();
        activateds.emplace_back(prop);
        ++mapPropsIndex;
    }
}

void LevelRuntime::LayTrack(float hz) {
    if (mapBlocks.empty()) return;
    // The next block in turn is moved to the far end whenever the laid track is too short. With
    // blocks of 100, a fill mark of 300 and a view distance of 250, a host at z 60 needs 310, so
    // one block moves to z 300 and the mark becomes 400.
    while (cycleMapFillLength < hz + cycleMapViewDistance) {
        MapBlock& block = mapBlocks[static_cast<std::size_t>(mapBlockIndex) % mapBlocks.size()];
        if (block.transform) block.transform->SetLocalPosition({0, 0, cycleMapFillLength});
        cycleMapFillLength += block.length;
        ++mapBlockIndex;
        if (block.length <= 0) break;  // a broken layout must not hang the frame
    }
}

// Red gives the x curve and green the z curve; subtracting 0.5 makes a channel value of 0.5 mean
// no curve. The y curve is not sampled: it keeps the level row's value, set in ApplyRenderParams.
void LevelRuntime::SampleCurve() {
    if (curvedTex) {
        const float cameraZ = mainCameraTransform ? mainCameraTransform->GetPosition().z : 0.0f;
        const engine::Color c = curvedTex->GetPixelBilinear(0.5f, cameraZ * sampleFactor);
        curCurveValue.x = c.r - 0.5f;
        curCurveValue.z = c.g - 0.5f;
        engine::Shader::SetSharedFloat(curvedXShaderId, curCurveValue.x);
        engine::Shader::SetSharedFloat(curvedZShaderId, curCurveValue.z);
    }
    engine::Shader::SetSharedFloat(curvedYShaderId, curCurveValue.y);
}

void LevelRuntime::GameEnd(bool changeCamera, bool immediatelyStop) {
    // Set before StopDrive, which reads isEnd to choose the finish as the stopping point.
    isEnd = true;
    gameProgress = 1;
    StopDrive(immediatelyStop);
    if (changeCamera) {
        EndView();
        if (engine::Transform* light = sceneLightTrans.Get())
            engine::Tweens::Rotate(light, engine::Quat::Euler({58.884f, 27.34f, 209.244f}), 0.5f);
    }
    EventDispatcher::Singleton().DispatchEvent(EventID::GameEnd);
    if (AdSdkManager* ads = AdSdkManager::Instance()) ads->ReportLevelEnd(true);
}

// The id is kept, so a rebirth builds the try-out car again. In Boss mode CreateHost does not look
// at it.
void LevelRuntime::CreateTryOutCar(int id) {
    tryOutCarId = id;
    CreateHost();
}

// The root is replaced, not emptied, so a transform fetched earlier is no longer valid;
// WheelSupport::DebrisRoot reads the field anew on each call.
void LevelRuntime::ClearDeadModel() {
    if (deadModelRoot) engine::Object::DestroyAtOnce(deadModelRoot->GetSceneObject());
    deadModelRoot = engine::SceneObject::Create("_deadModelRoot", GetTransform())->GetTransform();
}

// Builds a fresh host and places it from the last recorded position. CreateHost leaves the car at
// the origin, so the move must follow it; the probe gets the recorded z and a direction of 1 or -1
// from the level row.
void LevelRuntime::Rebirth() {
    engine::Log::Error("Rebirth 1");
    statistics->rebirthCount += 1;
    ClearDeadModel();
    CreateHost();
    const float dir = levelCfg && levelCfg->rebirthForward() ? 1.0f : -1.0f;
    const RebirthProbe::Spot spot = RebirthProbe::Find(statistics->lastHostPos.z, dir);
    Actor* h = HostActor();
    if (!h) return;
    // A spot at or behind z 0 becomes the start of the road, at a height of 0.1.
    h->GetTransform()->SetPosition(spot.z <= 0 ? engine::Vector3(0, 0.1f, 0)
                                               : engine::Vector3(0, spot.y, spot.z));
    RestoreRevivedHost();
    UIManager::Singleton().OpenWithMsg("BattleWindow", UILayer::HUD1, 1);
}

void LevelRuntime::OnActivated() {
    ApplyRenderParams();
    if (lightObj) lightObj->SetActive(true);
}

void LevelRuntime::OnDeactivated() {
    ClearRenderParams();
    if (lightObj) lightObj->SetActive(false);
}

void LevelRuntime::ApplyRenderParams() {
    if (!sceneConfig || !levelCfg) return;
    curvedXShaderId = engine::Shader::PropertyId("_Global_WorldCurved_X");
    curvedYShaderId = engine::Shader::PropertyId("_Global_WorldCurved_Y");
    curvedZShaderId = engine::Shader::PropertyId("_Global_WorldCurved_Z");
    if (!levelCfg->curveMapPath().empty()) {
        const engine::Asset* asset = LevelAsset(levelCfg->curveMapPath());
        curvedTex = asset ? asset->As<engine::Texture2D>() : nullptr;
        // The floor of 1 avoids a division by zero. A mapLength of 400 gives 0.0025, so a camera
        // at z 200 samples at 0.5.
        sampleFactor = 1 / std::max(mapLength, 1.0f);
    }
    mainCameraTransform = CameraTransform();
    engine::Shader::SetSharedFloat(curvedYShaderId, levelCfg->curveY());
    curCurveValue.y = levelCfg->curveY();
    const engine::Asset* sky = LevelAsset(levelCfg->skybox());
    engine::RenderSettings::SetSkybox(sky ? sky->As<engine::Material>() : nullptr);
    engine::RenderSettings::SetFogColor({static_cast<float>(levelCfg->fogR()) / 255,
                                         static_cast<float>(levelCfg->fogG()) / 255,
                                         static_cast<float>(levelCfg->fogB()) / 255, 1});
    const auto& all = ResHelper::allAssets();
    // Looked up directly instead of through LevelAsset, so a level without a shadow map logs no
    // error.
    const auto shadow = all.find(sceneConfig->shadowMapPath);
    const auto shadowTex = shadow == all.end() ? nullptr : shadow->second.As<engine::Texture2D>();
    if (shadowTex && sceneConfig->haveShadowMap) {
        engine::Shader::SetSharedTexture("_Global_ShadowMap", shadowTex);
        engine::Shader::SetSharedFloat("_Global_ShadowMap_Width", sceneConfig->shadowMapWidth);
        engine::Shader::SetSharedFloat("_Global_ShadowMap_Height", sceneConfig->shadowMapHeight);
        engine::Shader::SetSharedFloat("_Global_ShadowMap_Offset", sceneConfig->shadowMapOffset);
    } else {
        SetShadowGlobalsNone();
    }
}

void LevelRuntime::SetShadowGlobalsNone() {
    engine::Shader::SetSharedTexture("_Global_ShadowMap", nullptr);
    engine::Shader::SetSharedFloat("_Global_ShadowMap_Width", 1);
    engine::Shader::SetSharedFloat("_Global_ShadowMap_Height", 1);
    engine::Shader::SetSharedFloat("_Global_ShadowMap_Offset", 0);
}

void LevelRuntime::ClearRenderParams() {
    engine::Shader::SetSharedFloat("_Global_WorldCurved_X", 0);
    engine::Shader::SetSharedFloat("_Global_WorldCurved_Y", 0);
    engine::Shader::SetSharedFloat("_Global_WorldCurved_Z", 0);
    SetShadowGlobalsNone();
}

// An immediate stop cuts drive on every CarBase. Otherwise the host gets a delayed stop, at the
// finish once the level has ended or at its own z before that. Other cars get a delayed stop only
// after the end, with a random value between 20 and 30; before it their drive is cut.
void LevelRuntime::StopDrive(bool immediatelyStop) {
    isPlaying = false;
    for (const auto& entry : cars) {
        auto* car = dynamic_cast<CarBase*>(entry.Get());
        if (!car) continue;  // the boss
        if (immediatelyStop) {
            car->drive = false;
        } else if (car->isHost) {
            car->DelayStopDrive(41, isEnd ? totalLength : car->GetTransform()->GetPosition().z);
        } else if (isEnd) {
            car->DelayStopDrive(engine::Random::Between(20.0f, 30.0f), totalLength);
        } else {
            car->drive = false;
        }
    }
}

// Replaces the host with the one the mode calls for: Boss first, then a try-out car, then the
// selected one. The old car is destroyed at once, before the new one is built and listed.
void LevelRuntime::CreateHost() {
    if (Actor* old = HostActor()) engine::Object::DestroyAtOnce(old->GetSceneObject());
    const ConfigsManager& tables = ConfigsManager::Instance();
    CarPlayer* car = nullptr;
    if (levelType == GameLevelType::Boss) {
        const int id = Archive::GetBossHostCarId();
        car = CreateHost(tables.CarSet.GetItem(id), false);
        // A boss-mode car the player does not own takes its level from row 48, or 1 without that
        // row, in place of the one set during creation.
        if (car && !Archive::HaveCar(id)) {
            const auto* row = tables.AnythingSet.GetItem(48);
            car->SetAttribute(row ? row->intValue() : 1);
        }
    } else if (tryOutCarId != 0) {
        car = CreateHost(tables.CarSet.GetItem(tryOutCarId), true);
    } else {
        car = CreateHost(tables.CarSet.GetItem(Archive::GetCurSelectCarId()), false);
    }
    if (!car) return;
    car->GetTransform()->SetPosition({0, 0, 0});
    if (FollowCamera* camera = FollowCamera::Singleton()) camera->SetTarget(car);
    // Comes after the last SetAttribute, so the recorded level and power are the final ones.
    UpdateHostCarData();
}

namespace {

// A bar template under a car; a missing template only costs the bar.
void AddBar(const char* path, CarBase* car) {
    if (engine::SceneObject* bar = ResHelper::Instantiate(path))
        bar->GetTransform()->SetParent(car->GetTransform(), false);
}

}  // namespace

CarPlayer* LevelRuntime::CreateHost(const CarItem* cfg, bool fullLevel) {
    if (!cfg) {
        engine::Log::Error("no car row for the host");
        return nullptr;
    }
    engine::SceneObject* copy = ResHelper::Instantiate(cfg->templatePath(), GetTransform());
    if (!copy) return nullptr;
    auto* car = copy->AddComponent<CarPlayer>();
    car->cfg(cfg);
    car->isHost = true;
    AddCar(car);
    // A saved level of 0 is passed on as 1; -1 stands for the full level.
    car->SetAttribute(fullLevel ? -1 : Archive::GetCarLevel(cfg->id()) + 1);
    car->SetGaiLiangAttribute(Archive::GetCarGaiLiangLevel(cfg->id()) + 1);
    AddBar("Entities/Other/HpBar", car);
    car->Init();
    return car;
}

// With joinRank false the car races without changing anyone's rank and gets no rank bar.
CarAI* LevelRuntime::CreateAICar(int cfgId, const engine::Vector3& initPos, bool joinRank) {
    const ConfigsManager& tables = ConfigsManager::Instance();
    const CarAIItem* ai = tables.CarAISet.GetItem(cfgId);
    const CarItem* cfg = ai ? tables.CarSet.GetItem(ai->carId()) : nullptr;
    if (!cfg) {
        engine::Log::Error("no computer car row " + std::to_string(cfgId));
        return nullptr;
    }
    engine::SceneObject* copy = ResHelper::Instantiate(cfg->templatePath(), GetTransform());
    if (!copy) return nullptr;
    auto* car = copy->AddComponent<CarAI>();
    car->GetTransform()->SetPosition(initPos);
    car->cfg(cfg);
    car->aiCfg = ai;
    car->joinRank = joinRank;
    AddBar("Entities/Other/HpBar", car);
    if (joinRank) AddBar("Entities/Other/RankBar", car);
    const int passed = Archive::TotalPassLevelCount();
    const auto* row15 = tables.AnythingSet.GetItem(15);
    // Without row 15 the threshold equals the passed count, so the car keeps ai->level(). With 12
    // levels passed and a threshold of 10 it gets 12 - 10 + 1 = 3; with 10 or fewer passed it also
    // keeps ai->level().
    const int threshold = row15 ? row15->intValue() : passed;
    car->SetAttribute(passed > threshold ? std::max(0, passed - threshold + 1) : ai->level());
    car->SetGaiLiangAttribute(ai->remouldLevel());
    car->Init();
    AddCar(car);
    return car;
}

void LevelRuntime::UpdateHostCarData() {
    CarPlayer* car = host.Get();
    if (!car || !car->cfg()) return;
    statistics->hostId = car->cfg()->id();
    statistics->hostLevel = car->GetCarLevel();
    const auto& ids = car->cfg()->weaponIds();
    for (std::size_t i = 0; i < ids.size() && i < statistics->hostWeaponLevels.size(); ++i)
        statistics->hostWeaponLevels[i] = car->GetWeaponLevel(ids[i]);
    statistics->carPower = static_cast<int>(car->GetPowerValue());
}

// Returns false once no further extra car can come, and true while it is worth asking again. Cars
// come only between the mileage of row 12 and 0.8, and while the host is a robot or in first
// place.
bool LevelRuntime::ExtraCarCheck() {
    CarPlayer* h = host.Get();
    if (isEnd || !isPlaying || !h) return true;
    const ConfigsManager& tables = ConfigsManager::Instance();
    const float m = statistics->hostMileage;
    const auto* row12 = tables.AnythingSet.GetItem(12);
    if (m < (row12 ? row12->floatValue() : 0.0f) || m > 0.8f) return true;
    if (!levelCfg || otherAiCarCount >= levelCfg->otherAINum()) return false;
    if (!h->isRobot && h->rank() != 1) return true;
    const auto& ids = levelCfg->aiCars();
    if (ids.empty()) return false;
    const int id = ids[static_cast<std::size_t>(engine::Random::Between(0, static_cast<int>(ids.size())))];
    const auto* row14 = tables.AnythingSet.GetItem(14);
    const engine::Vector3 at(engine::Random::Between(-5.0f, 5.0f), 10,
                             h->GetTransform()->GetPosition().z - (row14 ? row14->floatValue() : 0.0f));
    CarAI* car = CreateAICar(id, at, false);
    if (!car) return true;
    car->waitDistanceOffset = static_cast<float>(engine::Random::Between(30, 100));
    car->Play();
    // The extra car starts behind the host but faster, so it can catch up: a host z speed of 40
    // gives it 52 to 64.
    const engine::Vector3 hostVel = h->rigbody ? h->rigbody->GetVelocity() : engine::Vec3::zero;
    if (car->rigbody)
        car->rigbody->SetVelocity({hostVel.x, 0, hostVel.z * engine::Random::Between(1.3f, 1.6f)});
    // Counted only after a successful creation, so a failed one can be tried again.
    ++otherAiCarCount;
    return true;
}

void LevelRuntime::PointCamera() {
    FollowCamera* camera = FollowCamera::Singleton();
    if (!camera || !levelCfg) return;
    camera->ResetForLevel();
    // A vector with every axis under 0.0001 counts as not set and reaches the camera as nullopt,
    // so {0, 0, 0} in the row cannot ask for a zero offset.
    const auto present = [](const engine::Vector3& v) {
        return std::abs(v.x) >= 0.0001f || std::abs(v.y) >= 0.0001f || std::abs(v.z) >= 0.0001f;
    };
    const engine::Vector3 offset = TableExtension::ToVector3(levelCfg->offsetPos());
    const engine::Vector3 angles = TableExtension::ToVector3(levelCfg->eulerAngles());
    camera->SetFollowPara(present(offset) ? std::optional(offset) : std::nullopt,
                          present(angles) ? std::optional(angles) : std::nullopt);
    camera->startFollow = false;
}

void LevelRuntime::EndView() {
    if (FollowCamera* camera = FollowCamera::Singleton()) camera->ChangeToEndView(totalLength);
}

engine::Transform* LevelRuntime::CameraTransform() const {
    FollowCamera* camera = FollowCamera::Singleton();
    return camera ? camera->cameraTransform.Get() : mainCameraTransform.Get();
}

// Energy goes back before the robot test, which reads it from the car. A robot whose restored
// energy is 2 or less comes back in car form.
void LevelRuntime::RestoreRevivedHost() {
    CarPlayer* h = host.Get();
    if (!h) return;
    h->playAccelerate = true;
    h->energy(statistics->hostEnergyBeforeDead);
    if (statistics->lastHostIsRobot && h->energy() > 2) h->TransformToRobotDirect();
}
