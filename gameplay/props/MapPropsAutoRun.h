#pragma once

#include "gameplay/props/MapProps.h"

// A prop that drives ahead along the track, catching up when the host leaves it far behind.
class MapPropsAutoRun : public MapProps {
public:
    float speed = 30;
    float autoAccDistance = 30;      // the catch-up starts beyond this gap to the host
    float autoAccSpeedScale = 0.4f;  // catch-up speed per metre of gap
    float realSpeed = 0;

    MapPropsAutoRun() { autoDestory = false; }
    MapPropsType type() const override { return MapPropsType::Animated; }
    float localZ() const override { return 999999; }
    void ReadFields(const engine::FieldReader& fields) override;

protected:
    void Update() override;
};
