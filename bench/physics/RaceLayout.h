#pragma once

// The busy race of the physics benchmarks, shared by our world and the bare simulation so both
// build and drive exactly the same scene: 12 cars on four wheels, 100 props, 50 projectiles.
namespace race_layout {

struct Vec {
    float x, y, z;
};

constexpr float kStep = 0.02f;
constexpr int kCars = 12;
constexpr int kProps = 100;
constexpr int kShots = 50;
constexpr int kSettleSteps = 50;

constexpr Vec kRoadCenter{0, -0.5f, 500};
constexpr Vec kRoadSize{12, 1, 2000};
constexpr float kRailX = 6.5f;
constexpr Vec kRailCenter{0, 1, 500};  // x is +-kRailX
constexpr Vec kRailSize{1, 2, 2000};

constexpr float kCarMass = 1000;
constexpr Vec kShellSize{1.8f, 0.5f, 4};
constexpr Vec kShellCenter{0, 0.3f, 0};
constexpr Vec kWheelSpots[4] = {{-0.8f, 0, 1.4f}, {0.8f, 0, 1.4f}, {-0.8f, 0, -1.4f}, {0.8f, 0, -1.4f}};
constexpr float kWheelRadius = 0.35f;
constexpr float kTravel = 0.3f;
constexpr float kSpring = 35000, kDamper = 4500, kTargetPosition = 0.5f;
constexpr float kMotorTorque = 600;  // rear wheels, while slower than kCruise
constexpr float kCruise = 20;
constexpr float kLoopLength = 200;  // a car past this z goes back by as much

constexpr float kPropSize = 0.8f;
constexpr float kPropMass = 4;
constexpr float kShotRadius = 0.15f;
constexpr float kShotMass = 1;
constexpr float kShotSpeed = 60;

constexpr Vec CarStart(int i) {
    return {-3.0f + 2.0f * static_cast<float>(i % 4), 0.6f, 8.0f * static_cast<float>(i / 4)};
}
// Props stand in rows ahead of the start; one is put back each step.
constexpr Vec PropSpot(int i) {
    return {-4.5f + static_cast<float>(i % 10), 0.4f, 40.0f + 6.0f * static_cast<float>(i / 10)};
}
// Projectiles fly from the cars toward the props; one is launched again each step.
constexpr Vec ShotStart(int i) {
    return {-4.0f + 0.16f * static_cast<float>(i), 1.2f, 2.0f + static_cast<float>(i % 5)};
}

}  // namespace race_layout
