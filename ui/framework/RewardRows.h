#pragma once

#include <cstdint>
#include <vector>

#include "ui/framework/UIManagerExtension.h"

namespace engine::ui {
class Panel;
}  // namespace engine::ui
class RewardItemItem;
class itemItem;

// Lookups on configured rewards (RewardItemSet rows) for the screens that list them: the rows of a
// list of ids, the item each pays, the count a cell shows and the cell itself.
class RewardRows {
public:
    RewardRows() = delete;

    // The RewardItemSet rows of the ids, in order; ids without a row are skipped (logged). With
    // `knownItemsOnly` rows whose item has no itemSet row are skipped too.
    static UIManagerExtension::ConfiguredRewards Lookup(const std::vector<std::int32_t>& ids,
                                                        bool knownItemsOnly);
    // The item of a configured reward, none when the reward or its item has no row.
    static const itemItem* ItemOf(const RewardItemItem* reward);
    // A count drawn for display in the reward's range, as a claim would draw it; 0 when it has none.
    static std::int32_t DrawDisplayCount(const RewardItemItem& reward);
    // Fills an item cell ("iconLoader", "bgLoader", "title") with a drawn count.
    static void FillItemCell(engine::ui::Panel* cell, const RewardItemItem& reward, const itemItem& item);
};
