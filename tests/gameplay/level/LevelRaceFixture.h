#pragma once

#include <string>

#include "engine/scene/Templates.h"
#include "gameplay/camera/CameraComponents.h"
#include "gameplay/camera/FollowCamera.h"
#include "gameplay/cars/CarBase.h"
#include "gameplay/cars/CarComponents.h"
#include "gameplay/level/LevelRuntime.h"
#include "tests/gameplay/level/LevelFixture.h"

namespace testing_support {

// A default level loaded through the runtime with its real host and computer cars, raced headless
// through the engine's fixed step.
class LevelRaceFixture : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        RegisterCarComponents();
        RegisterCameraComponents();
        camera = ResHelper::Instantiate("Entities/Other/FollowCamera")->GetComponent<FollowCamera>();
    }

    LevelRuntime* Load(int id) {
        engine::SceneObject* copy = engine::Templates::Copy("LevelRoot");
        copy->SetName("level_" + std::to_string(id));
        LevelRuntime* level = copy->GetComponent<LevelRuntime>();
        EXPECT_TRUE(level->Load(ConfigsManager::Instance().LevelSet.GetItem(id), GameLevelType::Normal));
        return level;
    }
    void Start(LevelRuntime* level) {
        level->Play();
        camera->StartRun();
    }
    // Every car of the level, for tests that hold them still or move them by hand.
    static std::vector<CarBase*> Cars(LevelRuntime* level) {
        std::vector<CarBase*> out;
        for (const auto& entry : level->cars)
            if (auto* car = dynamic_cast<CarBase*>(entry.Get())) out.push_back(car);
        return out;
    }

    FollowCamera* camera = nullptr;
};

}  // namespace testing_support
