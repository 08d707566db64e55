#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "foundation/events/SingletonBase.h"

// The rank ladder's layout, worked out at the ladder window's first opening and kept for the run:
// the rank rows grouped by big rank (highest group first, each group high to low) and each row's
// height above the ladder's foot. Rows are kept by id, so a reload of the tables cannot leave the
// layout pointing at rows that are gone.
class DuanWeiLadder : public SingletonBase<DuanWeiLadder> {
public:
    // The ladder's pitches, as the package lays the cells out: a tier cell and the gap below it, the
    // band of a big rank's title at the foot of its group, and a tier cell alone.
    static constexpr int kTierPitch = 168;
    static constexpr int kBigRankBand = 120;
    static constexpr int kTierCellHeight = 142;

    DuanWeiLadder() = default;

    bool IsBuilt() const { return built; }
    // Groups and heights from the rank table; `lineGap` is the line gap of the ladder list.
    void Build(int lineGap);

    // Row ids per group.
    std::vector<std::vector<std::int32_t>> allCfgs;
    // List position of a row -> its height above the ladder's foot.
    std::map<int, int> smallItemPosYs;

private:
    bool built = false;
};
