/*
 * Paints the run's progress onto a bar of numbered cells and leads back to the main scene.
 * Progress is read from the save on each showing and not kept in the window. The back button and
 * the system back key share one way out.
 */
#include "ui/screens/onelife/OneLifePassWindow.h"

#include <string>

#include "channel/ads/AdSdkManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TextField.h"
#include "foundation/save/Archive.h"
#include "foundation/scenes/LogicSceneManager.h"
#include "ui/framework/bindings/MainOneLifePassWindowCollect.h"

OneLifePassWindow::OneLifePassWindow() : BoundWindow("OneLifePassWindow") {}
OneLifePassWindow::~OneLifePassWindow() = default;

void OneLifePassWindow::OnPageBuilt() {
    uis->backBtn->clicked.Set([this] { Back(); });
}

void OneLifePassWindow::OnShown() {
    engine::ui::ListView* bar = uis->levelBar.barList.Get();
    if (!bar) return;
    const int cleared = Archive::GetOneLifePassCmpLevelCount();
    // Bounded by both the stage count and the cells present. With 3 cleared, cells 0 to 2 turn
    // "old", cell 3 "current" and the rest "will"; with 9 cleared no cell is current.
    for (int i = 0; i < Stages && i < bar->NumChildren(); ++i) {
        auto* cell = dynamic_cast<engine::ui::Panel*>(bar->GetChildAt(i));
        if (!cell) continue;
        if (engine::ui::Controller* state = cell->GetController("levelState"))
            state->SetSelectedPage(i < cleared ? "old" : i == cleared ? "current" : "will");
        if (auto* id = cell->GetChild<engine::ui::TextField>("idTxt")) id->SetText(std::to_string(i + 1));
    }
}

void OneLifePassWindow::Back() {
    if (AdSdkManager* ads = AdSdkManager::Instance()) ads->SetCurrentScene(AdSdkManager::SceneName::main);
    LogicSceneManager& scenes = LogicSceneManager::Singleton();
    scenes.EnterScene("MainScene");
    scenes.SendMessage("LoadLevel");
}
