/*
 * Shows the nine stages of the pass and starts or continues a run. The stage cells are filled once
 * per showing, while a repeating timer calls Refresh to update the countdowns, pick the play or
 * the video button, and close the window when the opening ends. Tries, the started mark and
 * progress live in Archive, so Play and Refresh agree by reading it afresh. Playing closes the
 * window and enters the pass's scene.
 */
#include "ui/screens/onelife/OneLifePassInfoWindow.h"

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
#include "foundation/timing/TweenTimers.h"
#include "gameplay/onelife/OneLifePassScene.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerExtension.h"
#include "ui/framework/bindings/MainOneLifePassInfoWindowCollect.h"
#include "ui/screens/onelife/OneLifePassEndWindow.h"

namespace {
constexpr int DayText = 1902;
constexpr int TriesText = 1904;
constexpr int NextTryText = 1905;
constexpr int ContinueText = 1907;
constexpr int OpeningLeftText = 1920;

int MaxTries() {
    const AnythingItem* row = ConfigsManager::Instance().AnythingSet.GetItem(AnythingId::OneLifePassMaxTries);
    // A missing table row gives 0, which then appears as the maximum in the button titles.
    return row ? row->intValue() : 0;
}

// Icon, background and count of one reward into a cell; false without an item row.
bool ShowReward(engine::ui::Panel* cell, int rewardId, const char* countChild) {
    const ConfigsManager& tables = ConfigsManager::Instance();
    const RewardItemItem* reward = tables.RewardItemSet.GetItem(rewardId);
    const itemItem* item = reward ? tables.itemSet.GetItem(reward->itemId()) : nullptr;
    // The null cell is accepted here so that callers can pass the result of a dynamic_cast
    // directly.
    if (!cell || !item) return false;
    if (auto* icon = cell->GetChild<engine::ui::Loader>("iconLoader"))
        icon->SetUrl(UIManager::GetItemUrl("Main", item->icon()));
    if (auto* bg = cell->GetChild<engine::ui::Loader>("bgLoader"))
        bg->SetUrl(UIManager::GetItemUrl("Main", item->bgIcon()));
    if (auto* count = cell->GetChild<engine::ui::TextField>(countChild))
        count->SetText(std::to_string(OneLifePassEndWindow::DrawCount(*reward)));
    return true;
}
}  // namespace

OneLifePassInfoWindow::OneLifePassInfoWindow() : BoundWindow("OneLifePassInfoWindow") {}
OneLifePassInfoWindow::~OneLifePassInfoWindow() = default;

void OneLifePassInfoWindow::OnPageBuilt() {
    uis->closeBtn->clicked.Set([this] { CloseInfo(); });
    uis->playBtn->clicked.Set([this] { Play(); });
    uis->adBtn->clicked.Set([this] { PlayByVideo(); });
}

void OneLifePassInfoWindow::OnShown() {
    if (AdSdkManager* ads = AdSdkManager::Instance()) {
        ads->SetCurrentScene(AdSdkManager::SceneName::oneLife);
        ads->HideGameClubButton();
        ads->ShowInter();
    }
    FillStages();
    // The timer belongs to the root widget, and OnHide cancels it through that same widget.
    // Returning true keeps it repeating.
    TweenTimers::loopCall(
        uis->root.Get(), 1,
        [this] {
            Refresh();
            return true;
        },
        true);
}

void OneLifePassInfoWindow::OnHide() {
    if (AdSdkManager* ads = AdSdkManager::Instance()) {
        ads->ShowGameClubButton();
        ads->ShowInter();
    }
    if (uis) TweenTimers::cancel(uis->root.Get());
}

void OneLifePassInfoWindow::FillStages() {
    engine::ui::ListView* list = uis->itemList.Get();
    const int cleared = Archive::GetOneLifePassCmpLevelCount();
    // Bounded by the cells in the list as well as by Stages, so a page with fewer cells fills
    // those it has.
    for (int i = 0; list && i < Stages && i < list->NumChildren(); ++i) {
        auto* cell = dynamic_cast<engine::ui::Panel*>(list->GetChildAt(i));
        const challengeItem* row = OneLifePassScene::ChallengeOfStage(i);
        if (!cell || !row) continue;
        if (auto* day = cell->GetChild<engine::ui::TextField>("dayTxt"))
            day->SetText(TableExtension::GetLanguageTextFormat(DayText, i + 1));
        bool shown = false;
        // The first eight stages show just their first reward in the cell itself; the ninth has an
        // inner list that takes all its rewards.
        if (i < Stages - 1) {
            shown = !row->rewardIds().empty() && ShowReward(cell, row->rewardIds().front(), "countTxt");
        } else if (auto* rewards = cell->GetChild<engine::ui::ListView>("itemList")) {
            // Rows from an earlier showing are returned first, otherwise the rewards would be
            // added to them again.
            rewards->RecycleAll();
            const ConfigsManager& tables = ConfigsManager::Instance();
            for (const int id : row->rewardIds()) {
                const RewardItemItem* reward = tables.RewardItemSet.GetItem(id);
                // Checked before a row is taken, so a reward without an item leaves no blank row
                // in the list.
                if (!reward || !tables.itemSet.GetItem(reward->itemId())) continue;
                ShowReward(dynamic_cast<engine::ui::Panel*>(rewards->AddPooledRow()), id, "title");
            }
            shown = true;
        }
        if (!shown) continue;
        if (engine::ui::Controller* get = cell->GetController("get"))
            get->SetSelectedPage(i < cleared ? "have" : "future");
    }
}

void OneLifePassInfoWindow::Refresh() {
    if (!uis) return;
    int time = 0;
    int index = 0;
    // The call fills time by reference. A positive value means the pass is not open now and closes
    // the window; zero or below is the opening's remaining time with its sign turned, so -90 is
    // shown as 90.
    const bool unlocked = Archive::UpdateOneLifePassActiveState(time, index);
    if (!unlocked || time > 0) {
        CloseInfo();
        return;
    }
    uis->activeCoolDownTxt->SetText(
        TableExtension::GetLanguageTextFormat(OpeningLeftText, UIManagerExtension::FormatTime(-time)));
    const int nextTry = Archive::UpdateOneLifePassAutoAddTiaoZhanCount();
    // -1 means that no further try is on its way, so the countdown is hidden.
    uis->cooldownTxt->SetVisible(nextTry != -1);
    if (nextTry != -1)
        uis->cooldownTxt->SetText(
            TableExtension::GetLanguageTextFormat(NextTryText, UIManagerExtension::FormatTime(nextTry)));
    const int tries = Archive::GetOneLifePassTiaoZhanCount();
    const bool started = Archive::IsOneLifePassCurIndexStart();
    // The video button is offered just when no try is left and no stage is under way. With 0 tries
    // and a started stage the play button stays, carrying the continue text.
    if (tries <= 0 && !started) {
        if (uis->haveLifeCountCtr) uis->haveLifeCountCtr->SetSelectedPage("no");
        uis->adBtn->SetTitle(TableExtension::GetLanguageTextFormat(TriesText, tries, MaxTries()));
    } else {
        if (uis->haveLifeCountCtr) uis->haveLifeCountCtr->SetSelectedPage("yes");
        uis->playBtn->SetTitle(
            TableExtension::GetLanguageTextFormat(started ? ContinueText : TriesText, tries, MaxTries()));
    }
}

void OneLifePassInfoWindow::Play() {
    if (Archive::GetOneLifePassCmpLevelCount() >= Stages) return;
    // Starting a stage costs a try and marks it as started: 2 tries become 1, and coming back to
    // the same started stage costs nothing more. With 0 tries and no started stage the press is
    // ignored.
    if (!Archive::IsOneLifePassCurIndexStart()) {
        if (Archive::GetOneLifePassTiaoZhanCount() <= 0) return;
        Archive::SubOneLifePassTiaoZhanCount();
        Archive::SetOneLifePassCurIndexStart();
    }
    // Must be set before CloseInfo, which otherwise switches the ad scene name back to the main
    // one.
    clickPlay = true;
    CloseInfo();
    LogicSceneManager::Singleton().EnterScene("OneLifePassScene");
}

void OneLifePassInfoWindow::PlayByVideo() {
    AdSdkManager* ads = AdSdkManager::Instance();
    if (!ads) return;
    engine::Handle<OneLifePassInfoWindow> self(this);
    ads->ShowVideo(AdSceneId::OneLifePassAddTiaoZhanCount, [self] {
        OneLifePassInfoWindow* window = self.Get();
        if (!window || window->IsClose()) return;
        // The video's try is added before Play runs, which spends it at once on a stage not yet
        // started: 0 becomes 1 and then 0 again.
        Archive::AddOneLifePassTiaoZhanCount(1);
        window->Refresh();
        window->Play();
    });
}

// Closes for the button, the timer and Play alike. Unless Play asked for it, the ad scene name set
// in OnShown goes back to main; the flag is then cleared so that it covers one close.
void OneLifePassInfoWindow::CloseInfo() {
    CloseSelf();
    if (!clickPlay)
        if (AdSdkManager* ads = AdSdkManager::Instance()) ads->SetCurrentScene(AdSdkManager::SceneName::main);
    clickPlay = false;
}
