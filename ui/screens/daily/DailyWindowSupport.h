#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "channel/ads/AdSdkManager.h"
#include "engine/math/Math.h"
#include "ui/framework/UIManagerExtension.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Loader;
class Panel;
class Widget;
}  // namespace engine::ui
class BaseWindow;
class RewardItemItem;
class itemItem;

// What the daily-event windows share: the ad manager's bookkeeping when one shows or hides, the
// configured rewards of a design row and small lookups on their cells.
class DailyWindowSupport {
public:
    DailyWindowSupport() = delete;

    // Shown: the analytics scene, the game-club button hidden, an interstitial offered; with
    // `firstShowOnly` the run's first showing only clears the ad manager's first-showing flag.
    static void AdsOnShown(AdSdkManager::SceneName scene, bool firstShowOnly = false);
    // Hidden: back to the main analytics scene, the game-club button shown, an interstitial offered;
    // with `interBeforeScene` the interstitial is asked while the window's scene is still current.
    static void AdsOnHidden(bool interBeforeScene = false);

    // The RewardItemSet rows of the ids, in order; ids without a row are skipped. With
    // `knownItemsOnly` rows whose item has no itemSet row are skipped too.
    static UIManagerExtension::ConfiguredRewards RewardRows(const std::vector<std::int32_t>& ids,
                                                            bool knownItemsOnly);
    // The item of a configured reward, none when the reward or its item has no row.
    static const itemItem* ItemOf(const RewardItemItem* reward);
    // A count drawn for display in the reward's range, as a claim would draw it; 0 when it has none.
    static std::int32_t DrawDisplayCount(const RewardItemItem& reward);
    // Fills an item cell ("iconLoader", "bgLoader", "title") with a drawn count.
    static void FillItemCell(engine::ui::Panel* cell, const RewardItemItem& reward, const itemItem& item);

    // Sets the text of a named direct child, when it is there.
    static void SetChildText(engine::ui::Panel* parent, std::string_view child, const std::string& text);
    // Selects a page of a named controller, when it is there.
    static void SelectPage(engine::ui::Panel* owner, std::string_view controller, const std::string& page);
    // A 3D stage from an object template, placed at `position` away from the level, whose child
    // "MainCamera" draws into the picture that `loader` shows. None when the template is missing;
    // a stage without a camera texture is kept and logged under `who`.
    static engine::SceneObject* BuildStage(const std::string& templatePath, const engine::Vector3& position,
                                           engine::ui::Loader* loader, std::string_view who);

    // The window is the live instance of its name: opened, not closing, not closed. A video answer
    // that arrives later than that pays nothing.
    static bool IsLiveWindow(const BaseWindow* window);

    // The list item as a component, none (with an error line naming `what`) when the list gave none.
    static engine::ui::Panel* AsCell(engine::ui::Widget* item, std::string_view what);
};
