/*
 * Fills the backpack list in one pass over the item table, at the moment the page is built. Each
 * row marked for the bag gets a pooled cell, which a temporary binding resolves into loaders and
 * text fields. Pictures come from the item row and the count from the archive; nothing here
 * refreshes the counts later.
 */
#include "ui/screens/garage/PackWindow.h"

#include "engine/ui/ListView.h"
#include "engine/ui/Loader.h"
#include "engine/ui/TextField.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/design_tables/TableExtension.h"
#include "foundation/save/Archive.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerExtension.h"
#include "ui/framework/bindings/MainPackItemCollect.h"

void PackWindow::OnPageBuilt() {
    PanelWindow::OnPageBuilt();
    engine::ui::ListView* list = uis->itemList.Get();
    if (!list) return;
    for (const itemItem* item : ConfigsManager::Instance().itemSet.getList()) {
        // Unmarked items are dropped before a cell is taken from the pool, so they leave no gap in
        // the list.
        if (!item->showInBackage()) continue;
        auto* cell = dynamic_cast<engine::ui::Panel*>(list->AddPooledRow());
        // The cell binding has logged what a broken cell lacks; the bag goes on without it.
        std::unique_ptr<MainPackItemCollect> cellUis;
        try {
            cellUis = std::make_unique<MainPackItemCollect>(cell);
        } catch (const std::exception&) {
            continue;
        }
        const auto url = [](const std::string& res) { return UIManagerExtension::GetItemUrl(Ui(), res); };
        // Each part is checked on its own: a cell that binds but lacks one of these parts still
        // shows the others.
        if (auto* bg = cellUis->bgLoader.Get()) bg->SetUrl(url(item->packBgIcon()));
        if (auto* icon = cellUis->iconLoader.Get()) icon->SetUrl(url(item->packIcon()));
        if (auto* quality = cellUis->qualityLoader.Get()) quality->SetUrl(url(item->quality()));
        if (auto* count = cellUis->countTxt.Get())
            count->SetText("x" + std::to_string(Archive::GetItemCount(item->id())));
        if (auto* type = cellUis->typeTxt.Get())
            type->SetText(TableExtension::GetLanguageText(item->typeLangId()));
    }
}
