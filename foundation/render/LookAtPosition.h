#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

// Keeps its object's forward axis pointed at a world position.
class LookAtPosition final : public engine::Behaviour {
public:
    engine::Vector3 targetPos{0, 0, 0};

    void LookAt();
    void ReadFields(const engine::FieldReader& fields) override;

protected:
    void Update() override { LookAt(); }
};
