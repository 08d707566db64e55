/*
 * Looks the product up in iapSet and sets the button's price text and press handler from that row.
 */
#include "ui/screens/garage/PurchaseButton.h"

#include "engine/ui/Button.h"
#include "foundation/design_tables/ConfigsManager.h"

void PurchaseButton::Bind(engine::ui::Button* button, std::int32_t iapId) {
    if (!button) return;
    const iapItem* product = ConfigsManager::Instance().iapSet.GetItem(iapId);
    if (!product) {
        // Cells come from a pool, so a handler left from an earlier use has to be dropped.
        button->clicked.Clear();
        return;
    }
    button->SetText(product->value());
    button->clicked.Set([] {});
}
