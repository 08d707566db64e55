#pragma once

#include "engine/physics/ICollisionListener.h"
#include "gameplay/cars/CarBase.h"

class CarAI;

// The player's car: shoves computer cars aside on contact, damps the bounce of such contacts and
// counts its transformations.
class CarPlayer : public CarBase, public engine::ICollisionListener {
public:
    engine::Vector3 cacheCurRigVel{0, 0, 0};  // velocity after the last physics step

    void Play() override;
    void Stop(bool keepVel) override;
    void FixedStep() override;
    void TransformToRobot(bool adjustTrans) override;
    // A contact may not launch the player's car upward.
    void AdjustCarCollisionVelY(CarAI* carAI);

    void OnContactBegin(const engine::Collision& collision) override;
    void OnContactHold(const engine::Collision& collision) override;
};
