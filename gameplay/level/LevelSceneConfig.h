#pragma once

#include <string>
#include <vector>

#include "engine/math/Math.h"

// A level's layout: the track blocks and road props to place, and its baked shadow map.
struct LevelSceneConfig {
    // One track block.
    struct BlockInfo {
        std::string path;  // asset path of the block's template
        float z = 0;       // local z of the block's origin under the block root
        float len = 0;     // length along z; the next recycled block goes this far behind it
        bool operator==(const BlockInfo&) const = default;
    };

    // One road prop; its template carries one MapProps component.
    struct PropsInfo {
        std::string path;
        engine::Vector3 pos{0, 0, 0};    // world position
        engine::Vector3 scale{0, 0, 0};  // local scale
        engine::Vector3 angle{0, 0, 0};  // world euler angles in degrees
        bool operator==(const PropsInfo&) const = default;
    };

    std::vector<BlockInfo> mapBlocks;  // in placing order
    std::vector<PropsInfo> mapProps;   // the runtime enters them strictly in list order
    bool haveShadowMap = false;
    std::string shadowMapPath;  // asset path of the shadow-map texture
    float shadowMapWidth = 1;
    float shadowMapHeight = 1;
    float shadowMapOffset = 0;

    // Overwrites the fields whose keys the JSON object holds; unknown keys are ignored. Broken text or
    // a value of the wrong kind anywhere logs an error and leaves the whole record as it was (false).
    bool FromJson(const std::string& json);
    // Every field, in order; 3-vectors as {"x", "y", "z"} objects, floats in their shortest form.
    std::string ToJson() const;
    // FromJson over a layout asset's text: Base64 of the JSON, or the JSON itself.
    bool FromLayoutText(const std::string& text);

    bool operator==(const LevelSceneConfig&) const = default;
};
