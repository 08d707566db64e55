#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine::physics_detail {

// Which of the 32 layers meet one another. Every pair meets until it is ignored, and a pair is
// always ignored both ways.
class LayerMatrix {
public:
    static constexpr int kLayers = 32;

    // True when that changed whether the two layers meet; a layer outside 0..31 is logged and
    // changes nothing.
    bool SetIgnored(int layer1, int layer2, bool ignore);
    // False for a layer outside 0..31.
    bool Ignored(int layer1, int layer2) const;
    // The layers that `layer` meets, one bit each; none for a layer outside 0..31.
    int ContactMask(int layer) const;
    // Asked for every candidate pair, so it stays inline; both layers are the colliders' own.
    bool Meet(int a, int b) const { return !((rows[static_cast<std::size_t>(a)] >> b) & 1u); }

private:
    std::array<std::uint32_t, kLayers> rows{};  // bit b of row a: layers a and b never touch
};

}  // namespace engine::physics_detail
