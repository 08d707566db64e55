/*
 * Binds the buy button to the product id held in the RemoveAdsProduct tuning row, passing id 0
 * when that row is missing.
 */
#include "ui/screens/garage/RemoveAdWindow.h"

#include "foundation/design_tables/ConfigsManager.h"
#include "ui/screens/garage/PurchaseButton.h"

void RemoveAdWindow::OnPageBuilt() {
    PanelWindow::OnPageBuilt();
    const AnythingItem* product =
        ConfigsManager::Instance().AnythingSet.GetItem(AnythingId::RemoveAdsProduct);
    PurchaseButton::Bind(uis->buyBtn.Get(), product ? product->intValue() : 0);
}
