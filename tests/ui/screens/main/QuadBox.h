#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/ui/DrawList.h"
#include "engine/ui/UITypes.h"

// The window rectangle one quad of a draw list covers: the bounds of its six corners from `first`.
inline engine::ui::Rect QuadBox(const std::vector<engine::ui::DrawVertex>& v, std::size_t first) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (std::size_t i = first; i < first + 6 && i < v.size(); ++i) {
        x0 = std::min(x0, v[i].x), y0 = std::min(y0, v[i].y);
        x1 = std::max(x1, v[i].x), y1 = std::max(y1, v[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}
