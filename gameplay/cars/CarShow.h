#pragma once

#include "gameplay/cars/CarBase.h"

// The display car of the garage and the trial preview: stands on its own physics and changes form
// on a fixed rhythm; never played.
class CarShow : public CarBase {
public:
    bool Init() override;
    void Update() override;
    void FixedStep() override {}
    void RandomTransform();

protected:
    void OnTornDown() override;
};
