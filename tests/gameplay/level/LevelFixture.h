/*
 * Sets up each test in layers: the engine base first, then the component registrations, then the
 * assets and design tables that tests reach through ResHelper and ConfigsManager. A derived
 * fixture calls this SetUp before adding its own registrations, as the race fixture does for cars
 * and cameras.
 */
#pragma once

#include <string>

#include "engine/anim/AnimComponents.h"
#include "engine/assets/AssetTable.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "gameplay/actors/ActorComponents.h"
#include "gameplay/attachments/AttachmentComponents.h"
#include "gameplay/level/LevelComponents.h"
#include "gameplay/props/PropsComponents.h"
#include "gameplay/weapons/WeaponsComponents.h"
#include "tests/support/EngineFixture.h"

namespace testing_support {

// The built asset table and design tables with the components of the level and of what rides on
// its road registered.
class LevelFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::RegisterPhysicsComponents();
        engine::RegisterRenderComponents();
        engine::RegisterAnimComponents();
        RegisterActorComponents();
        RegisterLevelComponents();
        RegisterPropsComponents();
        RegisterAttachmentComponents();
        RegisterWeaponsComponents();
        ResHelper::SetAllAssets(engine::AssetTable::Load("AllAssets.json"));
        // A failed load is fatal, so gtest skips the test body, but a derived SetUp that called
        // this one still runs on.
        ASSERT_TRUE(ConfigsManager::Instance().loadAllFromFile(AssetDir() / "design.bytes"));
    }
};

}  // namespace testing_support
