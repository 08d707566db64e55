#pragma once

#include "engine/core/Transform.h"
#include "gameplay/attachments/CarProps.h"

// The hit-point bar that pops up over a combatant after each hit and hides 3 s after the last one.
class CarPropsHpBar : public CarProps {
public:
    engine::Handle<engine::Transform> bar;  // x scale shows the share of hit points left
    float targetScale = 1;
    bool alwaysShow = false;

    void UpdateBar(float v);
    void Hide();
    void OnGetHurt(float damage) override;

    // "bar" (reference), "alwaysShow".
    void ReadFields(const engine::FieldReader& fields) override;

protected:
    void Start() override;
    void Update() override;
};
