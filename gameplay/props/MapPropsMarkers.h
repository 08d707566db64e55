#pragma once

#include "engine/core/Object.h"
#include "engine/physics/RigidBody.h"
#include "gameplay/props/MapProps.h"

// A boost strip: it stays with the level once entered; cars find it on the "Acceleration" layer.
class MapPropsAccelerator : public MapProps {
public:
    MapPropsType type() const override { return MapPropsType::Accelerator; }
    void Enter() override;
};

// Loose obstacle parts that come free when entered; kept 150 m longer than other props.
class MapPropsObstacle : public MapProps {
public:
    MapPropsType type() const override { return MapPropsType::Obstacle; }
    float localZ() const override;
    void Enter() override;
};

// Start position of an initial computer car; the runtime records it and hides it.
class MapPropsAIStartPoint : public MapProps {
public:
    MapPropsType type() const override { return MapPropsType::AIStartPoint; }
};

// An obstacle above the road; nothing beyond the base.
class MapPropsAirObstacle : public MapProps {
public:
    MapPropsType type() const override { return MapPropsType::AirObstacle; }
};

// Sits on obstacle parts; keeps its object's rigid body.
class ObstacleCollisionHolder : public engine::Behaviour, public engine::ICollisionListener {
public:
    engine::Handle<engine::RigidBody> rigbody;

protected:
    void Wake() override;
};
