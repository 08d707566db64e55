#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Math.h"
#include "ui/framework/BoundWindow.h"
#include "ui/framework/bindings/MainItemFlyWindowCollect.h"

// The fly-in overlay on the Notice layer: coin, diamond and dice icons burst from a point and fly
// to their counters under a "+count" label. It keeps no state between messages, so every message
// starts new icons while earlier ones keep flying; it never closes itself.
class ItemFlyWindow : public BoundWindow<MainItemFlyWindowCollect> {
public:
    // Message 2: (start position in root coordinates and spread, z ignored), the number of dice.
    using DicePayload = std::pair<std::vector<engine::Vector3>, std::int32_t>;

    ItemFlyWindow();

    void HandleMessage(std::int32_t msgId, const std::any& para) override;

private:
    // One burst of icons of one kind toward one counter.
    struct Flight {
        engine::Vector2 start;   // in the content pane's coordinates
        engine::Vector2 spread;  // half-extent of the burst around the start
        engine::Vector2 target;
        const char* page;  // of the icon's controller "icon"
        std::int32_t count;
        int icons;
        float burstMin, burstMax;  // seconds of the burst move
    };

    void FlyRewards(const std::any& para);
    void FlyDice(const std::any& para);
    // The start and spread of a payload's two points; false (logged) when it has fewer.
    bool ReadPoints(const std::vector<engine::Vector3>& points, engine::Vector2& start,
                    engine::Vector2& spread) const;
    void Launch(const Flight& flight);
    void ShowCount(engine::Vector2 at, std::int32_t count);
    void LaunchIcon(const Flight& flight);
};
