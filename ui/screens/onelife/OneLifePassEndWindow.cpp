/*
 * Pays a cleared stage's reward and moves the run on. Showing the window draws the reward count
 * once and keeps it; the plain buttons then collect it once, and the video button collects it
 * twice over. Both routes meet in Collect, which pays, closes the window and either loads the next
 * stage or starts the run afresh from the main scene.
 */
#include "ui/screens/onelife/OneLifePassEndWindow.h"

#include "channel/ads/AdSdkManager.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/design_tables/TableExtension.h"
#include "foundation/save/Archive.h"
#include "foundation/scenes/LogicSceneManager.h"
#include "gameplay/onelife/OneLifePassScene.h"
#include "ui/framework/UILayer.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerExtension.h"
#include "ui/framework/bindings/MainOneLifePassEndWindowCollect.h"

namespace {
constexpr const char* DoubleVideo = "ChallengeDouble";
constexpr int NextStageText = 1918;
constexpr int LastStageText = 1919;
}  // namespace

OneLifePassEndWindow::OneLifePassEndWindow() : BoundWindow("OneLifePassEndWindow") {}
OneLifePassEndWindow::~OneLifePassEndWindow() = default;

void OneLifePassEndWindow::OnPageBuilt() {
    uis->endBtn->clicked.Set([this] { Collect(1, uis->endBtn.Get()); });
    uis->end1Btn->clicked.Set([this] { Collect(1, uis->end1Btn.Get()); });
    uis->adGetBtn->clicked.Set([this] { CollectByVideo(); });
    auto* scene = LogicSceneManager::Singleton().GetCurScene<OneLifePassScene>();
    // The running scene's row is preferred; without such a scene the current challenge is looked
    // up instead. With no row at all the page falls to "no".
    challengeCfg = scene ? scene->oneLifePassLevelCfg : OneLifePassScene::CurrentChallenge();
    if (uis->haveAdCtr)
        uis->haveAdCtr->SetSelectedPage(challengeCfg && challengeCfg->isDouble() ? "yes" : "no");
}

void OneLifePassEndWindow::OnShown() {
    if (AdSdkManager* ads = AdSdkManager::Instance()) ads->ShowBanner(true);
    const int cleared = Archive::GetOneLifePassCmpLevelCount();
    rewardCfg = Archive::GetOneLifeCurLevelRewardCfg();
    rewardCount = 0;
    if (rewardCfg && !rewardCfg->count().empty()) {
        // The count is drawn here and not in Collect, so the player is paid the number shown on
        // the item.
        rewardCount = DrawCount(*rewardCfg);
        UIManagerExtension::SetItemInfo(uis->item.root.Get(), rewardCfg->itemId(), rewardCount);
    }
    uis->endBtn->SetTitle(
        TableExtension::GetLanguageText(cleared >= Stages - 1 ? LastStageText : NextStageText));
}

int OneLifePassEndWindow::DrawCount(const RewardItemItem& row) {
    const auto& range = row.count();
    if (range.empty()) return 0;
    const int low = range[0];
    const int high = range.size() > 1 ? range[1] : low;
    // Counts of {5, 9} give 5 to 8, and {5, 6} can give only 5. A single {5}, or a reversed pair
    // such as {9, 5}, returns its first number without a draw.
    return high > low ? engine::Random::Between(low, high) : low;
}

void OneLifePassEndWindow::CollectByVideo() {
    AdSdkManager* ads = AdSdkManager::Instance();
    if (!ads) return;
    engine::Handle<OneLifePassEndWindow> self(this);
    ads->ShowVideo(DoubleVideo, [self] {
        if (OneLifePassEndWindow* window = self.Get(); window && !window->IsClose())
            window->Collect(2, window->uis->adGetBtn.Get());
    });
}

void OneLifePassEndWindow::Collect(int multiplier, const engine::ui::Widget* from) {
    // All three buttons end here, so this flag keeps a second press or a late video from paying
    // again.
    if (collected) return;
    collected = true;
    AdSdkManager* ads = AdSdkManager::Instance();
    if (rewardCfg) {
        // A drawn count of 6 pays 6 from the plain buttons and 12 after the video; the same total
        // goes to the report.
        const int count = multiplier * rewardCount;
        UIManagerExtension::ShowRewards(UIManager::Singleton(), rewardCfg->itemId(), count, from,
                                        "challenge_double");
        if (ads) ads->ReportResConsume("一命通关模式资源获取", count, rewardCfg->itemId(), 1);
    }
    if (ads) ads->ShowInter();
    CloseSelf();
    LogicSceneManager& scenes = LogicSceneManager::Singleton();
    if (Archive::GetOneLifePassCmpLevelCount() < Stages) {
        scenes.SendMessage("LoadLevel");
        return;
    }
    // The reset comes before the overview opens, because that window reads the cleared count from
    // the archive when it is shown.
    Archive::ResetOneLifePass();
    scenes.EnterScene("MainScene");
    scenes.SendMessage("LoadLevel");
    UIManager::Singleton().Open("OneLifePassInfoWindow", UILayer::HUD1);
}
