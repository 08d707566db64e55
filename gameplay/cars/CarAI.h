#pragma once

#include <span>

#include "engine/physics/ICollisionListener.h"
#include "gameplay/cars/CarBase.h"

// A computer-driven opponent: keeps pace with the player's car by a rubber band on its speed limit
// and steers by box-cast radar (rams the player from the side, swerves round what lies ahead,
// drifts back from the road edge).
class CarAI : public CarBase, public engine::ICollisionListener {
public:
    static constexpr float noHit = 99999;  // what a radar that finds nothing answers

    const CarAIItem* aiCfg = nullptr;  // the driver profile; set before SetAttribute
    int castForwardMask = 0;
    int castXMask = 0;
    int castXBoundaryMask = 0;
    int castApproachMask = 0;
    bool isTurnLeft = false;
    bool isApproachLeft = false;
    float maxPursuitPos = 0;       // the player's road position past which the band gives way
    float waitDistanceOffset = 0;  // lead allowed over the player on top of the profile's

    void Play() override;
    bool Init() override;
    int GetWeaponLevel(int weaponId) override;
    void SetAttribute(int level) override;
    using CarBase::SetAttribute;
    void Update() override;
    void UpdateState() override;

    void ToApproaching();
    void ToTurning();
    void ToAligning();
    void ToRunning();

    // Radar measures; noHit when nothing valid is found.
    float leftApproachDistance() const;
    float rightApproachDistance() const;
    float forwardHitDistance() const;
    float leftTurnDistance() const;
    float rightTurnDistance() const;
    float leftCarBoundaryDistance() const;
    float rightCarBoundaryDistance() const;
    // The side measure of each mask in `masks` into `found`, at the price of one cast.
    void SideDistances(float side, std::span<const int> masks, std::span<float> found) const;

    void OnContactBegin(const engine::Collision& collision) override;

private:
    void UpdateNormal();
    void UpdateApproaching();
    void UpdateAligning();
    void UpdateTurning();
    void RubberBand();
    float ApproachDistance(float side) const;
    float SideDistance(float side, int mask) const;
};
