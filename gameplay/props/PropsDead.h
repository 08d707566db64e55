#pragma once

#include "gameplay/props/MapProps.h"

// A deadly prop: a combatant that hits it (or, with UseTrigger, enters it) dies.
class PropsDead : public MapProps {
public:
    bool UseTrigger = false;

    MapPropsType type() const override { return MapPropsType::Dead; }
    void OnContactBegin(const engine::Collision& collision) override;
    void OnZoneEnter(engine::Collider* other) override;
    void ReadFields(const engine::FieldReader& fields) override;

protected:
    void Wake() override;
};
