#pragma once

#include "gameplay/attachments/CarProps.h"

namespace engine {
class TextMesh;
}

// The race-rank number over a computer car, placed where the curved road draws the car.
class CarRankBar : public CarProps {
public:
    engine::Handle<engine::TextMesh> textObj;

    void OnRank() override;

    // "textObj" (reference).
    void ReadFields(const engine::FieldReader& fields) override;

protected:
    void Update() override;
};
