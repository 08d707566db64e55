#pragma once

#include <memory>

#include "foundation/events/SingletonBase.h"
#include "ui/screens/settings/RateBase.h"

// Runs the current rating strategy when the player says they like the game.
class RateManager : public SingletonBase<RateManager> {
public:
    // Makes a new editor strategy the current one; every rating does this first.
    void Init();
    void Rate();

    std::unique_ptr<RateBase> rateObj;
};
