#pragma once

#include <cstdint>
#include <optional>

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

private:
    // Where the bar was last put, and the bar's change stamp right after.
    bool placed = false;
    std::optional<engine::Vector3> placedAt;
    std::uint64_t placedVersion = 0;
};
