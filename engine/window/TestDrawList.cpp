/*
 * Builds a fixed two-batch draw list of plain shapes whose sizes are fractions of the window, so
 * it keeps its proportions at any size.
 */
#include "engine/window/TestDrawList.h"

#include <cmath>

namespace engine {
namespace {

// Two triangles share the diagonal from a to c and wind the same way.
void Quad(ui::DrawBatch& batch, float x0, float y0, float x1, float y1, std::uint32_t rgba) {
    const ui::DrawVertex a{x0, y0, 0, 0, rgba}, b{x1, y0, 1, 0, rgba}, c{x1, y1, 1, 1, rgba},
        d{x0, y1, 0, 1, rgba};
    batch.triangles.insert(batch.triangles.end(), {a, b, c, a, c, d});
}

}  // namespace

ui::DrawList TestDrawList::Make(int windowWidth, int windowHeight) {
    const float w = static_cast<float>(windowWidth), h = static_cast<float>(windowHeight);
    ui::DrawList list;
    ui::DrawBatch band;
    Quad(band, 0, 0, w, h * 0.08f, 0x202838e0);
    Quad(band, w * 0.05f, h * 0.02f, w * 0.35f, h * 0.06f, 0xf0c040ff);
    list.batches.push_back(std::move(band));
    ui::DrawBatch fan;
    // Clipped to the window's lower edge band, so the scissor shows.
    fan.clip = {0, static_cast<int>(h * 0.9f), windowWidth, static_cast<int>(h * 0.1f)};
    // In a window 1000 high the circle spans 870 to 1030 while the clip runs from 900 to 1000, so
    // both its top and its bottom are cut off.
    const float cx = w * 0.5f, cy = h * 0.95f, r = h * 0.08f;
    // Each slice ends at the angle where the next begins, which closes the circle.
    for (int i = 0; i < 16; ++i) {
        const float a0 = 6.2831853f * static_cast<float>(i) / 16,
                    a1 = 6.2831853f * static_cast<float>(i + 1) / 16;
        fan.triangles.push_back({cx, cy, 0, 0, 0x40a0ffc0});
        fan.triangles.push_back({cx + r * std::cos(a0), cy + r * std::sin(a0), 0, 0, 0x40a0ffc0});
        fan.triangles.push_back({cx + r * std::cos(a1), cy + r * std::sin(a1), 0, 0, 0x40a0ffc0});
    }
    list.batches.push_back(std::move(fan));
    return list;
}

}  // namespace engine
