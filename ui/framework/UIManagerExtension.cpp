/*
 * Turns game events into messages for named windows and works out what those windows show. The
 * reward overloads narrow down to one core form: configured rows first get a drawn count, a UI
 * object or world point becomes a start position in UI space, and then the list is granted and
 * displayed. Chest rewards take a parallel path that may merge the list before granting it. No
 * state is kept here; item and reward rows come from ConfigsManager, counts go to Archive, and
 * windows are reached through the UIManager passed in.
 */
#include "ui/framework/UIManagerExtension.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RootPanel.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/design_tables/TableExtension.h"
#include "foundation/save/Archive.h"
#include "ui/framework/UIManager.h"

namespace {

// Grant compares item ids with these two to decide whether a list may fly or must be listed in a
// window.
constexpr std::int32_t kDiamond = 1;
constexpr std::int32_t kCoin = 2;

// A null result means the item is not configured; callers use it as the existence test before
// drawing, granting or filling a cell.
const itemItem* ItemRow(std::int32_t itemId) {
    return ConfigsManager::Instance().itemSet.GetItem(itemId);
}

// The count of one configured reward: uniform in [low, high), or low when the range is empty.
std::int32_t DrawCount(const RewardItemItem& data) {
    // The list must not be empty, since a single value is read with front(); DrawRewards checks
    // this first. With {5, 10} the result is 5 to 9; with {5} or {5, 3} it is 5. Values after the
    // second are ignored.
    const std::vector<std::int32_t>& range = data.count();
    if (range.size() < 2) return range.front();
    return engine::Random::Between(range[0], std::max(range[0], range[1]));
}

}  // namespace

void UIManagerExtension::ShowTip(UIManager& uimgr, std::int32_t textId) {
    ShowTip(uimgr, TableExtension::GetLanguageText(uimgr.curLanguage, textId));
}

void UIManagerExtension::ShowTip(UIManager& uimgr, const std::string& text) {
    // The std::any holds a std::string here, so the window has to cast to exactly that type.
    uimgr.OpenWithMsg("TipsWindow", UILayer::Notice, 1, text);
}

void UIManagerExtension::OpenUrl(UIManager& uimgr, const std::string& url) {
    uimgr.OpenWithMsg("OpenUrlWindow", UILayer::HUD1, 1, url);
}

// The result may be shorter than the input, so indexes of the two lists need not match. Counts are
// drawn once here, and the same list is then granted and shown, which keeps the displayed numbers
// equal to the saved ones.
UIManagerExtension::RewardList UIManagerExtension::DrawRewards(const ConfiguredRewards& datas) {
    RewardList rewards;
    for (const RewardItemItem* data : datas) {
        // Null rows and rows of unconfigured items are skipped silently, while a row without
        // counts is logged.
        if (!data || !ItemRow(data->itemId())) continue;
        if (data->count().empty()) {
            engine::Log::Error("奖励配置没有数量: " + std::to_string(data->id()));
            continue;
        }
        rewards.push_back({data->itemId(), DrawCount(*data)});
    }
    return rewards;
}

std::pair<engine::Vector2, engine::Vector2> UIManagerExtension::FlyStartOf(
    const engine::ui::Widget* startUIObj) {
    if (!startUIObj) return {defaultFlyStart, defaultFlySize};
    // The centre is taken in the object's own coordinates and then converted. A 200 by 100 button
    // passes (100, 50) and yields a flight size of 120 by 60; other widgets keep the default size.
    const engine::Vector2 centre =
        startUIObj->LocalToUi({startUIObj->GetWidth() * 0.5f, startUIObj->GetHeight() * 0.5f});
    if (startUIObj->GetWidgetKind() == engine::ui::WidgetKind::Button)
        return {centre, {startUIObj->GetWidth() * 0.6f, startUIObj->GetHeight() * 0.6f}};
    return {centre, defaultFlySize};
}

void UIManagerExtension::ShowRewards(UIManager& uimgr, const ConfiguredRewards& datas,
                                     const engine::ui::Widget* startUIObj, const std::string& reason) {
    ShowRewards(uimgr, DrawRewards(datas), startUIObj, reason, false);
}

void UIManagerExtension::ShowRewards(UIManager& uimgr, const RewardItemItem& data,
                                     const engine::ui::Widget* startUIObj, const std::string& reason) {
    // Wrapping the row in a list sends it through DrawRewards, so an unusable row gives an empty
    // list.
    ShowRewards(uimgr, ConfiguredRewards{&data}, startUIObj, reason);
}

void UIManagerExtension::ShowRewards(UIManager& uimgr, const RewardItem& data,
                                     const engine::ui::Widget* startUIObj, const std::string& reason) {
    ShowRewards(uimgr, RewardList{data}, startUIObj, reason, false);
}

void UIManagerExtension::ShowRewards(UIManager& uimgr, std::int32_t itemId, std::int32_t count,
                                     const engine::ui::Widget* startUIObj, const std::string& reason) {
    // The count is used as given, with no draw.
    ShowRewards(uimgr, RewardItem{itemId, count}, startUIObj, reason);
}

void UIManagerExtension::ShowRewards(UIManager& uimgr, const RewardList& datas,
                                     const engine::ui::Widget* startUIObj, const std::string& reason,
                                     bool forceNoFly) {
    const auto [start, size] = FlyStartOf(startUIObj);
    ShowRewards(uimgr, datas, start, size, reason, forceNoFly);
}

void UIManagerExtension::ShowRewards(UIManager& uimgr, const RewardList& datas, engine::Vector3 worldPos,
                                     const std::string& reason, bool forceNoFly) {
    engine::Vector2 start = defaultFlyStart;
    if (const engine::Camera* camera = engine::Camera::Main()) {
        const engine::Vector3 screen = camera->WorldToPixel(worldPos);
        // Flips y, because the camera measures from the bottom edge and the UI from the top: at
        // height 1920, a projected y of 500 becomes 1420.
        const engine::Vector2 pixel{screen.x, static_cast<float>(engine::Screen::Height()) - screen.y};
        const engine::ui::RootPanel* root = engine::ui::RootPanel::Get();
        // Converts screen pixels to root units; without a root panel the raw pixel is used.
        start = root ? root->GlobalToLocal(pixel) : pixel;
    } else {
        engine::Log::Warning("no main camera for a reward flight; it starts at the screen centre");
    }
    ShowRewards(uimgr, datas, start, defaultFlySize, reason, forceNoFly);
}

// Unconfigured items are neither added nor counted against flying, so an empty list also answers
// true. Each call adds to the save again, so a list must pass through here only once.
bool UIManagerExtension::Grant(const RewardList& datas) {
    bool coinsAndDiamondsOnly = true;
    for (const RewardItem& reward : datas) {
        if (!ItemRow(reward.itemId)) continue;
        Archive::AddItemCount(reward.itemId, reward.count);
        if (reward.itemId != kDiamond && reward.itemId != kCoin) coinsAndDiamondsOnly = false;
    }
    return coinsAndDiamondsOnly;
}

void UIManagerExtension::ShowRewards(UIManager& uimgr, const RewardList& datas, engine::Vector2 startUIPos,
                                     engine::Vector2 size, const std::string& reason, bool forceNoFly) {
    (void)reason;
    // Grant has to stay left of the &&: with forceNoFly tested first, short-circuiting would skip
    // the grant and the rewards would be shown but not saved.
    const bool fly = Grant(datas) && !forceNoFly;
    if (!fly) {
        uimgr.OpenWithMsg("RewardWindow", UILayer::HUD3, 3, datas);
        return;
    }
    // The first vector is positional: start position at index 0, size at index 1.
    FlyPayload payload{{engine::Vector3(startUIPos, 0), engine::Vector3(size, 0)}, datas};
    uimgr.OpenWithMsg("ItemFlyWindow", UILayer::Notice, 1, std::move(payload));
}

UIManagerExtension::RewardList UIManagerExtension::MergeForChest(const RewardList& datas) {
    // Up to nine entries are returned untouched, duplicates included. From ten on, entries of one
    // item are summed at its first position: counts 2 and 3 of the same item become one entry of
    // 5. The merged list can still exceed nine.
    if (datas.size() <= 9) return datas;
    RewardList merged;
    for (const RewardItem& reward : datas) {
        const auto same = std::find_if(merged.begin(), merged.end(),
                                       [&](const RewardItem& r) { return r.itemId == reward.itemId; });
        if (same == merged.end())
            merged.push_back(reward);
        else
            same->count += reward.count;
    }
    return merged;
}

void UIManagerExtension::ShowRewardsUseBaoXiang(UIManager& uimgr, const ConfiguredRewards& datas,
                                                const std::string& reason, std::function<void()> againCall) {
    ShowRewardsUseBaoXiang(uimgr, DrawRewards(datas), reason, std::move(againCall));
}

void UIManagerExtension::ShowRewardsUseBaoXiang(UIManager& uimgr, const RewardList& datas,
                                                const std::string& reason, std::function<void()> againCall) {
    (void)reason;
    RewardList merged = MergeForChest(datas);
    // Must run before the list is moved into the payload below. Its answer is ignored, as the
    // chest window opens for any kind of item.
    Grant(merged);
    uimgr.OpenWithMsg("OpenBaoXiangWindow", UILayer::HUD3, 1,
                      BaoXiangPayload{std::move(merged), std::move(againCall)});
}

void UIManagerExtension::ShowDaFuWengRewardsBaoXiang(UIManager& uimgr, const RewardList& datas,
                                                     const std::string& reason,
                                                     std::function<void()> againCall) {
    (void)reason;
    (void)againCall;
    RewardList merged = MergeForChest(datas);
    Grant(merged);
    // The payload is a bare RewardList, unlike the BaoXiangPayload pair of the other chest window,
    // so the two receivers need different casts.
    uimgr.OpenWithMsg("DaFuWengBaoXiangWindow", UILayer::HUD3, 1, std::move(merged));
}

std::string UIManagerExtension::GetItemUrl(UIManager& uimgr, const std::string& res) {
    return uimgr.GetItemUrl("Main", res);
}

void UIManagerExtension::RegisterPopup(UIManager& uimgr, const std::string& winName, std::int32_t priority,
                                       std::int32_t msgId, const std::any& para) {
    // The fields are filled by position, and priority comes last here although it precedes msgId
    // in the parameters.
    uimgr.SendMessage("MainWindow", 3, PopupWindowInfo{winName, msgId, para, priority});
}

void UIManagerExtension::SetItemInfo(engine::ui::Panel* item, const itemItem& itemCfg, std::int32_t count) {
    if (!item) return;
    auto* icon = item->GetChild<engine::ui::Loader>("iconLoader");
    auto* bg = item->GetChild<engine::ui::Loader>("bgLoader");
    engine::ui::Widget* title = item->GetChild("title");
    // A missing child is only logged; the children that do exist are still filled.
    if (!icon || !bg || !title) engine::Log::Error("物品格子缺少子对象: " + item->GetName());
    if (icon) icon->SetUrl(UIManager::GetItemUrl("Main", itemCfg.icon()));
    if (bg) bg->SetUrl(UIManager::GetItemUrl("Main", itemCfg.bgIcon()));
    if (title) title->SetText(std::to_string(count));
}

void UIManagerExtension::SetItemInfo(engine::ui::Panel* item, std::int32_t itemId, std::int32_t count) {
    const itemItem* row = ItemRow(itemId);
    // On an unknown id the cell keeps whatever it showed before, which matters when cells are
    // reused.
    if (!row) {
        engine::Log::Error("物品配置不存在: " + std::to_string(itemId));
        return;
    }
    SetItemInfo(item, *row, count);
}

void UIManagerExtension::SetItemInfoByRewardId(engine::ui::Panel* item, std::int32_t rewardId) {
    const RewardItemItem* reward = ConfigsManager::Instance().RewardItemSet.GetItem(rewardId);
    if (!reward || reward->count().empty()) {
        engine::Log::Error("奖励配置不存在: " + std::to_string(rewardId));
        return;
    }
    // Shows the first configured count, not a draw: a row with {5, 10} displays 5, though
    // DrawRewards may grant up to 9 for it.
    SetItemInfo(item, reward->itemId(), reward->count().front());
}

std::string UIManagerExtension::FormatTime(std::int32_t lastTime) {
    const std::int32_t t = std::max(lastTime, 0);
    char text[32];
    // 3725 seconds gives 01:02:05. The largest input gives 596523:14:07, which fits the buffer
    // easily.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t / 3600, t % 3600 / 60, t % 60);
    return text;
}

void UIManagerExtension::OpenRate(UIManager& uimgr, std::function<void()> onClose) {
    (void)uimgr;
    (void)onClose;
}
