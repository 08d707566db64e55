/*
 * Turns the rank table into the two layouts the ladder window reads: groups for its list and
 * heights for its bar.
 */
#include "ui/screens/main/DuanWeiLadder.h"

#include "foundation/design_tables/ConfigsManager.h"

void DuanWeiLadder::Build(int lineGap) {
    const auto& rows = ConfigsManager::Instance().rankSet.getList();
    allCfgs.clear();
    smallItemPosYs.clear();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        // In a reverse walk, it - 1 is the row visited just before, the next higher one. The first
        // test keeps it - 1 from being read at rbegin.
        const bool newGroup = it == rows.rbegin() || (*it)->bigRank() != (*(it - 1))->bigRank();
        if (newGroup) allCfgs.emplace_back();
        allCfgs.back().push_back((*it)->id());
    }
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const int big = rows[static_cast<std::size_t>(i)]->bigRank();
        // Counts the tier pitches up to and including this row, one title band per big rank and
        // the gaps between groups. Position 3 in big rank 2 with a gap of 10 gives 4 * 168 + 2 *
        // 120 + 10 = 922.
        smallItemPosYs[i] = (i + 1) * kTierPitch + big * kBigRankBand + lineGap * (big - 1);
    }
    built = true;
}
