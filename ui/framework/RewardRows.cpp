/*
 * Resolves reward ids to configuration rows, follows a row to its item and fills a cell with a
 * drawn count.
 */
#include "ui/framework/RewardRows.h"

#include <string>

#include "engine/core/Log.h"
#include "foundation/design_tables/ConfigsManager.h"

UIManagerExtension::ConfiguredRewards RewardRows::Lookup(const std::vector<std::int32_t>& ids,
                                                         bool knownItemsOnly) {
    UIManagerExtension::ConfiguredRewards rows;
    for (const std::int32_t id : ids) {
        const RewardItemItem* row = ConfigsManager::Instance().RewardItemSet.GetItem(id);
        if (!row) {
            engine::Log::Error("奖励配置不存在: " + std::to_string(id));
            continue;
        }
        if (knownItemsOnly && !ItemOf(row)) continue;
        // The list holds pointers to the table's rows, not copies. An id given twice is listed
        // twice.
        rows.push_back(row);
    }
    return rows;
}

// Accepts null, so the result of a failed row lookup can be passed straight in.
const itemItem* RewardRows::ItemOf(const RewardItemItem* reward) {
    return reward ? ConfigsManager::Instance().itemSet.GetItem(reward->itemId()) : nullptr;
}

std::int32_t RewardRows::DrawDisplayCount(const RewardItemItem& reward) {
    // The draw gets a list of one row, so its first entry belongs to this reward.
    const UIManagerExtension::RewardList drawn = UIManagerExtension::DrawRewards({&reward});
    return drawn.empty() ? 0 : drawn.front().count;
}

void RewardRows::FillItemCell(engine::ui::Panel* cell, const RewardItemItem& reward, const itemItem& item) {
    UIManagerExtension::SetItemInfo(cell, item, DrawDisplayCount(reward));
}
