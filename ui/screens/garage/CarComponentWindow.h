#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/framework/bindings/MainCarComUpgradeItemCollect.h"
#include "ui/framework/bindings/MainCarComponentWindowCollect.h"
#include "ui/screens/garage/PanelWindow.h"

class WeaponItem;
class WeaponLevelItem;

// The weapons of one car, a row each, upgraded a level at a time for coins or for a rewarded
// video; a level that needs more remould sends the player to the shop. The garage page opens it
// with message 1 and the selected car row.
class CarComponentWindow final : public PanelWindow<MainCarComponentWindowCollect> {
public:
    CarComponentWindow() : PanelWindow("CarComponentWindow") {}

    void OnShown() override;
    void OnHide() override;
    void HandleMessage(std::int32_t msgId, const std::any& para) override;

    // Fills every row again; with `rebuild` the rows are made anew from the car's weapons first.
    void refresh(bool rebuild);

private:
    // What a row's handlers act on, fixed when the row was filled.
    struct RowState {
        std::int32_t carId = 0;
        std::int32_t weaponId = 0;
        std::int32_t coins = 0;  // at the start of the refresh that filled the row
        const WeaponItem* weapon = nullptr;
        const WeaponLevelItem* level = nullptr;
        bool atLastLevel = true;
    };

    void OnCoinChange();
    void RebuildRows();
    void FillRow(engine::ui::Panel& row, std::int32_t coins, bool videoReady);
    void CoinUpgrade(const RowState& state);
    void VideoUpgrade(const RowState& state);
    void GoToShop();

    const CarItem* curCarCfg = nullptr;
};
