#include <algorithm>
#include <any>
#include <chrono>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/design_tables/DesignEnums.h"
#include "foundation/save/Archive.h"
#include "tests/e2e/LobbyFixture.h"
#include "tests/game_support/LayoutSweep.h"
#include "ui/framework/RewardItem.h"
#include "ui/framework/UIManagerExtension.h"
#include "ui/screens/common/GuideWindow.h"

namespace {

using testing_support::LayoutFinding;
using testing_support::LayoutSweep;
using Kind = LayoutFinding::Kind;

// How the game opens a window: the layer and message it sends (and the payload of that message),
// read from the code that opens it. Windows kept open beside it are named (the guide points at
// the lobby).
struct Opener {
    std::string name;
    std::function<void(UIManager&)> open;
    std::vector<std::string> keep = {};
    std::string label = {};   // the sweep's name for it when a window is swept more than once
    bool movesClock = false;  // swept after the others, which see the install's first morning
};

void OnHud(UIManager& ui, const std::string& name) {
    ui.Open(name, UILayer::HUD1);
}

const CarItem* CarNotOwned() {
    for (const CarItem* car : ConfigsManager::Instance().CarSet.getList())
        if (!Archive::HaveCar(car->id())) return car;
    return nullptr;
}

const CarItem* CarOwned() {
    for (const CarItem* car : ConfigsManager::Instance().CarSet.getList())
        if (Archive::HaveCar(car->id())) return car;
    return nullptr;
}

void OpenLobby(UIManager& ui) {
    ui.Open("MainWindow", UILayer::MainUI);
    ui.SendMessage("MainWindow", 4);
}

// The lobby with one of its pages chosen, as its tabs choose them.
void OpenLobbyAt(UIManager& ui, const std::string& page) {
    OpenLobby(ui);
    if (auto* lobby = dynamic_cast<MainWindow*>(ui.GetWindow("MainWindow")); lobby && lobby->uis)
        lobby->uis->pageCtr->SetSelectedPage(page);
}

// Every window with the open path the game takes to it; a window the game never opens by itself
// (no caller in the game) is opened on the HUD layer as its screen code expects.
std::vector<Opener> Openers(const std::shared_ptr<ManualWallClock>& clock) {
    const UIManagerExtension::RewardList rewards{{1, 20}, {2, 500}};
    std::vector<Opener> list = {
        {"MainWindow", OpenLobby, {}},
        {"MainWindow", [](UIManager& ui) { OpenLobbyAt(ui, "car"); }, {}, "MainWindow car page"},
        {"MainWindow", [](UIManager& ui) { OpenLobbyAt(ui, "shop"); }, {}, "MainWindow shop page"},
        {"BattleWindow", [](UIManager& ui) { ui.OpenWithMsg("BattleWindow", UILayer::HUD1, 2); }, {}},
        {"EndWindow", [](UIManager& ui) { ui.Open("EndWindow", UILayer::HUD1, true, 0); }, {}},
        {"FailWindow", [](UIManager& ui) { ui.Open("FailWindow", UILayer::HUD1, true, 0); }, {}},
        {"PauseWindow", [](UIManager& ui) { ui.OpenWithMsg("PauseWindow", UILayer::HUD1, 2); }, {}},
        {"CarAttributeWindow",
         [](UIManager& ui) { ui.OpenWithMsg("CarAttributeWindow", UILayer::HUD1, 1, CarOwned()); },
         {}},
        {"CarComponentWindow",
         [](UIManager& ui) { ui.OpenWithMsg("CarComponentWindow", UILayer::HUD1, 1, CarOwned()); },
         {}},
        {"TipsWindow", [](UIManager& ui) { UIManagerExtension::ShowTip(ui, "Not enough coins"); }, {}},
        {"RewardWindow",
         [rewards](UIManager& ui) { ui.OpenWithMsg("RewardWindow", UILayer::HUD3, 3, rewards); },
         {}},
        {"TryOutWindow",
         [](UIManager& ui) {
             const CarItem* car = CarNotOwned();
             ui.OpenWithMsg("TryOutWindow", UILayer::HUD1, 1, car ? car->id() : 0);
         },
         {}},
        {"VersionUpdateWindow",
         [](UIManager& ui) { ui.Open("VersionUpdateWindow", UILayer::Notice, true); },
         {}},
        {"OfflineRewardWindow",
         [](UIManager& ui) { ui.OpenWithMsg("OfflineRewardWindow", UILayer::HUD1, 1, std::int32_t{120}); },
         {}},
        {"ItemFlyWindow",
         [rewards](UIManager& ui) {
             ui.OpenWithMsg("ItemFlyWindow", UILayer::Notice, 1,
                            UIManagerExtension::FlyPayload{{{384, 831.5f, 0}, {100, 100, 0}}, rewards});
         },
         {}},
        {"OpenBaoXiangWindow",
         [rewards](UIManager& ui) {
             ui.OpenWithMsg("OpenBaoXiangWindow", UILayer::HUD3, 1,
                            UIManagerExtension::BaoXiangPayload{rewards, {}});
         },
         {}},
        {"OneLifePassInfoWindow",
         [clock](UIManager& ui) {
             // The overview shows while an opening of the pass runs (the first one, 15 hours after the
             // install); it closes itself otherwise.
             Archive::SetTotalPassLevelCount(ConfigsManager::Instance()
                                                 .AnythingSet.GetItem(AnythingId::OneLifePassMinLevels)
                                                 ->intValue());
             clock->Advance(std::chrono::hours(15) + std::chrono::minutes(1));
             ui.Open("OneLifePassInfoWindow", UILayer::HUD1);
         },
         {},
         "",
         true},
        {"OneLifePassWindow",
         [](UIManager& ui) { ui.Open("OneLifePassWindow", UILayer::MainUI, true, 0); },
         {}},
        {"RateWindow",
         [](UIManager& ui) { ui.OpenWithMsg("RateWindow", UILayer::HUD1, 1, std::function<void()>()); },
         {}},
        {"GuideWindow",
         [](UIManager& ui) {
             OpenLobby(ui);
             auto* lobby = dynamic_cast<MainWindow*>(ui.GetWindow("MainWindow"));
             engine::ui::Widget* target = lobby && lobby->uis ? lobby->uis->battleBtn.Get() : nullptr;
             ui.OpenWithMsg(GuideWindow::kName, UILayer::Guide, GuideWindow::kMsgTarget, target);
         },
         {"MainWindow"}},
        {"BossMainWindow", [](UIManager& ui) { ui.Open("BossMainWindow", UILayer::MainUI, true, 0); }, {}},
        {"DaFuWengMainWindow", [](UIManager& ui) { ui.Open("DaFuWengMainWindow", UILayer::MainUI); }, {}},
        {"DaFuWengAIBattleSuccessWindow",
         [](UIManager& ui) {
             ui.OpenWithMsg("DaFuWengAIBattleSuccessWindow", UILayer::HUD3, 1, std::pair<int, int>(120, 80));
         },
         {}},
        {"DaFuWengAIBattleFailWindow",
         [](UIManager& ui) {
             ui.OpenWithMsg("DaFuWengAIBattleFailWindow", UILayer::HUD3, 1, std::pair<int, int>(80, 120));
         },
         {}},
        {"DaFuWengBaoXiangWindow",
         [rewards](UIManager& ui) { ui.OpenWithMsg("DaFuWengBaoXiangWindow", UILayer::HUD3, 1, rewards); },
         {}},
        {"OpenUrlWindow",
         [](UIManager& ui) { UIManagerExtension::OpenUrl(ui, "https://example.org/privacy"); },
         {}},
    };
    for (const char* hud3 : {"OneLifePassFunctionTipWindow", "NewBossUnlockWindow", "LanTuShopWindow",
                             "DaFuWengRandomEventRewardWindow", "DaFuWengAIBattleGiveUpTipWindow",
                             "DaFuWengTangGuoLevelInfosWindow"})
        list.push_back(
            {hud3, [name = std::string(hud3)](UIManager& ui) { ui.Open(name, UILayer::HUD3); }, {}});
    return list;
}

// How a finding that stays in the list was settled.
enum class Settled {
    FixedSeparately,  // another change fixes it at the same time; the entry leaves when that lands
    Reported,         // a fault outside this sweep's reach, reported to whoever owns the place
    Deliberate,       // meant so
};

// A finding the sweep expects: the window (or the sweep's name for a page of it), the end of the
// control's path, its kind, how it was settled and why.
struct Expected {
    const char* window;
    const char* control;
    Kind kind;
    Settled settled;
    const char* reason;
};


const std::vector<Expected>& ExpectedFindings() {
    using S = Settled;
    static const std::vector<Expected> expected = {
        {"ItemFlyWindow", "FlyCount/countTxt", Kind::TextOverlaps, S::Deliberate,
         "the flying coin and diamond counts leave from the same point and part on their way"},
    };
    return expected;
}

bool Matches(const Expected& e, const std::string& window, const LayoutFinding& f) {
    const std::string control = e.control;
    return window == e.window && f.kind == e.kind && f.control.size() >= control.size() &&
           f.control.compare(f.control.size() - control.size(), control.size(), control) == 0;
}

class WindowSweepTest : public LobbyFixture {
protected:
    // Opens one window the way the game does, lets its open animation run, closes what else came up
    // with it, and returns its findings.
    std::vector<LayoutFinding> Sweep(const Opener& opener) {
        // The lobby goes back to its battle page before it closes, as a player leaves it: the shop
        // page lets go of the day-change event only when another page is chosen.
        if (auto* lobby = Window<MainWindow>("MainWindow"); lobby && lobby->uis)
            lobby->uis->pageCtr->SetSelectedPage("battle");
        Ui().CloseAllWindow(true);
        Frames(2);
        opener.open(Ui());
        Seconds(0.5f);
        for (const auto& info : Ui().GetWindowInfos()) {
            const bool kept =
                std::find(opener.keep.begin(), opener.keep.end(), info->scptName) != opener.keep.end();
            if (info->scptName != opener.name && !kept && Ui().IsOpen(info->scptName))
                Ui().Close(info->scptName);
        }
        Frames(2);
        BaseWindow* window = Ui().GetWindow(opener.name);
        if (!window || !window->IsShow())
            return {{Kind::Unreachable, opener.name, "the window did not open"}};
        return LayoutSweep::Scan(window, GuideHandsOn);
    }
};

TEST_F(WindowSweepTest, EveryWindowShowsItsControlsWithinReachAndItsTextsWhole) {
    ASSERT_TRUE(LayoutSweep::CanMeasureTexts()) << "the font files are not installed";
    std::vector<Opener> sweeps = Openers(clock);
    for (const auto& info : Ui().GetWindowInfos())
        if (std::none_of(sweeps.begin(), sweeps.end(),
                         [&](const Opener& o) { return o.name == info->scptName; }))
            sweeps.push_back(
                {info->scptName, [name = info->scptName](UIManager& ui) { OnHud(ui, name); }, {}});
    std::vector<bool> seen(ExpectedFindings().size(), false);
    for (const Opener& sweep : sweeps) {
        const std::string label = sweep.label.empty() ? sweep.name : sweep.label;
        for (const LayoutFinding& f : Sweep(sweep)) {
            bool expected = false;
            for (std::size_t i = 0; i < ExpectedFindings().size(); ++i)
                if (Matches(ExpectedFindings()[i], label, f)) expected = seen[i] = true;
            EXPECT_TRUE(expected) << label << ": " << f.Text();
        }
    }
    EXPECT_GE(Ui().GetWindowInfos().size(), 50u) << "the registry lost windows";
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const Expected& e = ExpectedFindings()[i];
        if (seen[i]) continue;
        // A fix that landed elsewhere leaves its entry behind: say so, it is no fault of the windows.
        if (e.settled != Settled::Deliberate)
            std::cout << "no longer found, remove the entry: " << e.window << " " << e.control << "\n";
        else
            ADD_FAILURE() << "expected finding not seen: " << e.window << " " << e.control << " ("
                          << LayoutFinding::KindName(e.kind) << ")";
    }
}

}  // namespace
