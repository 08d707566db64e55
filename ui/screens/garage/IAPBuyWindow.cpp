/*
 * Fills two lists of purchase offers and keeps a countdown running on the special ones. The gift
 * packs come straight from their design table, once, when the page is built. The special offers
 * come from ids held in the archive and are rebuilt whenever the archive flags a new draw. A
 * one-second timer that lives from OnShown to OnHide drives both that check and the countdown. Buy
 * buttons in both lists go through PurchaseButton.
 */
#include "ui/screens/garage/IAPBuyWindow.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Loader.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/design_tables/TableExtension.h"
#include "foundation/save/Archive.h"
#include "foundation/timing/TweenTimers.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerExtension.h"
#include "ui/framework/bindings/MainpuTongLiBaoItemCollect.h"
#include "ui/screens/garage/PurchaseButton.h"

using engine::ui::ListView;
using engine::ui::Loader;
using engine::ui::Panel;

namespace {

constexpr const char* kOfferEffect = "Effect/UI/tejialibao";

// A cell without a loader of that name is left as it is, so one missing part does not stop the
// rest of the cell from being filled.
void SetLoader(const Panel& cell, const char* name, const std::string& res) {
    if (auto* loader = cell.GetChild<Loader>(name)) loader->SetUrl(UIManager::GetItemUrl("Main", res));
}

void SetChildText(const Panel& cell, const char* name, const std::string& text) {
    if (engine::ui::Widget* child = cell.GetChild(name)) child->SetText(text);
}

}  // namespace

void IAPBuyWindow::OnPageBuilt() {
    PanelWindow::OnPageBuilt();
    // Points into the binding that uis owns, so it must not be used once uis is gone. It has to be
    // set before initPuTongLiBao, which reads the list through it.
    page = &uis->page.page;
    initPuTongLiBao();
}

void IAPBuyWindow::OnShown() {
    if (!page || !page->root) return;
    // The callback captures this, so the handle is kept for OnHide to stop the loop.
    refreshTimer = TweenTimers::loopCall(
        page->root.Get(), 1.0f,
        [this] {
            refreshTeJiaLiBao();
            return true;
        },
        true);
}

void IAPBuyWindow::OnHide() {
    refreshTimer.Kill();
    refreshTimer = {};
}

void IAPBuyWindow::initPuTongLiBao() {
    ListView* list = page->libaoList.Get();
    if (!list) return;
    // Emptying the list first keeps a second call from showing each pack twice.
    list->RecycleAll();
    for (const putongLiBaoItem* pack : ConfigsManager::Instance().putongLiBaoSet.getList()) {
        std::unique_ptr<MainpuTongLiBaoItemCollect> cell;
        try {
            // The binding's constructor throws on a cell it cannot bind; that pack is then skipped
            // and the others still get their cells.
            cell = std::make_unique<MainpuTongLiBaoItemCollect>(dynamic_cast<Panel*>(list->AddPooledRow()));
        } catch (const std::exception&) {
            continue;  // logged by the binding
        }
        cell->SetText(CurrentLanguage());
        if (auto* bg = cell->bgLoader.Get()) bg->SetUrl(UIManager::GetItemUrl("Main", pack->bgIcon()));
        if (auto* icon = cell->iconLoader.Get()) icon->SetUrl(UIManager::GetItemUrl("Main", pack->Icon()));
        if (auto* title = cell->titleTxt.Get()) title->SetText(TableExtension::GetLanguageText(pack->name()));
        if (auto* desc = cell->descTxt.Get()) desc->SetText(TableExtension::GetLanguageText(pack->descId()));
        PurchaseButton::Bind(cell->buyBtn.Get(), pack->iapId());
    }
    list->ResizeToFit();
}

void IAPBuyWindow::refreshTeJiaLiBao() {
    ListView* list = page ? page->tejiaLiBaoList.Get() : nullptr;
    if (!list) return;
    if (Archive::IsTeJiaLiBaoNeedRefresh()) {
        // The flag is cleared as the old cells go, so one draw causes one rebuild and the
        // following ticks only update the time.
        Archive::SetTeJiaLiBaoNeedRefresh(false);
        list->RecycleAll();
    }
    // An empty list means either the first tick or a draw just recycled above. While no offer
    // yields a cell, this runs again on every tick, which is why missingOfferIds limits the error
    // to one line per id.
    if (list->NumChildren() == 0) BuildTeJiaLiBao();

    // Computed wide: a clock set back must not overflow the countdown.
    const std::int64_t left = std::max<std::int64_t>(
        0, kTeJiaLiBaoSeconds - static_cast<std::int64_t>(Archive::GetTeJiaLiBaoRefreshPassTime()));
    const std::string time = UIManagerExtension::FormatTime(static_cast<std::int32_t>(left));
    for (int i = 0; i < list->NumChildren(); ++i)
        if (auto* cell = dynamic_cast<Panel*>(list->GetChildAt(i))) SetChildText(*cell, "timeTxt", time);
}

// Adds cells without clearing any, so the caller must pass it an empty list. It also relies on the
// caller having checked page and its list for null.
void IAPBuyWindow::BuildTeJiaLiBao() {
    ListView* list = page->tejiaLiBaoList.Get();
    const std::vector<int> ids = Archive::GetTeJiaLiBaoItemIds();
    // The page follows the saved ids, not the cells built: ids whose rows are missing still select
    // "true".
    if (page->haveTeJiaLiBaoCtr) page->haveTeJiaLiBaoCtr->SetSelectedPage(ids.empty() ? "false" : "true");
    const ConfigsManager& tables = ConfigsManager::Instance();
    for (const int id : ids) {
        const teJiaLiBaoItem* offer = tables.teJiaLiBaoSet.GetItem(id);
        if (!offer) {
            // The insert succeeds only the first time an id is seen, so the error is logged once
            // per window object.
            if (missingOfferIds.insert(id).second)
                engine::Log::Error("特惠礼包配置不存在: " + std::to_string(id));
            continue;
        }
        auto* cell = dynamic_cast<Panel*>(list->AddPooledRow());
        if (!cell) continue;
        cell->data = offer;
        SetLoader(*cell, "iconLoader", offer->Icon());
        PurchaseButton::Bind(cell->GetChild<engine::ui::Button>("buyBtn"), offer->iapId());
        SetChildText(*cell, "descTxt", TableExtension::GetLanguageText(offer->descId()));
        SetChildText(*cell, "desc2Txt", TableExtension::GetLanguageText(offer->desc2Id()));
        SetLoader(*cell, "bgLoader", offer->Iconbg());
        if (auto* effect = cell->GetChild<engine::ui::ModelLoader>("eft3DLoader"))
            if (engine::SceneObject* copy = ResHelper::Instantiate(kOfferEffect))
                effect->SetModel(copy, true);
    }
    list->ResizeToFit();
}
