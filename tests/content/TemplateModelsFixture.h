#pragma once

#include "engine/anim/AnimComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "tests/support/EngineFixture.h"

namespace testing_support {

// A headless engine that copies the game's templates whole: bodies, colliders, animators and the
// model slots they draw.
class TemplateModelsFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::RegisterPhysicsComponents();
        engine::RegisterAnimComponents();
        engine::RegisterRenderComponents();
    }
};

}  // namespace testing_support
