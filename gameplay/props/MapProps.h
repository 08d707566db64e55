#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/physics/ICollisionListener.h"

// The kinds of road props; SlowZone and Walker have no prop class.
enum class MapPropsType {
    Accelerator = 0,
    End = 1,
    Vehicle = 2,
    Obstacle = 3,
    SlowZone = 4,
    Animated = 5,
    Walker = 6,
    Energy = 7,
    Dead = 8,
    AIStartPoint = 9,
    AirObstacle = 10,
    Diamond = 11,
};

// The member name of a kind ("Accelerator").
const char* MapPropsTypeName(MapPropsType type);

// Base of every road prop a layout places: the runtime enters it once as the host comes near and
// removes it again once it lies behind.
class MapProps : public engine::Behaviour, public engine::ICollisionListener {
public:
    bool isRunning() const { return _isRunning; }
    bool autoDestory = true;  // the runtime destroys it once behind; else only forgets it

    virtual MapPropsType type() const = 0;
    virtual float localZ() const;
    virtual void Enter();

    // "Entities/MapProps/" + the kind's member name + "/": the asset folder of that kind's templates.
    std::string resBasePath() const;

    void ReadFields(const engine::FieldReader& fields) override;

protected:
    bool _isRunning = false;
};
