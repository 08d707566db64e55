#pragma once

#include "gameplay/cars/CarBase.h"

// The car of the dice board: a small robot on a board cell under a bar showing its combat power.
class CarDaFuWeng : public CarBase {
public:
    engine::Handle<engine::Transform> zhanliBar;
    int zhanliValue = 0;  // the power shown; the board compares the two cars' values

    bool Init() override;
    void Death(int reason) override;
    void Update() override;
    void FixedStep() override {}
    void SetZhanLi(int value);

protected:
    void OnTornDown() override;
};
