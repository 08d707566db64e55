/*
 * Lists the weapons of one car and upgrades them for coins or a video. Message 1 sets the car and
 * rebuilds the rows; a coin change while the window is shown, or a finished video, only refills
 * the existing ones. FillRow reads the save and the tables, draws the row and gives its buttons a
 * copy of the RowState it worked out, which CoinUpgrade and VideoUpgrade then act on. The save
 * holds the real levels, so a row is right only as of its last refill.
 */
#include "ui/screens/garage/CarComponentWindow.h"

#include <algorithm>
#include <cmath>

#include "channel/sdk/TolvoSdk.h"
#include "engine/core/Log.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Loader.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/TextField.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/design_tables/TableExtension.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/EventID.h"
#include "foundation/save/Archive.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerExtension.h"

using engine::ui::ListView;
using engine::ui::Loader;
using engine::ui::Panel;

namespace {

EventDispatcher& Bus() {
    return SingletonBase<EventDispatcher>::Singleton();
}

// A missing SDK instance counts as no video.
bool VideoReady() {
    TolvoSdk* sdk = TolvoSdk::Instance();
    return sdk && sdk->GetVideoFlag();
}

int CeilToInt(float value) {
    return static_cast<int>(std::ceil(value));
}

}  // namespace

void CarComponentWindow::OnShown() {
    Bus().AddListener(EventID::CoinChange, this, &CarComponentWindow::OnCoinChange);
    SetAdScene(AdSdkManager::SceneName::fragment);
}

void CarComponentWindow::OnHide() {
    Bus().RemoveListener(EventID::CoinChange, this, &CarComponentWindow::OnCoinChange);
    SetAdScene(AdSdkManager::SceneName::car);
}

// A message without a car row leaves `curCarCfg` null, and the rebuild then empties the list.
void CarComponentWindow::HandleMessage(std::int32_t msgId, const std::any& para) {
    if (msgId != 1) return;
    curCarCfg = CarRowOf(para);
    refresh(true);
}

void CarComponentWindow::OnCoinChange() {
    refresh(false);
}

// Coins and the video flag are read once per pass, so all rows are judged against the same
// balance.
void CarComponentWindow::refresh(bool rebuild) {
    if (!uis || !uis->itemList) return;
    if (rebuild) RebuildRows();
    const std::int32_t coins = Archive::GetCoin();
    const bool videoReady = VideoReady();
    ListView* list = uis->itemList.Get();
    for (int i = 0; i < list->NumChildren(); ++i)
        if (auto* row = dynamic_cast<Panel*>(list->GetChildAt(i))) FillRow(*row, coins, videoReady);
}

void CarComponentWindow::RebuildRows() {
    ListView* list = uis->itemList.Get();
    list->RecycleAll();
    if (!curCarCfg) return;
    for (const std::int32_t weaponId : curCarCfg->weaponIds()) {
        if (weaponId == 0) continue;
        engine::ui::Widget* row = list->AddPooledRow();
        if (!row) continue;
        // FillRow finds the weapon through this value. It must be stored as exactly std::int32_t,
        // or the any_cast there yields null and the row is skipped.
        row->data = weaponId;
        row->SetName(std::to_string(weaponId));
        try {
            MainCarComUpgradeItemCollect(row->As<Panel>()).SetText(CurrentLanguage());
        } catch (const std::exception&) {
            // The binding has logged what the row lacks; the row stays unfilled.
        }
    }
}

void CarComponentWindow::FillRow(Panel& row, std::int32_t coins, bool videoReady) {
    const auto* weaponId = std::any_cast<std::int32_t>(&row.data);
    if (!weaponId || !curCarCfg) return;
    std::unique_ptr<MainCarComUpgradeItemCollect> item;
    try {
        item = std::make_unique<MainCarComUpgradeItemCollect>(&row);
    } catch (const std::exception&) {
        return;  // logged by the binding
    }

    const ConfigsManager& tables = ConfigsManager::Instance();
    RowState state;
    state.carId = curCarCfg->id();
    state.weaponId = *weaponId;
    state.coins = coins;
    state.weapon = tables.WeaponSet.GetItem(*weaponId);
    const int levelCount = state.weapon ? static_cast<int>(state.weapon->levelIds().size()) : 0;
    // Keeps the saved level inside the weapon's list: with 5 levels, a saved 7 becomes 4. With no
    // levels the upper bound is held at 0, since std::clamp needs a range that is not reversed.
    const int level =
        std::clamp(Archive::GetPlayerWeaponLevel(state.carId, *weaponId), 0, std::max(levelCount - 1, 0));
    state.level = TableExtension::GetWeaponLevelItem(tables, *weaponId, level);
    state.atLastLevel = level >= levelCount - 1;

    // Without its design rows the row offers nothing.
    if (item->upgradeBtn) item->upgradeBtn->clicked.Clear();
    // Rows are pooled and refilled, so old handlers go before the early return below; otherwise a
    // button could still act on an earlier state.
    if (item->adUpgradeBtn) item->adUpgradeBtn->clicked.Clear();
    if (item->gailiangBtn) item->gailiangBtn->clicked.Clear();
    if (!state.weapon || !state.level) return;
    const WeaponItem& w = *state.weapon;
    const WeaponLevelItem& l = *state.level;

    auto* cell = row.GetChild<Panel>("item");
    engine::ui::Widget* levelImage = cell ? cell->GetChild("levelImage") : nullptr;
    if (cell) {
        if (auto* bg = cell->GetChild<Loader>("bgLoader"))
            bg->SetUrl(UIManager::GetItemUrl("Main", w.qualityIcon()));
        if (auto* icon = cell->GetChild<Loader>("icon"))
            icon->SetUrl(UIManager::GetItemUrl("Main", w.icon()));
    }
    // Reset on each fill, because the branches below only ever hide it.
    if (levelImage) levelImage->SetVisible(true);

    const auto setState = [&item](const char* page) {
        if (item->stateCtr) item->stateCtr->SetSelectedPage(page);
    };
    if (!state.atLastLevel) {
        const bool affordable = coins >= l.upgradeCoin();
        setState(affordable ? "upgrade" : "moreCoin");
        if (!affordable && levelImage) levelImage->SetVisible(false);
        // Set after the coin pages and so overrides them: a missing remould level matters more
        // than the price. A required level of 0 means no requirement.
        if (l.needGaiLiangLevel() != 0 && Archive::GetCarGaiLiangLevel(state.carId) < l.needGaiLiangLevel())
            setState("needGaiLiang");
        const WeaponLevelItem* next = TableExtension::GetWeaponLevelItem(tables, *weaponId, level + 1);
        // Without a next row the increase reads 0. Value and increase are scaled and rounded up
        // separately: at scale 1, going from 10.2 to 12.5 shows 11 and 3.
        const float nextEffect = next ? next->effectValue() : l.effectValue();
        if (auto* value = item->valueTxt.Get())
            value->SetText(TableExtension::GetLanguageTextFormat(
                626, CeilToInt(l.effectValue() * l.showScale()),
                CeilToInt((nextEffect - l.effectValue()) * l.showScale())));
        if (auto* cost = item->needCoinTxt.Get()) cost->SetText(std::to_string(l.upgradeCoin()));
    } else {
        if (levelImage) levelImage->SetVisible(false);
        setState("maxLevel");
        if (auto* value = item->valueTxt.Get())
            value->SetText(engine::TextFormat::FormatValue(l.effectValue(), "G7"));
    }

    if (auto* bar = item->attributeProgress.Get()) {
        // The last level's effect is the bar's maximum, so the bar is full once the weapon is
        // fully upgraded.
        const WeaponLevelItem* last = TableExtension::GetWeaponLevelItem(tables, *weaponId, levelCount - 1);
        bar->SetMax(last ? last->effectValue() : l.effectValue());
        bar->AnimateValue(l.effectValue(), 0.3f);
    }
    // Levels count from 0 in the save and from 1 in the text.
    if (auto* info = item->infoTxt.Get())
        info->SetText(TableExtension::GetLanguageTextFormat(w.description(), level + 1));

    // `state` is captured by value because it is a local of this call, while the handler stays on
    // the button until the next fill.
    if (item->upgradeBtn) item->upgradeBtn->clicked.Set([this, state] { CoinUpgrade(state); });
    if (item->adUpgradeBtn) {
        item->adUpgradeBtn->SetVisible(videoReady);
        item->adUpgradeBtn->clicked.Set([this, state] { VideoUpgrade(state); });
    }
    if (item->gailiangBtn) item->gailiangBtn->clicked.Set([this] { GoToShop(); });
}

void CarComponentWindow::CoinUpgrade(const RowState& state) {
    // No level lies beyond the last one, whatever the row's page offers.
    if (!state.level || state.atLastLevel) return;
    const std::int32_t cost = state.level->upgradeCoin();
    // `coins` is the balance at the row's last refill; having exactly the price is enough, as in
    // FillRow.
    if (state.coins < cost) {
        UIManagerExtension::ShowTip(Ui(), 1202);
        return;
    }
    // The level is raised before the coins are taken, so a refill set off by the coin change would
    // already read the new level. This method does not refresh the rows itself.
    Archive::SetPlayerWeaponUpgrade(state.carId, state.weaponId);
    Archive::SubCoin(cost);
    if (AdSdkManager* ads = AdSdkManager::Instance())
        ads->ReportResConsume("汽车界面升级资源消耗", cost, 2, -1);
}

void CarComponentWindow::VideoUpgrade(const RowState& state) {
    if (!state.level || state.atLastLevel) return;
    AdSdkManager* ads = AdSdkManager::Instance();
    if (!ads) return;
    // The window may be gone when the video ends. The upgrade is saved regardless, and only the
    // redraw depends on the handle.
    const engine::Handle<CarComponentWindow> self(this);
    // `weapon` is not null here, since FillRow sets this handler only after checking it. With 5
    // levels this is 4, and a weapon that got there during the video is left alone.
    const int lastLevel = static_cast<int>(state.weapon->levelIds().size()) - 1;
    ads->ShowVideo("CarModuleUpgrade", [self, state, lastLevel] {
        // The level may have moved on while the video played.
        if (Archive::GetPlayerWeaponLevel(state.carId, state.weaponId) >= lastLevel) return;
        Archive::SetPlayerWeaponUpgrade(state.carId, state.weaponId);
        // No coins are spent on this path, so the rows are refilled directly instead of through
        // OnCoinChange.
        if (CarComponentWindow* window = self.Get()) window->refresh(false);
    });
}

void CarComponentWindow::GoToShop() {
    CloseSelf();
    Ui().SendMessage("MainWindow", 1);
}
