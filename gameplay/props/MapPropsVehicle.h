#pragma once

#include "gameplay/props/MapProps.h"

// A parked vehicle that bursts into debris when a combatant runs into it after it was entered.
class MapPropsVehicle : public MapProps {
public:
    MapPropsType type() const override { return MapPropsType::Vehicle; }
    void OnContactBegin(const engine::Collision& collision) override;

protected:
    void Wake() override;
};
