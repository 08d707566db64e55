#pragma once

// Driving state of a car. Dead is declared and never entered; Approaching, Aligning and Turning are
// the computer driver's.
enum class CarState : int {
    Normal = 0,
    OutOfControl = 1,
    Approaching = 2,
    Dead = 3,
    Aligning = 4,
    Turning = 5
};
