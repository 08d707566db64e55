#pragma once

#include "gameplay/props/MapProps.h"

class Actor;

// An energy pick-up: any living car that touches it gains its energy.
class MapPropsEnergy : public MapProps {
public:
    int energyValue = 1;
    bool isDestroy = false;  // guards a second trigger in the same frame

    MapPropsType type() const override { return MapPropsType::Energy; }
    void OnZoneEnter(engine::Collider* other) override;
    void ReadFields(const engine::FieldReader& fields) override;

protected:
    void Wake() override;
};

// A diamond pick-up: only the host collects it, into the level's diamond count.
class MapPropsDiamond : public MapProps {
public:
    int value = 1;
    bool isDestroy = false;

    MapPropsType type() const override { return MapPropsType::Diamond; }
    void OnZoneEnter(engine::Collider* other) override;
    void ReadFields(const engine::FieldReader& fields) override;

protected:
    void Wake() override;
};

// The living actor on a contact's object or its parents, or none.
Actor* FindLivingActor(engine::Collider* other);
