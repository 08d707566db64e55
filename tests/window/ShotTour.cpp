// Screenshots of screens the autoplay player never stops on, for CI to check: each walk boots the
// real game on the built content from a new install, drives it with the tests' taps and drags
// through the input source, and writes the frame it ends on through the window renderer to the
// file named by SHOT_FILE. Run one walk at a time (--gtest_filter=ShotTour.NAME) under a display.
#include <any>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "app/GameOptions.h"
#include "app/WindowRun.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Stage.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/save/Archive.h"
#include "gameplay/cars/CarPlayer.h"
#include "gameplay/level/LevelRuntime.h"
#include "tests/game_support/GameFixture.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/bindings/MainDuanWeiWindowCollect.h"
#include "ui/framework/bindings/MainMainWindowCollect.h"
#include "ui/framework/bindings/MainSignWindowCollect.h"
#include "ui/framework/bindings/MainTryOutWindowCollect.h"
#include "ui/screens/daily/SignWindow.h"
#include "ui/screens/main/DuanWeiWindow.h"
#include "ui/screens/main/MainWindow.h"
#include "ui/screens/main/TryOutWindow.h"

namespace {

// The booted game with a hidden window whose renderer draws the walk's last frame.
class ShotTour : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        const char* file = std::getenv("SHOT_FILE");
        ASSERT_TRUE(file && *file) << "SHOT_FILE names the picture to write";
        GameOptions options;
        options.screenshot = file;
        std::string problem;
        window = WindowRun::Open(options, 1, problem);
        ASSERT_NE(window, nullptr) << problem;
        // The window's screen size and interface scale hold from the first boot frame, as in the game.
        window->BeforeFrame();
        ASSERT_NE(Boot(), nullptr);
        Step(2);
    }
    void TearDown() override {
        window.reset();
        GameFixture::TearDown();
    }

    static UIManager& Ui() { return UIManager::Singleton(); }
    template <class W>
    static W* Window(const std::string& name) {
        return dynamic_cast<W*>(Ui().GetWindow(name));
    }

    // Frames as the game's window runs them: its screen and input first.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            window->BeforeFrame();
            Frames(1);
        }
    }
    // Steps until `done` holds (bounded); whether it did.
    template <class F>
    bool StepUntil(F done, int frames = 600) {
        for (int i = 0; i < frames && !done(); ++i) Step(1);
        return done();
    }
    void Tap(const engine::ui::Widget* widget) {
        TapInput(widget);
        Step(30);  // the tap's window transitions settle
    }
    // A finger drawn upwards over `widget`, which scrolls a list towards its foot.
    void DragUp(const engine::ui::Widget* widget) {
        const engine::Vector2 at = widget->LocalToGlobal({widget->GetWidth() / 2, widget->GetHeight() / 2});
        const float height = engine::ui::Stage::ScreenHeight(), reach = widget->GetHeight() / 3;
        engine::Input::Source().TouchBegin(0, {at.x, height - (at.y + reach)});
        Step(1);
        for (int i = 1; i <= 8; ++i) {
            engine::Input::Source().TouchMove(0, {at.x, height - (at.y + reach - 2 * reach * i / 8.0f)});
            Step(1);
        }
        engine::Input::Source().TouchEnd(0, {at.x, height - (at.y - reach)});
        Step(1);
    }
    // The lobby as a new player reaches it: today's sign-in reward claimed, which closes its window.
    MainWindow* Lobby() {
        if (!StepUntil([] { return Ui().IsOpen("SignWindow"); })) ADD_FAILURE() << "no sign-in window";
        auto* sign = Window<SignWindow>("SignWindow");
        if (!sign || !sign->uis) return nullptr;
        Tap(sign->uis->getBtn.Get());
        if (!StepUntil([] { return Ui().GetTopWindow() == "MainWindow"; }))
            ADD_FAILURE() << "the main menu is not on top but " << Ui().GetTopWindow();
        auto* lobby = Window<MainWindow>("MainWindow");
        return lobby && lobby->uis ? lobby : nullptr;
    }
    // The lobby's page behind one of its tabs, opened by a tap and left `frames` to settle.
    void LobbyPage(engine::Handle<engine::ui::Button> MainMainWindowCollect::*tab, const std::string& page,
                   int frames) {
        MainWindow* lobby = Lobby();
        ASSERT_NE(lobby, nullptr);
        Tap(((*lobby->uis).*tab).Get());
        ASSERT_EQ(lobby->SelectedPage(), page);
        Step(frames);
    }
    void Shoot() {
        Step(1);
        EXPECT_EQ(window->AfterFrame(1), std::optional<int>(0)) << "the picture was not written";
    }

    std::unique_ptr<WindowRun> window;
};

// The race of the level after the first one won, in the same process: the autoplay player plays
// on, losing or winning, until a won level is behind it, and the next race is shot ten seconds
// after its heads-up window opened.
TEST_F(ShotTour, RaceAfterAWin) {
    int won = 0;
    Autoplay player({20, false, Autoplay::Mode::Normal}, [&won](const Autoplay::Line& line) {
        std::printf("%s\n", line.Text().c_str());
        if (line.won) ++won;
    });
    int racing = 0;
    for (int frame = 0; frame < 40000 && racing < 600 && !player.Done(); ++frame) {
        Step(1);
        player.Step();
        racing = won > 0 && Ui().GetTopWindow() == "BattleWindow" ? racing + 1 : 0;
    }
    ASSERT_TRUE(player.Stuck().empty()) << player.Stuck();
    ASSERT_EQ(racing, 600) << "no race after a won level";
    Shoot();
}

TEST_F(ShotTour, MenuAfterSignIn) {
    ASSERT_NE(Lobby(), nullptr);
    Step(120);  // the last of the sign-in's coins lands about 100 frames after the claim
    Shoot();
}

TEST_F(ShotTour, LadderFoot) {
    // A player with enough levels behind them for the rank button.
    Archive::SetTotalPassLevelCount(
        ConfigsManager::Instance().AnythingSet.GetItem(AnythingId::RankButtonMinLevels)->intValue());
    MainWindow* lobby = Lobby();
    ASSERT_NE(lobby, nullptr);
    Step(2);
    ASSERT_TRUE(lobby->uis->BattlePage.duanweiBtn->IsVisible());
    Tap(lobby->uis->BattlePage.duanweiBtn.Get());
    auto* ladder = Window<DuanWeiWindow>("DuanWeiWindow");
    ASSERT_TRUE(ladder && ladder->uis);
    engine::ui::ListView* list = ladder->uis->content.allList.Get();
    engine::ui::ScrollArea* scroll = list->GetScrollArea();
    ASSERT_NE(scroll, nullptr);
    for (int i = 0; i < 40 && !scroll->AtBottom(); ++i) {
        DragUp(list);
        Step(20);
    }
    ASSERT_TRUE(scroll->AtBottom());
    Step(60);
    Shoot();
}

TEST_F(ShotTour, GarageOwnedAfterUnowned) {
    MainWindow* lobby = Lobby();
    ASSERT_NE(lobby, nullptr);
    Tap(lobby->uis->carBtn.Get());
    ASSERT_EQ(lobby->SelectedPage(), "car");
    engine::ui::ListView* list = lobby->uis->CarsPage.carList.Get();
    int owned = -1, unowned = -1;
    for (int i = 0; i < list->NumChildren(); ++i)
        if (const auto* id = std::any_cast<std::int32_t>(&list->GetChildAt(i)->data)) {
            if (Archive::HaveCar(*id) && owned < 0) owned = i;
            if (!Archive::HaveCar(*id) && unowned < 0) unowned = i;
        }
    ASSERT_GE(owned, 0);
    ASSERT_GE(unowned, 0);
    for (const int cell : {unowned, owned}) {
        list->ScrollToView(cell);
        Step(2);
        Tap(list->GetChildAt(cell));
    }
    Step(60);
    Shoot();
}

// The host of the first race in its robot form. The autoplay player does not fill the energy bar
// in its races (it steers round the pickups and seldom kills), so five seconds into the race the
// bar is filled as an energy pickup fills it, and the robot is shot a second after it stood up.
TEST_F(ShotTour, RobotForm) {
    Autoplay player({1, false, Autoplay::Mode::Normal},
                    [](const Autoplay::Line& line) { std::printf("%s\n", line.Text().c_str()); });
    int racing = 0, robot = 0;
    for (int frame = 0; frame < 6000 && robot < 60 && !player.Done(); ++frame) {
        Step(1);
        player.Step();
        const LevelRuntime* level = LevelRuntime::Singleton();
        CarPlayer* host = level ? level->host.Get() : nullptr;
        racing = host && Ui().GetTopWindow() == "BattleWindow" ? racing + 1 : 0;
        if (racing == 300 && !host->isRobot)
            host->energy(host->energy() + static_cast<float>(host->attribute()->transformEnergy()));
        const bool standing = racing > 300 && host->isRobot && !host->IsDead() && host->robotTruck &&
                              host->robotTruck->GetSceneObject()->IsActiveInTree();
        robot = standing ? robot + 1 : 0;
    }
    ASSERT_TRUE(player.Stuck().empty()) << player.Stuck();
    ASSERT_EQ(robot, 60) << "the host did not stand as a robot once its energy bar was full";
    Shoot();
}

// The lobby's shop page as a new player opens it from the menu's tab.
TEST_F(ShotTour, ShopPage) {
    LobbyPage(&MainMainWindowCollect::shopBtn, "shop", 90);
    Shoot();
}

// The garage as a new player first opens it: the current car on its turntable, after it has
// settled there.
TEST_F(ShotTour, GarageShowsItsCar) {
    LobbyPage(&MainMainWindowCollect::carBtn, "car", 150);
    Shoot();
}

// The trial-car offer over the lobby, as its popup opens it: the car turning on its stage, drawn in
// the window's scene loader.
TEST_F(ShotTour, TryOutOfferShowsItsCar) {
    ASSERT_NE(Lobby(), nullptr);
    int offered = 0;
    for (const CarItem* car : ConfigsManager::Instance().CarSet.getList())
        if (!Archive::HaveCar(car->id())) {
            offered = car->id();
            break;
        }
    ASSERT_NE(offered, 0) << "a new player owns every car";
    Ui().OpenWithMsg("TryOutWindow", UILayer::HUD1, 1, offered);
    auto* offer = Window<TryOutWindow>("TryOutWindow");
    ASSERT_TRUE(offer && offer->uis);
    Step(150);
    ASSERT_TRUE(offer->uis->sceneLoader->GetCameraTarget()) << "the loader shows no camera";
    Shoot();
}

}  // namespace
