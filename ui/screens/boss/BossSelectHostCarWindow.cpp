/*
 * Lets the player pick a car for the boss fight. The page adds a cell for each garage car whose
 * table row is marked remote and keeps the car id in the cell's data, where the click handler
 * finds it. Select saves the choice at once, so Play hands nothing over when it enters BossScene.
 * The button and the video both end in Play, and Select switches the page between owned and trial
 * car.
 */
#include "ui/screens/boss/BossSelectHostCarWindow.h"

#include <algorithm>

#include "channel/ads/AdSceneId.h"
#include "channel/ads/AdSdkManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Loader.h"
#include "engine/ui/TextField.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/design_tables/TableExtension.h"
#include "foundation/save/Archive.h"
#include "foundation/scenes/LogicSceneManager.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/bindings/MainBossSelectHostCarWindowCollect.h"
#include "ui/screens/boss/BossWindowKit.h"

namespace {
// An id without a table row is no boss car, which is why the page can use the row of an accepted
// id without a null test.
bool IsBossCar(int id) {
    const CarItem* car = ConfigsManager::Instance().CarSet.GetItem(id);
    return car && car->isRemote();
}
}  // namespace

BossSelectHostCarWindow::BossSelectHostCarWindow() : BoundWindow("BossSelectHostCarWindow") {}
BossSelectHostCarWindow::~BossSelectHostCarWindow() = default;

void BossSelectHostCarWindow::OnPageBuilt() {
    uis->closeBtn->clicked.Set([this] { CloseSelf(); });
    uis->adBtn->clicked.Set([this] { PlayByVideo(); });
    uis->playBtn->clicked.Set([this] { Play(); });
    engine::ui::ListView* list = uis->carList.Get();
    const ConfigsManager& tables = ConfigsManager::Instance();
    const AnythingItem* garage = tables.AnythingSet.GetItem(AnythingId::GarageCars);
    // Emptied first so that building the page again does not list the cars twice.
    candidates.clear();
    if (garage)
        for (const int id : garage->intArray()) {
            if (!IsBossCar(id)) continue;
            // Added before the cell is made, so a car stays a candidate even if its cell fails.
            candidates.push_back(id);
            const CarItem* car = tables.CarSet.GetItem(id);
            auto* cell = list ? dynamic_cast<engine::ui::Panel*>(list->AddPooledRow()) : nullptr;
            if (!cell) continue;
            if (engine::ui::Controller* quality = cell->GetController("quality"))
                quality->SetSelectedPage(car->quality());
            if (auto* icon = cell->GetChild<engine::ui::Loader>("carIconLoader"))
                icon->SetUrl(UIManager::GetItemUrl("Main", car->icon()));
            if (engine::ui::Controller* have = cell->GetController("have"))
                have->SetSelectedPage(Archive::HaveCar(id) ? "true" : "false");
            // Stored as a plain int; the any_cast<int> readers below get null for any other type
            // and skip the cell.
            cell->data = id;
        }
    if (list)
        list->rowClicked.Set([this](engine::ui::UiEvent& context) {
            auto** item = context.DataAs<engine::ui::Widget*>();
            if (!item || !*item) return;
            if (const int* id = std::any_cast<int>(&(*item)->data)) Select(*id);
        });
    // The saved car wins if it is a boss car, then the first owned candidate, then the first
    // candidate, then 0. With candidates 4, 7 and 9 and only 7 owned, 7 is chosen; with none
    // owned, 4.
    int initial = Archive::GetBossHostCarId();
    if (!IsBossCar(initial)) {
        const auto owned =
            std::find_if(candidates.begin(), candidates.end(), [](int id) { return Archive::HaveCar(id); });
        initial = owned != candidates.end() ? *owned : candidates.empty() ? 0 : candidates.front();
    }
    // Searches by the id in the cell, since a position in candidates need not match one in the
    // list. Select is called as well so that the archive and the trial state follow the highlight.
    // If no cell matches, nothing is saved.
    for (int i = 0; list && i < list->NumChildren(); ++i) {
        const int* id = std::any_cast<int>(&list->GetChildAt(i)->data);
        if (id && *id == initial) {
            list->SetSelectedIndex(i);
            Select(initial);
            break;
        }
    }
    BossWindowKit::FillRewards(uis->rewardList.Get(), Archive::GetBossCfg());
}

void BossSelectHostCarWindow::SetText(const std::string& lang) {
    // The base call goes first so that the formatted power is the last text written.
    BoundWindow::SetText(lang);
    const bossItem* boss = Archive::GetBossCfg();
    if (uis && boss)
        uis->curBossZLTxt->SetText(TableExtension::GetLanguageTextFormat(PowerText, boss->power()));
}

void BossSelectHostCarWindow::Select(int carId) {
    if (uis && uis->tryCarCtr) uis->tryCarCtr->SetSelectedPage(Archive::HaveCar(carId) ? "no" : "yes");
    // A car not owned is saved too, since the trial fight needs it.
    Archive::SetBossHostCarId(carId);
}

void BossSelectHostCarWindow::OnShown() {
    if (AdSdkManager* ads = AdSdkManager::Instance()) ads->HideGameClubButton();
}

void BossSelectHostCarWindow::OnHide() {
    if (AdSdkManager* ads = AdSdkManager::Instance()) ads->ShowGameClubButton();
}

void BossSelectHostCarWindow::Play() {
    CloseSelf();
    LogicSceneManager::Singleton().EnterScene("BossScene");
}

void BossSelectHostCarWindow::PlayByVideo() {
    AdSdkManager* ads = AdSdkManager::Instance();
    if (!ads) return;
    engine::Handle<BossSelectHostCarWindow> self(this);
    ads->ShowVideo(AdSceneId::BossTryOut, [self] {
        // If the window was closed during the video, the fight does not start.
        if (BossSelectHostCarWindow* window = self.Get(); window && !window->IsClose()) window->Play();
    });
}
