#pragma once

#include <string>

#include "gameplay/attachments/CarProps.h"

// Scatters diamonds from a dying car toward the player's car and credits them at once.
class CarPropsDiamond : public CarProps {
public:
    int count = 10;  // credited; at most 25 fly
    std::string eftDiamondPath = "Entities/Other/Diamonds";

    void OnDead() override;

    // "count", "eftDiamondPath".
    void ReadFields(const engine::FieldReader& fields) override;
};
