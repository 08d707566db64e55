/*
 * Compile-time sound ids, such as the Collide that CarPlayer hands to ResHelper::PlaySound; the
 * deleted constructor rules out instances.
 */
#pragma once

// Sound rows the cars play.
class CarSounds {
public:
    CarSounds() = delete;

    static constexpr int Collide = 1001;
    static constexpr int CarDeath = 1002;
    static constexpr int RobotDeath = 1005;
    static constexpr int Boost = 1009;
    static constexpr int Land = 1012;
    static constexpr int Transform = 1015;
};
