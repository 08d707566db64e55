#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "engine/tween/Tween.h"
#include "ui/framework/bindings/MainIAPBuyWindowCollect.h"
#include "ui/screens/garage/PanelWindow.h"

// The gift packs and, above them, the special offers the main menu drew, each with the time left
// of the current draw.
class IAPBuyWindow final : public PanelWindow<MainIAPBuyWindowCollect> {
public:
    // How long one draw of special offers lasts, seconds.
    static constexpr std::int32_t kTeJiaLiBaoSeconds = 7200;

    IAPBuyWindow() : PanelWindow("IAPBuyWindow") {}

    void OnShown() override;
    void OnHide() override;

protected:
    void OnPageBuilt() override;

private:
    void initPuTongLiBao();
    // Once a second while shown: rebuilds the offers when a new draw was made, then their countdown.
    void refreshTeJiaLiBao();
    void BuildTeJiaLiBao();

    // The inner page of the scrolling parent, inside uis.
    MainIAPBuyPageCollect* page = nullptr;
    engine::Tween refreshTimer;
    // Saved offer ids without a row, logged once each.
    std::set<std::int32_t> missingOfferIds;
};
