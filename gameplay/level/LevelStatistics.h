#pragma once

#include <array>

#include "engine/math/Math.h"

// The record of one level's run: what the result, fail and race screens show and pay from, what the
// level-end report sends and what a revive restores. The level runtime owns it; others write in place.
struct LevelStatistics {
    int killAICount = 0;
    float passUseTime = 0;  // seconds of play
    float hostEnergyBeforeDead = 0;
    engine::Vector3 lastHostPos{0, 0, 0};  // a revive searches for clear road from its z
    bool lastHostIsRobot = false;
    int totalCarCount = 0;  // cars at the first rank update; later joiners are not counted
    float hostMileage = 0;  // 0..1 of the track length
    int curLevelGetDiamond = 0;
    int rebirthCount = 0;
    int hostDeadReason = 0;  // the code given to the host's death; 2 is a deadly prop
    int hostRank = 1;
    int hostId = 0;
    int hostLevel = 0;
    // By position in the car row's weapon ids; a car row lists at most 10.
    std::array<int, 10> hostWeaponLevels{};
    int carPower = 0;
    int transformRobotCount = 0;
};
