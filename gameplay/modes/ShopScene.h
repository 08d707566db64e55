#pragma once

#include "foundation/scenes/LogicSceneBase.h"

// Stands in for the shop page so that entering it hides the race; it does nothing itself.
class ShopScene final : public LogicSceneBase {
public:
    void Init() override { ExitDestory = false; }
};
