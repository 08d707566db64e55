/*
 * Prepares an engine with the game's components, assets and design tables, and builds roads, boost
 * strips, cars and a camera for the car tests. A car is made in a fixed sequence: copy the
 * template named by its table row, add the component, set the row, configure, initialise, then
 * register with the runtime. A missing row or template or a failed Init gives null, so callers
 * check one pointer. The shared runtime is the parent of the car copies and holds the host that
 * the camera follows.
 */
#include "tests/gameplay/cars/CarFixture.h"

#include "engine/anim/AnimComponents.h"
#include "engine/assets/AssetTable.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/events/EventDispatcher.h"
#include "gameplay/actors/ActorComponents.h"
#include "gameplay/attachments/AttachmentComponents.h"
#include "gameplay/camera/CameraComponents.h"
#include "gameplay/camera/FollowCamera.h"
#include "gameplay/cars/CarComponents.h"
#include "gameplay/level/GameUtils.h"
#include "gameplay/level/LevelComponents.h"
#include "gameplay/props/MapPropsMarkers.h"
#include "gameplay/props/PropsComponents.h"
#include "gameplay/weapons/WeaponsComponents.h"

namespace cars_test {

// Component types are registered before the assets and tables load, and the level object comes
// last. A failed table load returns early through ASSERT_TRUE and leaves runtime null.
void CarFixture::SetUp() {
    EngineFixture::SetUp();
    engine::RegisterPhysicsComponents();
    engine::RegisterAnimComponents();
    engine::RegisterRenderComponents();
    RegisterActorComponents();
    RegisterCarComponents();
    RegisterCameraComponents();
    RegisterPropsComponents();
    RegisterLevelComponents();
    RegisterAttachmentComponents();
    RegisterWeaponsComponents();
    GameUtils::RegisterLayers();
    ResHelper::SetAllAssets(engine::AssetTable::Load("AllAssets.json"));
    // Every test loads the tables afresh: the process-wide reset between tests drops them.
    ASSERT_TRUE(ConfigsManager::Instance().loadAllFromFile(testing_support::AssetDir() / "design.bytes"));
    engine::SceneObject* level = engine::SceneObject::Create("level_test");
    runtime = level->AddComponent<LevelRuntime>();
    runtime->totalLength = 2500;
}

// Ids are appended as events arrive, so a test must call this before the action it watches.
void CarFixture::Record(std::initializer_list<int> ids) {
    for (int id : ids)
        EventDispatcher::Singleton().AddListener(id, this,
                                                 [this](int evt, const std::any&) { events.push_back(evt); });
}

engine::SceneObject* CarFixture::Road(float length) {
    engine::SceneObject* road = engine::SceneObject::Create("Road");
    road->SetLayer(GameUtils::LayerRoad);
    auto* box = road->AddComponent<engine::BoxCollider>();
    box->SetSize({12, 1, length});
    // Half a metre down puts the top of the 1 m thick box at y = 0. With length 3000 the centre is
    // at z = 1450, so the road runs from -50 to 2950.
    box->SetCenter({0, -0.5f, length * 0.5f - 50});
    return road;
}

engine::SceneObject* CarFixture::Strip(const engine::Vector3& centre, const engine::Vector3& size) {
    engine::SceneObject* strip = engine::SceneObject::Create("Strip");
    strip->SetLayer(GameUtils::LayerAcceleration);
    strip->GetTransform()->SetPosition(centre);
    strip->AddComponent<engine::BoxCollider>()->SetSize(size);
    strip->AddComponent<MapPropsAccelerator>();
    return strip;
}

engine::SceneObject* CarFixture::Copy(const CarItem* row) {
    if (!row) return nullptr;
    return ResHelper::Instantiate(row->templatePath(), runtime->GetTransform());
}

// Both build paths run this before Init, so the position and levels are already set when the car
// initialises.
void CarFixture::Configure(CarBase* car, const engine::Vector3& at, int level, int remould) {
    car->GetTransform()->SetPosition(at);
    car->SetAttribute(level);
    if (remould > 0) car->SetGaiLiangAttribute(remould);
}

bool CarFixture::Finish(CarBase* car) {
    if (!car->Init()) return false;
    runtime->AddCar(car);
    return true;
}

// Storing the host in the runtime is what gives Camera its target, so the host must be built
// first.
CarPlayer* CarFixture::Host(int carId, const engine::Vector3& at, int level) {
    CarPlayer* host = Build<CarPlayer>(carId, level, 1, at, true);
    if (host) runtime->host = host;
    return host;
}

// Follows the same steps as Build, but the AI row picks the car row and both levels, and it is set
// on the car before Init.
CarAI* CarFixture::Computer(int aiId, const engine::Vector3& at) {
    const CarAIItem* ai = ConfigsManager::Instance().CarAISet.GetItem(aiId);
    if (!ai) return nullptr;
    const CarItem* row = ConfigsManager::Instance().CarSet.GetItem(ai->carId());
    engine::SceneObject* copy = Copy(row);
    if (!copy) return nullptr;
    CarAI* car = copy->AddComponent<CarAI>();
    car->cfg(row);
    car->aiCfg = ai;
    Configure(car, at, ai->level(), ai->remouldLevel());
    return Finish(car) ? car : nullptr;
}

FollowCamera* CarFixture::Camera() {
    engine::SceneObject* rig = ResHelper::Instantiate("Entities/Other/FollowCamera");
    auto* camera = rig ? rig->GetComponent<FollowCamera>() : nullptr;
    if (camera && runtime->host) camera->SetTarget(runtime->host.Get());
    return camera;
}

}  // namespace cars_test
