/*
 * Shows a beaten boss's rewards and pays them when the player leaves. Building the page remembers
 * the boss index and then advances the saved one; Collect finds the boss again by the remembered
 * index, pays and returns to the lobby. The end button pays once and a video pays double,
 * whichever reaches Collect first.
 */
#include "ui/screens/boss/BossEndWindow.h"

#include "channel/ads/AdSdkManager.h"
#include "engine/ui/Button.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/save/Archive.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/bindings/MainBossEndWindowCollect.h"
#include "ui/screens/boss/BossWindowKit.h"

namespace {
constexpr const char* DoubleVideo = "BossDouble";

// The boss of the selected group at `index`, however far the saved index has moved since.
const bossItem* BossAt(int index) {
    // An unknown group or an index outside it gives null, for which BossWindowKit::Rewards returns
    // an empty list.
    const ConfigsManager& tables = ConfigsManager::Instance();
    const bossSelectItem* group = tables.bossSelectSet.GetItem(Archive::GetSelectBoss());
    if (!group || index < 0 || index >= static_cast<int>(group->bossIds().size())) return nullptr;
    return tables.bossSet.GetItem(group->bossIds()[static_cast<std::size_t>(index)]);
}
}  // namespace

BossEndWindow::BossEndWindow() : BoundWindow("BossEndWindow") {}
BossEndWindow::~BossEndWindow() = default;

void BossEndWindow::OnPageBuilt() {
    uis->endBtn->clicked.Set([this] { Collect(1); });
    uis->adGetBtn->clicked.Set([this] { CollectByVideo(); });
    BossWindowKit::FillRewards(uis->rewardList.Get(), Archive::GetBossCfg());
    // The cells above and this index must be read before the advance: with 2 saved, curBosslevel
    // keeps 2 while the archive moves on to 3.
    curBosslevel = Archive::GetBossLevel();
    Archive::AddBossLevel();
}

void BossEndWindow::OnShown() {
    if (AdSdkManager* ads = AdSdkManager::Instance()) ads->ShowBanner(true);
}

void BossEndWindow::CollectByVideo() {
    AdSdkManager* ads = AdSdkManager::Instance();
    if (!ads) return;
    engine::Handle<BossEndWindow> self(this);
    ads->ShowVideo(DoubleVideo, [self] {
        if (BossEndWindow* window = self.Get(); window && !window->IsClose()) window->Collect(2);
    });
}

void BossEndWindow::Collect(int multiplier) {
    if (collected) return;
    collected = true;
    // Looked up by curBosslevel because Archive::GetBossCfg would now follow the advanced index. A
    // count of 50 pays 100 after a video.
    const auto rewards = BossWindowKit::Rewards(BossAt(curBosslevel), multiplier);
    UIManagerExtension::ShowRewards(UIManager::Singleton(), rewards, uis->endBtn.Get(), "boss_double", false);
    AdSdkManager* ads = AdSdkManager::Instance();
    if (ads) {
        ads->ReportResConsume("Boss挑战成功资源获取", rewards, 1, 1);
        ads->ShowInter();
    }
    CloseSelf();
    BossWindowKit::BackToLobby();
}
