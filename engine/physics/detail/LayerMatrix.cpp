/*
 * Keeps a row of bits for each layer, marking the layers it ignores; both rows of a pair are
 * written together, so a lookup may start from either layer.
 */
#include "engine/physics/detail/LayerMatrix.h"

#include <string>

#include "engine/core/Log.h"

namespace engine::physics_detail {
namespace {

bool InRange(int layer) {
    return layer >= 0 && layer < LayerMatrix::kLayers;
}

bool ValidLayer(int layer) {
    if (InRange(layer)) return true;
    Log::Error("Physics: layer " + std::to_string(layer) + " is not between 0 and 31");
    return false;
}

}  // namespace

bool LayerMatrix::SetIgnored(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
    const bool was = Ignored(layer1, layer2);
    if (ignore) {
        rows[layer1] |= 1u << layer2;
        rows[layer2] |= 1u << layer1;
    } else {
        rows[layer1] &= ~(1u << layer2);
        rows[layer2] &= ~(1u << layer1);
    }
    // True only when the setting really changed; a refused layer gives false too.
    return was != ignore;
}

bool LayerMatrix::Ignored(int layer1, int layer2) const {
    // A layer out of range counts as not ignored, without a log entry.
    if (!InRange(layer1) || !InRange(layer2)) return false;
    return (rows[layer1] >> layer2) & 1u;
}

int LayerMatrix::ContactMask(int layer) const {
    if (!InRange(layer)) return 0;
    // A row with only bit 3 set is 0x8 and gives the mask 0xFFFFFFF7.
    return static_cast<int>(~rows[layer]);
}

}  // namespace engine::physics_detail
