#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Math.h"
#include "ui/framework/PopupWindowInfo.h"
#include "ui/framework/RewardItem.h"

namespace engine::ui {
class Panel;
class Widget;
}  // namespace engine::ui
class RewardItemItem;
class UIManager;
class itemItem;

// Operations over the window manager shared by screens, scenes and start-up: the short tip, the
// link page, granting rewards into the save and then showing them, the lobby popup queue, item
// cells and the countdown text. Rewards always reach the save before any window shows them.
class UIManagerExtension {
public:
    using RewardList = std::vector<RewardItem>;
    using ConfiguredRewards = std::vector<const RewardItemItem*>;
    // The payload of ItemFlyWindow's message 1: (start position and start size, z 0), rewards.
    using FlyPayload = std::pair<std::vector<engine::Vector3>, RewardList>;
    // The payload of OpenBaoXiangWindow's message 1: rewards and the again action (may be empty).
    using BaoXiangPayload = std::pair<RewardList, std::function<void()>>;

    UIManagerExtension() = delete;

    // The start of a flight when no UI object is given, and the default start size.
    static constexpr engine::Vector2 defaultFlyStart{384, 831.5f};
    static constexpr engine::Vector2 defaultFlySize{100, 100};

    static void ShowTip(UIManager& uimgr, std::int32_t textId);
    static void ShowTip(UIManager& uimgr, const std::string& text);
    static void OpenUrl(UIManager& uimgr, const std::string& url);

    // `reason` names the source of a reward; accepted and not used.
    static void ShowRewards(UIManager& uimgr, const ConfiguredRewards& datas,
                            const engine::ui::Widget* startUIObj, const std::string& reason);
    static void ShowRewards(UIManager& uimgr, const RewardItemItem& data,
                            const engine::ui::Widget* startUIObj, const std::string& reason);
    static void ShowRewards(UIManager& uimgr, const RewardItem& data, const engine::ui::Widget* startUIObj,
                            const std::string& reason);
    static void ShowRewards(UIManager& uimgr, std::int32_t itemId, std::int32_t count,
                            const engine::ui::Widget* startUIObj, const std::string& reason);
    static void ShowRewards(UIManager& uimgr, const RewardList& datas, const engine::ui::Widget* startUIObj,
                            const std::string& reason, bool forceNoFly);
    // From a point of the race world, projected by the main camera.
    static void ShowRewards(UIManager& uimgr, const RewardList& datas, engine::Vector3 worldPos,
                            const std::string& reason, bool forceNoFly);
    // The core form: grants, then flies coins and diamonds from the start or lists everything.
    static void ShowRewards(UIManager& uimgr, const RewardList& datas, engine::Vector2 startUIPos,
                            engine::Vector2 size, const std::string& reason, bool forceNoFly);

    static void ShowRewardsUseBaoXiang(UIManager& uimgr, const ConfiguredRewards& datas,
                                       const std::string& reason, std::function<void()> againCall);
    static void ShowRewardsUseBaoXiang(UIManager& uimgr, const RewardList& datas, const std::string& reason,
                                       std::function<void()> againCall);
    static void ShowDaFuWengRewardsBaoXiang(UIManager& uimgr, const RewardList& datas,
                                            const std::string& reason, std::function<void()> againCall);

    // The URL of a picture or component of package "Main".
    static std::string GetItemUrl(UIManager& uimgr, const std::string& res);
    // Queues a lobby popup with the main menu window; dropped when that window is not live.
    static void RegisterPopup(UIManager& uimgr, const std::string& winName, std::int32_t priority,
                              std::int32_t msgId, const std::any& para = {});

    // Fills an item cell: its loaders "iconLoader" and "bgLoader" and its text "title".
    static void SetItemInfo(engine::ui::Panel* item, const itemItem& itemCfg, std::int32_t count);
    static void SetItemInfo(engine::ui::Panel* item, std::int32_t itemId, std::int32_t count);
    static void SetItemInfoByRewardId(engine::ui::Panel* item, std::int32_t rewardId);

    // "hh:mm:ss" of seconds left; negative counts as 0, hours may have more digits.
    static std::string FormatTime(std::int32_t lastTime);
    static void OpenRate(UIManager& uimgr, std::function<void()> onClose);

    // Draws a count for every configured reward whose item exists, in list order.
    static RewardList DrawRewards(const ConfiguredRewards& datas);
    // The centre of a UI object in root coordinates and the start size of a flight from it.
    static std::pair<engine::Vector2, engine::Vector2> FlyStartOf(const engine::ui::Widget* startUIObj);

private:
    // Adds each entry whose item exists to the save; true when every such entry is coins or diamonds.
    static bool Grant(const RewardList& datas);
    // Sums entries of the same item into the first one, for long chest lists.
    static RewardList MergeForChest(const RewardList& datas);
};
