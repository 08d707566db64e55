/*
 * Shows the new-user tasks as a list and lets each be claimed or bought once. Building the page
 * creates one row per table entry, reads its progress and done flag, wires its button and then
 * sorts the cells by state. Claim and Buy check the saved done flag again, mark the task done and
 * then show the reward. The decoration scene is built with the page and destroyed on every close,
 * its handle telling whether there is still something to destroy.
 */
#include "ui/screens/daily/ShengDanWindow.h"

#include "channel/ads/AdSdkManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Loader.h"
#include "engine/ui/TextField.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/design_tables/TableExtension.h"
#include "foundation/save/Archive.h"
#include "ui/framework/CameraStage.h"
#include "ui/framework/ListCell.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerExtension.h"
#include "ui/framework/bindings/MainShengDanItemCollect.h"
#include "ui/framework/bindings/MainShengDanWindowCollect.h"
#include "ui/screens/daily/DailyWindowSupport.h"

namespace {

constexpr int kClaimTextId = 2507;
constexpr int kFewCoinsTipId = 1201;
constexpr int kFewDiamondsTipId = 1203;
const engine::Vector3 kScenePosition{-1000, -500, -500};

bool IsClaimType(int type) {
    return type == static_cast<int>(TaskType::PassLevelCount) ||
           type == static_cast<int>(TaskType::AdCount) || type == static_cast<int>(TaskType::DailyLogin);
}

bool IsBuyType(int type) {
    return type == static_cast<int>(TaskType::CoinBuy) || type == static_cast<int>(TaskType::DiamondBuy);
}

}  // namespace

ShengDanWindow::ShengDanWindow() : BoundWindow("ShengDanWindow") {}

ShengDanWindow::~ShengDanWindow() = default;

std::int32_t ShengDanWindow::CurrentCount(int taskType) {
    switch (static_cast<TaskType>(taskType)) {
        case TaskType::PassLevelCount:
            return Archive::TotalPassLevelCount();
        case TaskType::CoinBuy:
            return Archive::GetCoin();
        case TaskType::DiamondBuy:
            return Archive::GetDiamond();
        case TaskType::AdCount:
            return Archive::GetTotalAdCount();
        case TaskType::DailyLogin:
            return Archive::GetLoginDay();
    }
    return 0;
}

// Collects positions in three passes: ready rows in table order, then unready or unknown ones in
// table order, then done rows from last to first. Done, Ready, NotReady, Done, Ready gives 1, 4,
// 2, 3, 0.
std::vector<int> ShengDanWindow::DisplayOrder(const std::vector<RowMark>& marks) {
    const int n = static_cast<int>(marks.size());
    const auto mark = [&marks](int i) { return marks[static_cast<std::size_t>(i)]; };
    std::vector<int> order;
    for (int i = 0; i < n; ++i)
        if (mark(i) == RowMark::Ready) order.push_back(i);
    for (int i = 0; i < n; ++i)
        if (mark(i) == RowMark::None || mark(i) == RowMark::NotReady) order.push_back(i);
    for (int i = n - 1; i >= 0; --i)
        if (mark(i) == RowMark::Done) order.push_back(i);
    return order;
}

void ShengDanWindow::OnPageBuilt() {
    uis->closeBtn->clicked.Set([this] { CloseWindow(); });
    BuildScene();

    engine::ui::ListView* list = uis->itemList.Get();
    list->RecycleAll();
    const auto& tasks = ConfigsManager::Instance().shengdanSet.getList();
    std::vector<RowMark> marks;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        engine::ui::Panel* cell = ListCell::AsPanel(list->AddPooledRow(), "ShengDanWindow.itemList");
        // Rows and marks are filled together, so stopping early still leaves them the same length
        // and the order below valid.
        if (!cell) break;
        // Rows live on the heap because their click handlers keep a reference to them; stored by
        // value, they would move when the vector grows.
        auto row = std::make_unique<TaskRow>();
        row->index = static_cast<int>(i);
        row->cfg = tasks[i];
        row->uis = std::make_unique<MainShengDanItemCollect>(cell);
        FillRow(*row);
        marks.push_back(row->mark);
        rows.push_back(std::move(row));
    }
    // The order is fixed here; later claims change a row's page, not its place.
    const std::vector<int> order = DisplayOrder(marks);
    // Cells are placed from the front, so moving a later one does not disturb those already in
    // place.
    for (std::size_t place = 0; place < order.size(); ++place)
        list->SetChildIndex(rows[static_cast<std::size_t>(order[place])]->uis->root.Get(),
                            static_cast<int>(place));
}

void ShengDanWindow::BuildScene() {
    // When the scene cannot be built the handle stays empty and the window works without
    // decoration.
    if (engine::SceneObject* scene =
            CameraStage::Build(kSceneTemplate, kScenePosition, uis->sceneLoader.Get(), "ShengDanWindow"))
        sceneRoot = engine::Handle<engine::SceneObject>(scene);
}

// Reads the saved state into the row, then sets up one of the two buttons by task type. An unknown
// type gets no button and keeps the mark None, which sorts it among the unready rows.
void ShengDanWindow::FillRow(TaskRow& row) {
    const shengdanItem& cfg = *row.cfg;
    const int type = static_cast<int>(cfg.taskType());
    MainShengDanItemCollect& cell = *row.uis;
    // The flag is keyed by table position, so reordering the task table would hand saved flags to
    // other tasks.
    row.done = Archive::IsShengDanItemCmp(row.index);
    row.reward = ConfigsManager::Instance().RewardItemSet.GetItem(cfg.rewardId());
    UIManagerExtension::SetItemInfoByRewardId(cell.rewardItem.root.Get(), cfg.rewardId());
    row.count = CurrentCount(type);
    cell.descTxt->SetText(TableExtension::GetLanguageTextFormat(cfg.desc(), row.count, cfg.count()));
    // For a purchase task the count is the player's balance and the target is the price, so enough
    // means affordable.
    const bool enough = row.count >= cfg.count();
    engine::ui::Button* button = nullptr;
    if (IsClaimType(type)) {
        button = cell.getBtn.Get();
        button->SetTitle(TableExtension::GetLanguageText(kClaimTextId));
        cell.getOrBuyCtr->SetSelectedPage(row.done ? "cmp" : "get");
        cell.enoughCtr->SetSelectedPage(enough ? "yes" : "no");
        button->clicked.Set([this, &row] { Claim(row); });
    } else if (IsBuyType(type)) {
        button = cell.buyBtn.Get();
        cell.getOrBuyCtr->SetSelectedPage(row.done ? "cmp" : "buy");
        button->SetTitle(std::to_string(cfg.count()));
        if (auto* icon = button->GetChild<engine::ui::Loader>("iconLoader"))
            icon->SetUrl(UIManager::GetItemUrl("Main", type == static_cast<int>(TaskType::CoinBuy)
                                                           ? "home_Token_Gold"
                                                           : "home_Token_Diamonds"));
        button->clicked.Set([this, &row] { Buy(row); });
    } else {
        engine::Log::Error("新人任务类型未知: " + std::to_string(type) +
                           ", 任务行: " + std::to_string(cfg.id()));
    }
    if (button) {
        button->SetGreyed(!enough);
        row.mark = enough ? RowMark::Ready : RowMark::NotReady;
    }
    // Done comes last because it must override the Ready or NotReady mark just set and remove the
    // click handler just attached.
    if (row.done) {
        row.mark = RowMark::Done;
        if (button) button->clicked.Clear();
    }
}

// Compares the count read when the page was built, so progress made while the window is open does
// not unlock a claim until it is opened again.
void ShengDanWindow::Claim(TaskRow& row) {
    // A done task never pays twice, whatever its page shows.
    if (Archive::IsShengDanItemCmp(row.index) || row.count < row.cfg->count()) return;
    if (!row.reward) {
        engine::Log::Error("新人任务奖励不存在: " + std::to_string(row.cfg->rewardId()));
        return;
    }
    row.uis->getOrBuyCtr->SetSelectedPage("cmp");
    Archive::SetShengDanItemCmp(row.index);
    UIManagerExtension::ShowRewards(UIManager::Singleton(), *row.reward, row.uis->getBtn.Get(), "shengdan");
}

// Every refusal comes before the first change to the save, so a missing reward or a short balance
// costs nothing and leaves the task open.
void ShengDanWindow::Buy(TaskRow& row) {
    if (Archive::IsShengDanItemCmp(row.index)) return;
    if (!row.reward) {
        engine::Log::Error("新人任务奖励不存在: " + std::to_string(row.cfg->rewardId()));
        return;
    }
    const bool coins = row.cfg->taskType() == TaskType::CoinBuy;
    const std::int32_t price = row.cfg->count();
    // The balance is read afresh rather than taken from the row, since an earlier purchase in this
    // window may have spent it. With 300 coins and two tasks priced 200, the second stops here
    // with 100 left.
    if ((coins ? Archive::GetCoin() : Archive::GetDiamond()) < price) {
        UIManagerExtension::ShowTip(UIManager::Singleton(), coins ? kFewCoinsTipId : kFewDiamondsTipId);
        return;
    }
    row.uis->getOrBuyCtr->SetSelectedPage("cmp");
    // The task is marked done before the price is taken and the reward shown, so another press of
    // the same button stops at the first test.
    Archive::SetShengDanItemCmp(row.index);
    if (coins)
        Archive::SubCoin(price);
    else
        Archive::SubDiamond(price);
    UIManagerExtension::ShowRewards(UIManager::Singleton(), *row.reward, row.uis->getBtn.Get(), "shengdan");
    if (AdSdkManager* ads = AdSdkManager::Instance())
        ads->ReportResConsume("新人活动资源消耗", price, coins ? 2 : 1, -1);
}

void ShengDanWindow::OnShown() {
    DailyWindowSupport::AdsOnShown(AdSdkManager::SceneName::newUserEvent);
}

void ShengDanWindow::OnHide() {
    DailyWindowSupport::AdsOnHidden();
}

// Also runs after CloseWindow has already destroyed the scene; the cleared handle makes the second
// call do nothing.
void ShengDanWindow::OnClose() {
    // Every close takes the decoration scene with it, close-all included.
    DestroyScene();
}

void ShengDanWindow::HandleMessage(std::int32_t, const std::any&) {}

void ShengDanWindow::OnSystemBackKey() {
    CloseWindow();
}

void ShengDanWindow::DestroyScene() {
    if (engine::SceneObject* scene = sceneRoot.Get()) engine::Object::Destroy(scene);
    // Clearing the handle is what makes repeated calls harmless.
    sceneRoot = {};
}

void ShengDanWindow::CloseWindow() {
    DestroyScene();
    CloseSelf();
}
