#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/Physics.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Stage.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/save/Archive.h"
#include "foundation/save/WallClock.h"
#include "foundation/scenes/LogicSceneManager.h"
#include "gameplay/board/DaFuWengScene.h"
#include "gameplay/boss/BossScene.h"
#include "gameplay/cars/CarBase.h"
#include "gameplay/cars/CarDaFuWeng.h"
#include "gameplay/cars/CarPlayer.h"
#include "gameplay/level/LevelRuntime.h"
#include "gameplay/modes/MainScene.h"
#include "ui/framework/BaseWindow.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/common/GuideWindow.h"

namespace {

constexpr int kSettleFrames = 5;
constexpr int kReadFrames = 60;  // a second on an end screen
constexpr float kLookAhead = 30;
constexpr float kLanes[] = {-4, -2, 0, 2, 4};
constexpr int kDiceItem = 3;
constexpr int kCandyItem = 4;
// Frames the board stays quiet after a throw before its line is written: the candy the die paid
// is still flying to its counter until then.
constexpr int kBoardQuietSteps = 120;
// Frames a chest window is watched before it is confirmed.
constexpr int kChestWatchSteps = 150;
// Frames a throw may take to set the die rolling before it is tried again.
constexpr int kThrowTakeSteps = 120;

UIManager& Ui() {
    return UIManager::Singleton();
}

// A named child anywhere under `root`, depth first.
engine::ui::Widget* FindChild(engine::ui::Panel* root, const char* name) {
    if (!root) return nullptr;
    if (engine::ui::Widget* direct = root->GetChild(name)) return direct;
    for (const auto& child : root->Children())
        if (auto* panel = dynamic_cast<engine::ui::Panel*>(child.get()))
            if (engine::ui::Widget* found = FindChild(panel, name)) return found;
    return nullptr;
}

engine::ui::Widget* WindowChild(const std::string& window, const char* name) {
    BaseWindow* win = Ui().GetWindow(window);
    return win ? FindChild(win->GetContentPane(), name) : nullptr;
}

// On the stage and drawn: neither it nor a parent is hidden, by its own flag or by a page.
bool Shown(const engine::ui::Widget* widget) {
    if (!widget || !widget->IsOnStage()) return false;
    for (const engine::ui::Widget* w = widget; w; w = w->GetDisplayParent())
        if (!w->IsShownByPages()) return false;
    return true;
}

bool GuideOpen() {
    return Ui().IsOpen("GuideWindow");
}

int TuningInt(AnythingId id) {
    const AnythingItem* row = ConfigsManager::Instance().AnythingSet.GetItem(id);
    return row ? row->intValue() : 0;
}

std::string Clock(int seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

const char* GridName(DaFuWengGridType type) {
    switch (type) {
        case DaFuWengGridType::Empty:
            return "empty";
        case DaFuWengGridType::Coin:
            return "coins";
        case DaFuWengGridType::Diamond:
            return "diamonds";
        case DaFuWengGridType::RandomEvent:
            return "random event";
        case DaFuWengGridType::Start:
            return "start";
        case DaFuWengGridType::BaoXiang:
            return "chest";
        case DaFuWengGridType::Enemy:
            return "duel";
        case DaFuWengGridType::Teleport:
            return "teleport";
        case DaFuWengGridType::TangGuo:
            return "candy";
    }
    return "unknown";
}

// The windows of one race mode: the one that ends a won run and the one a dead host brings, with
// the buttons a player answers them by.
struct RaceScreens {
    const char* win;
    const char* collect;      // takes the plain reward
    const char* collectElse;  // takes it where a page hides collect; none where collect always shows
    const char* doubled;      // the video that multiplies it
    const char* fail;
    const char* exit;      // gives the run up; none where a countdown does
    const char* exitElse;  // gives it up where a page hides exit
    const char* revive;    // the video that brings the host back
};

// The button of two that does one thing on a window whose pages show one or the other.
const char* ShownOf(const char* window, const char* first, const char* second) {
    return second && !Shown(WindowChild(window, first)) ? second : first;
}

constexpr RaceScreens kNormalScreens{"EndWindow",  "closeBtn", nullptr, "endBtn",
                                     "FailWindow", nullptr,    nullptr, "adBtn"};
constexpr RaceScreens kBossScreens{"BossEndWindow",  "endBtn",  nullptr, "adGetBtn",
                                   "BossFailWindow", "exitBtn", nullptr, "adBtn"};
constexpr RaceScreens kOneLifeScreens{
    "OneLifePassEndWindow", "endBtn", "end1Btn", "adGetBtn", "OneLifePassFailWindow", "exitBtn",
    "chongxintiaozhanBtn",  "adBtn"};

}  // namespace

// A mode's driver: it looks at the top window after a frame and answers it.
class Autoplay::Driver {
public:
    explicit Driver(Autoplay& play) : play(play) {}
    virtual ~Driver() = default;
    virtual void Step(const std::string& top) = 0;
    virtual std::string HeldBack() const { return {}; }

protected:
    Autoplay& play;
};

// A mode that races: the way to a start touch is the mode's own; the race, its steering and the
// answers to the result and fail windows are shared.
class Autoplay::RaceDriver : public Autoplay::Driver {
public:
    RaceDriver(Autoplay& play, Mode mode, const RaceScreens& screens)
        : Driver(play), mode(mode), screens(screens) {}

    void Step(const std::string& top) override {
        switch (phase) {
            case Phase::Road:
                Road(top);
                break;
            case Phase::Racing:
                Drive(top);
                break;
            case Phase::Won:
                OnWon();
                break;
            case Phase::Failed:
                OnFailed();
                break;
        }
    }
    // A run is under way: its screens come before anything else.
    bool Busy() const { return phase != Phase::Road; }

protected:
    // The way from wherever the player stands to a start touch, which calls Begin.
    virtual void Road(const std::string& top) = 0;
    // Whether the fail window's video is worth a try for this death.
    virtual bool CanRevive() const { return true; }
    // What a mode adds to its line when a run starts and when it ends.
    virtual void OnBegin(Line&) {}
    virtual void OnFinish(Line&) {}

    // Touches the 3D view to start the run, once a level with its host stands.
    void Begin() {
        LevelRuntime* runtime = LevelRuntime::Singleton();
        if (!runtime || !runtime->host.Get() || !play.TouchView()) return;
        line = {};
        line.mode = mode;
        line.levelId = runtime->levelCfg ? runtime->levelCfg->id() : 0;
        coinsAtStart = Archive::GetCoin();
        diamondsAtStart = Archive::GetDiamond();
        rebirthsSeen = runtime->statistics->rebirthCount;
        videoAsked = false;
        revives = 0;
        OnBegin(line);
        phase = Phase::Racing;
        play.Settle(2);
    }

    int revives = 0;  // revives of this run

private:
    enum class Phase { Road, Racing, Won, Failed };

    void Drive(const std::string& top) {
        LevelRuntime* runtime = LevelRuntime::Singleton();
        const bool won = top == screens.win;
        if (won || top == screens.fail) {
            play.LiftFinger();
            if (runtime) {
                const LevelStatistics& s = *runtime->statistics;
                const Actor* host = won ? runtime->HostActor() : nullptr;
                line.rank = host ? host->rank() : s.hostRank;
                line.raceTime = s.passUseTime;
                line.kills = s.killAICount;
            }
            phase = won ? Phase::Won : Phase::Failed;
            play.Settle(kReadFrames);  // a player reads the end screen before pressing on
            return;
        }
        if (!runtime || !runtime->host.Get()) return;  // dead, waiting for the fail screen
        if (!play.fingerDown) {
            // After a revive the race screen waits for a new start touch.
            if (play.TouchView()) play.Settle(2);
            return;
        }
        play.Steer(*runtime);
    }

    void OnWon() {
        if (!Ui().IsOpen(screens.win)) {
            Finish(true);
            return;
        }
        const bool doubled =
            play.options.watchAds && !videoAsked && Shown(WindowChild(screens.win, screens.doubled));
        const char* collect = ShownOf(screens.win, screens.collect, screens.collectElse);
        if (play.TapChild(screens.win, doubled ? screens.doubled : collect) && doubled) videoAsked = true;
        if (videoAsked) play.Settle(30);  // the grant closes the screen itself
    }

    void OnFailed() {
        if (Ui().IsOpen(screens.fail)) {
            if (play.options.watchAds && !videoAsked && CanRevive() &&
                play.TapChild(screens.fail, screens.revive)) {
                videoAsked = true;
                play.Settle(60);  // a revive closes the screen; a video that never came leaves it
                return;
            }
            if (screens.exit)
                play.TapChild(screens.fail, ShownOf(screens.fail, screens.exit, screens.exitElse));
            return;  // otherwise the countdown restarts the level
        }
        LevelRuntime* runtime = LevelRuntime::Singleton();
        if (runtime && runtime->statistics->rebirthCount > rebirthsSeen) {
            rebirthsSeen = runtime->statistics->rebirthCount;
            videoAsked = false;
            ++revives;
            phase = Phase::Racing;
            return;
        }
        Finish(false);
    }

    void Finish(bool won) {
        line.won = won;
        line.coins = Archive::GetCoin() - coinsAtStart;
        line.diamonds = Archive::GetDiamond() - diamondsAtStart;
        OnFinish(line);
        play.Report(line);
        phase = Phase::Road;
        play.Settle(kSettleFrames);
    }

    Mode mode;
    RaceScreens screens;
    Phase phase = Phase::Road;
    Line line;
    int coinsAtStart = 0;
    int diamondsAtStart = 0;
    int rebirthsSeen = 0;
    bool videoAsked = false;
};

// The normal levels: popups closed, the race started from the main menu.
class Autoplay::NormalDriver : public Autoplay::RaceDriver {
public:
    explicit NormalDriver(Autoplay& play) : RaceDriver(play, Mode::Normal, kNormalScreens) {}

protected:
    void Road(const std::string& top) override {
        if (play.FollowGuide()) return;
        if (top != "MainWindow" && top != "BattleWindow") {
            play.ClosePopup(top);
            return;
        }
        Begin();
    }
    void OnFinish(Line& l) override { l.passCount = Archive::TotalPassLevelCount(); }
};

// The boss fights: the battle page's boss button, the newest open group, the chosen car's start.
class Autoplay::BossDriver : public Autoplay::RaceDriver {
public:
    explicit BossDriver(Autoplay& play) : RaceDriver(play, Mode::Boss, kBossScreens) {}

protected:
    void Road(const std::string& top) override {
        if (play.FollowGuide()) return;
        if (top == "BossMainWindow") {
            Begin();
        } else if (top == "BossSelectHostCarWindow") {
            play.TapChild(top, "playBtn");
        } else if (top == "BossSelectBossWindow") {
            ChooseGroup(top);
        } else if (top == "MainWindow") {
            play.TapChild(top, "bossBtn");
        } else {
            play.ClosePopup(top);
        }
    }
    // A boss that keeps winning would take every video offered: one revive per fight.
    bool CanRevive() const override { return revives == 0; }
    void OnBegin(Line& l) override {
        const auto* scene = LogicSceneManager::Singleton().GetCurScene<BossScene>();
        l.boss = scene && scene->bossCfg ? scene->bossCfg->id() : 0;
    }
    void OnFinish(Line& l) override { l.progress = Archive::GetBossLevel(); }

private:
    void ChooseGroup(const std::string& top) {
        engine::ui::Widget* pick = nullptr;
        if (auto* list = dynamic_cast<engine::ui::Panel*>(WindowChild(top, "bossList")))
            for (const auto& child : list->Children()) {
                auto* cell = dynamic_cast<engine::ui::Panel*>(child.get());
                engine::ui::Widget* button = cell ? FindChild(cell, "tiaozhanBtn") : nullptr;
                if (Shown(button)) pick = button;  // a locked group shows its lock in its place
            }
        if (!play.Tap(pick)) play.Stop("the boss list shows no open group to challenge");
    }
};

// The one-life pass: normal levels until the pass opens to the player, then its stages.
class Autoplay::OneLifeDriver : public Autoplay::RaceDriver {
public:
    explicit OneLifeDriver(Autoplay& play) : RaceDriver(play, Mode::OneLife, kOneLifeScreens), unlock(play) {}

    std::string HeldBack() const override {
        if (Archive::IsOneLifePassCanShow()) return {};
        return "the one-life pass opens after " +
               std::to_string(TuningInt(AnythingId::OneLifePassMinLevels)) + " passed levels and " +
               std::to_string(Archive::TotalPassLevelCount()) + " are passed";
    }

protected:
    void Road(const std::string& top) override {
        if (unlock.Busy() || (!Archive::IsOneLifePassCanShow() && top != "OneLifePassWindow")) {
            unlock.Step(top);
            return;
        }
        if (play.FollowGuide()) return;
        if (top == "OneLifePassWindow") {
            Begin();
        } else if (top == "OneLifePassInfoWindow") {
            Info(top);
        } else if (top == "OneLifePassTipWindow") {
            int time = 0, index = 0;
            Archive::UpdateOneLifePassActiveState(time, index);
            if (time > kShortWaitSeconds) {
                play.Stop("the one-life pass is closed now; it opens in " + Clock(std::max(time, 0)));
                return;
            }
            // An opening moments away is waited for, on the device's clock, as a player would.
            opensAt = WallClock::UnixSeconds() + std::max(time, 0) + 1;
            play.ClosePopup(top);
        } else if (top == "MainWindow") {
            if (WallClock::UnixSeconds() < opensAt) return;
            play.TapChild(top, "oneLifePassBtn");
        } else {
            play.ClosePopup(top);
        }
    }
    bool CanRevive() const override { return Archive::GetOneLifePassRebirthAdCount() > 0; }
    void OnBegin(Line& l) override {
        l.stage = Archive::GetOneLifePassCmpLevelCount() + 1;
        triesAsked = false;
    }
    void OnFinish(Line& l) override { l.progress = Archive::GetOneLifePassCmpLevelCount(); }

private:
    void Info(const std::string& top) {
        if (Archive::GetOneLifePassTiaoZhanCount() > 0 || Archive::IsOneLifePassCurIndexStart()) {
            play.TapChild(top, "playBtn");
            return;
        }
        if (play.options.watchAds && !triesAsked) {
            triesAsked = play.TapChild(top, "adBtn");
            play.Settle(30);
            return;
        }
        const int next = Archive::UpdateOneLifePassAutoAddTiaoZhanCount();
        play.Stop("no one-life tries are left" +
                  (next > 0 ? "; the next one comes in " + Clock(next) : std::string()));
    }

    static constexpr int kShortWaitSeconds = 60;

    NormalDriver unlock;
    bool triesAsked = false;
    std::int64_t opensAt = 0;
};

// The dice board: entered from the battle page; each throw is followed to its cell and the windows
// of the cell's event are answered until the board waits for the next throw.
class Autoplay::BoardDriver : public Autoplay::Driver {
public:
    using Driver::Driver;

    void Step(const std::string& top) override {
        DaFuWengScene* board = Board();
        if (!board) {
            Enter(top);
            return;
        }
        if (throwing) Follow(*board, top);
        // The tutorial's finger over the throw button stands above the heads-up window.
        const bool guide = GuideOpen();
        if (!throwing && (top == kMain || guide))
            Throw(*board);
        else if (top != kMain && !guide)
            Answer(top);
    }

private:
    static constexpr const char* kMain = "DaFuWengMainWindow";

    static DaFuWengScene* Board() {
        const LogicSceneBase* scene = LogicSceneManager::Singleton().GetCurScene();
        return scene && scene->sceneName == "DaFuWengScene" ? DaFuWengScene::Singleton() : nullptr;
    }
    static bool HostStands(const DaFuWengScene& board) {
        const CarDaFuWeng* host = board.host.Get();
        return host && !host->IsDead();
    }

    void Enter(const std::string& top) {
        if (play.FollowGuide()) return;
        if (top != "MainWindow") {
            play.ClosePopup(top);
            return;
        }
        engine::ui::Widget* button = WindowChild(top, "dafuwenBtn");
        if (button && button->IsOnStage() && !button->IsVisible()) {
            play.Stop("the battle page shows its board button only while a rewarded video is ready");
            return;
        }
        play.Tap(button);
    }

    void Throw(DaFuWengScene& board) {
        if (board.GetState() != DaFuWengState::Play || !HostStands(board)) return;  // laid out or busy
        if (!haveBaseline) TakeBaseline();
        if (Archive::GetItemCount(kDiceItem) <= 0) {
            play.TapChild(kMain, "saiziBtn");  // opens the dice shop
            return;
        }
        startCell = board.hostCurGridIndex + 1;
        moved = landed = false;
        steps = 0;
        duel.clear();
        asked.clear();
        // The tutorial's finger, when it shows, points at the same button.
        throwing = play.FollowGuide() || play.TapChild(kMain, "saiziBtn");
    }

    // Follows a throw through the die, the hops and the event to the quiet board after it.
    void Follow(DaFuWengScene& board, const std::string& top) {
        const DaFuWengState state = board.GetState();
        if (state == DaFuWengState::UseShaiZi || state == DaFuWengState::Move) {
            moved = true;
            return;
        }
        if (!moved) {
            if (++steps > kThrowTakeSteps) throwing = false;  // the tap went nowhere: throw again
            return;
        }
        if (!landed) {
            landed = true;
            landing = board.hostCurGridIndex + 1;
            const dafuwenGridItem* row = Archive::GetDaFuWengGridData(landing);
            landingType = row ? row->type() : DaFuWengGridType::Empty;
            steps = 0;
        }
        if (state != DaFuWengState::Play || !HostStands(board) || top != kMain) {
            steps = 0;
            return;
        }
        if (++steps >= kBoardQuietSteps) Finish(board);
    }

    void Answer(const std::string& top) {
        if (top == "DaFuWengRandomEventRewardWindow") {
            if (!AskVideo(top, "adGetBtn")) play.TapChild(top, "getBtn");
        } else if (top == "DaFuWengBaoXiangWindow") {
            if (++chestSteps >= kChestWatchSteps && play.TapChild(top, "okBtn")) chestSteps = 0;
        } else if (top == "DaFuWengAIBattleSuccessWindow") {
            duel = "won";
            play.TapChild(top, "getBtn");
        } else if (top == "DaFuWengAIBattleFailWindow") {
            if (AskVideo(top, "adBtn")) {
                duel = "lost, revived";
            } else if (play.TapChild(top, "giveupBtn")) {
                duel = "lost, gave up";
            }
        } else if (top == "DaFuWengAIBattleGiveUpTipWindow") {
            play.TapChild(top, "yesBtn");
        } else if (top == "DaFuWengBuyShaiZiCountWindow") {
            BuyDice(top);
        } else if (top == "ItemFlyWindow" || top == "TipsWindow") {
            // Flying icons and tips go away by themselves.
        } else {
            play.ClosePopup(top);
        }
    }

    void BuyDice(const std::string& top) {
        if (Archive::GetItemCount(kDiceItem) > 0) {
            play.TapChild(top, "closeBtn");
            return;
        }
        const int price = TuningInt(AnythingId::DicePurchaseDiamonds);
        if (Archive::GetDiamond() >= price) {
            play.TapChild(top, "diamondBtn");
            return;
        }
        if (AskVideo(top, "adBtn")) return;
        play.Stop("no dice are left and " + std::to_string(Archive::GetDiamond()) +
                  " diamonds do not buy more (" + std::to_string(price) +
                  " do); --watch-ads buys them with a video");
    }

    // A window's video, once per throw, when the player watches them.
    bool AskVideo(const std::string& top, const char* button) {
        if (!play.options.watchAds || asked == top || !play.TapChild(top, button)) return false;
        asked = top;
        play.Settle(30);
        return true;
    }

    void TakeBaseline() {
        haveBaseline = true;
        coins = Archive::GetCoin();
        diamonds = Archive::GetDiamond();
        dice = Archive::GetItemCount(kDiceItem);
        candy = Archive::GetItemCount(kCandyItem);
    }

    void Finish(const DaFuWengScene& board) {
        Line line;
        line.mode = Mode::Board;
        line.number = play.finished + 1;
        line.rolled = (landing - startCell + DaFuWengScene::GridCount) % DaFuWengScene::GridCount;
        line.cell = board.hostCurGridIndex + 1;
        line.event = GridName(landingType);
        if (landingType == DaFuWengGridType::Teleport) line.event += " to cell " + std::to_string(line.cell);
        if (!duel.empty()) line.event += (landingType == DaFuWengGridType::Enemy ? " " : ", duel ") + duel;
        line.coins = Archive::GetCoin() - coins;
        line.diamonds = Archive::GetDiamond() - diamonds;
        line.dice = Archive::GetItemCount(kDiceItem) - dice;
        line.candy = Archive::GetItemCount(kCandyItem) - candy;
        throwing = false;
        TakeBaseline();
        play.Report(line);
    }

    bool throwing = false;
    bool moved = false;
    bool landed = false;
    int steps = 0;       // steps of the current wait: for the die to roll, or for the board to rest
    int chestSteps = 0;  // steps the chest window has been watched
    int startCell = 0;
    int landing = 0;
    DaFuWengGridType landingType = DaFuWengGridType::Empty;
    std::string duel;   // how a duel of this throw went
    std::string asked;  // the window whose video this throw asked for
    // The counts after the last line, so each line holds what its throw and purchases changed.
    bool haveBaseline = false;
    int coins = 0, diamonds = 0, dice = 0, candy = 0;
};

std::string Autoplay::Line::Text() const {
    char text[320];
    const double time = static_cast<double>(raceTime);
    const char* result = won ? "won" : "lost";
    switch (mode) {
        case Mode::Normal:
            std::snprintf(text, sizeof text,
                          "level %d %s rank %d time %.1fs kills %d coins %+d diamonds %+d passed %d", levelId,
                          result, rank, time, kills, coins, diamonds, passCount);
            break;
        case Mode::Boss:
        case Mode::OneLife: {
            const bool fight = mode == Mode::Boss;
            std::snprintf(text, sizeof text,
                          "%s %d %s level %d time %.1fs kills %d coins %+d diamonds %+d %s %d",
                          fight ? "boss" : "stage", fight ? boss : stage, result, levelId, time, kills, coins,
                          diamonds, fight ? "progress" : "cleared", progress);
            break;
        }
        case Mode::Board:
            std::snprintf(text, sizeof text,
                          "throw %d rolled %d cell %d %s coins %+d diamonds %+d dice %+d candy %+d", number,
                          rolled, cell, event.c_str(), coins, diamonds, dice, candy);
            break;
    }
    return text;
}

Autoplay::Autoplay(Options o, std::function<void(const Line&)> r)
    : options(o), report(std::move(r)), driver(MakeDriver(o.mode)) {}

Autoplay::~Autoplay() = default;

std::unique_ptr<Autoplay::Driver> Autoplay::MakeDriver(Mode mode) {
    switch (mode) {
        case Mode::Boss:
            return std::make_unique<BossDriver>(*this);
        case Mode::OneLife:
            return std::make_unique<OneLifeDriver>(*this);
        case Mode::Board:
            return std::make_unique<BoardDriver>(*this);
        case Mode::Normal:
            break;
    }
    return std::make_unique<NormalDriver>(*this);
}

namespace {

// How the command line names a mode and what its lines count.
struct ModeWords {
    Autoplay::Mode mode;
    const char* name;
    const char* units;
};

constexpr ModeWords kModeWords[] = {{Autoplay::Mode::Normal, "normal", "levels"},
                                    {Autoplay::Mode::Boss, "boss", "fights"},
                                    {Autoplay::Mode::OneLife, "onelife", "stages"},
                                    {Autoplay::Mode::Board, "board", "throws"}};

const ModeWords& WordsOf(Autoplay::Mode mode) {
    for (const ModeWords& words : kModeWords)
        if (words.mode == mode) return words;
    return kModeWords[0];
}

}  // namespace

std::optional<Autoplay::Mode> Autoplay::ModeNamed(std::string_view name) {
    for (const ModeWords& words : kModeWords)
        if (name == words.name) return words.mode;
    return std::nullopt;
}

const char* Autoplay::ModeName(Mode mode) {
    return WordsOf(mode).name;
}

const char* Autoplay::UnitsOf(Mode mode) {
    return WordsOf(mode).units;
}

bool Autoplay::FreeViewPoint(engine::Vector2& out) {
    const float w = engine::ui::Stage::ScreenWidth(), h = engine::ui::Stage::ScreenHeight();
    // Middle of the screen first, then a coarse grid, lower half before upper.
    for (float fy : {0.5f, 0.6f, 0.7f, 0.4f, 0.8f, 0.3f, 0.9f, 0.2f})
        for (float fx : {0.5f, 0.3f, 0.7f, 0.1f, 0.9f}) {
            const engine::Vector2 stage{w * fx, h * fy};
            if (!engine::ui::Stage::HitTest(stage)) {
                out = {stage.x, h - stage.y};
                return true;
            }
        }
    return false;
}

float Autoplay::ChooseLane(const engine::Vector3& pos, float current, float lookAhead) {
    const int mask = engine::LayerMask::MaskOf({"Obstacle"});
    // How far a car-wide box runs down a lane before it meets a deadly prop; lookAhead when clear.
    // Cars only bump, so they do not block a lane.
    auto clearance = [&](float x) {
        engine::RayHit hit;
        const engine::Vector3 from{x, pos.y + 1, pos.z + 3};
        if (engine::Physics::BoxCast(from, {1.1f, 0.8f, 0.5f}, {0, 0, 1}, hit, engine::Quaternion(1, 0, 0, 0),
                                     lookAhead, mask, engine::TriggerRule::Include))
            return hit.distance;
        return lookAhead;
    };
    if (clearance(pos.x) >= lookAhead)
        return std::fabs(pos.x) > 3.5f ? pos.x * 0.8f : current;  // drift back from the edge
    float best = current, bestRoom = -1, bestShift = 0;
    for (float lane : kLanes) {
        const float room = clearance(lane);
        const float shift = std::fabs(lane - pos.x);
        if (room > bestRoom + 0.5f || (std::fabs(room - bestRoom) <= 0.5f && shift < bestShift)) {
            best = lane;
            bestRoom = room;
            bestShift = shift;
        }
    }
    return best;
}

bool Autoplay::Tap(const engine::ui::Widget* widget) {
    if (!Shown(widget)) return false;
    const engine::Vector2 at = widget->LocalToGlobal({widget->GetWidth() / 2, widget->GetHeight() / 2});
    const engine::Vector2 p{at.x, engine::ui::Stage::ScreenHeight() - at.y};
    engine::Input::Source().TouchBegin(0, p);
    engine::Input::Source().TouchEnd(0, p);
    waitFrames = kSettleFrames;
    return true;
}

bool Autoplay::TapChild(const std::string& window, const char* name) {
    return Tap(WindowChild(window, name));
}

bool Autoplay::FollowGuide() {
    const auto* guide = dynamic_cast<GuideWindow*>(Ui().GetWindow("GuideWindow"));
    return guide && GuideOpen() && Tap(guide->GetTargetObj());
}

void Autoplay::ClosePopup(const std::string& top) {
    if (top.empty() || TapChild(top, "closeBtn") || TapChild(top, "adBtn")) return;
    engine::Input::Source().KeyDown(static_cast<int>(engine::KeyCode::Escape));
    engine::Input::Source().KeyUp(static_cast<int>(engine::KeyCode::Escape));
    waitFrames = kSettleFrames;
}

bool Autoplay::TouchView() {
    engine::Vector2 at;
    if (!FreeViewPoint(at)) return false;
    finger = at;
    engine::Input::Source().TouchBegin(0, finger);
    fingerDown = true;
    return true;
}

void Autoplay::LiftFinger() {
    if (!fingerDown) return;
    engine::Input::Source().TouchEnd(0, finger);
    fingerDown = false;
}

void Autoplay::Steer(LevelRuntime& runtime) {
    CarPlayer* host = runtime.host.Get();
    if (!host) return;
    const engine::Vector3 pos = host->GetTransform()->GetPosition();
    const float want =
        std::clamp(ChooseLane(pos, host->targetX(), kLookAhead), -CarBase::roadWidth, CarBase::roadWidth);
    const float width = static_cast<float>(std::max(engine::Screen::Width(), 1));
    const float dx = (want - host->targetX()) * width / MainScene::DragMetresPerScreen;
    if (std::fabs(dx) < 1) return;
    const float stageWidth = engine::ui::Stage::ScreenWidth();
    const float x = finger.x + dx;
    if (x < 0 || x > stageWidth) {
        // Out of room for the finger: lift and touch again in the middle (the lateral target
        // re-centres on the car, as it does for a player).
        LiftFinger();
        return;
    }
    finger.x = x;
    engine::Input::Source().TouchMove(0, finger);
}

void Autoplay::Report(Line line) {
    if (line.mode == options.mode)
        ++finished;
    else if (line.won)
        ++detours;
    if (report) report(line);
}

std::string Autoplay::HeldBack() const {
    return driver->HeldBack();
}

void Autoplay::Step() {
    if (Done()) return;
    if (waitFrames > 0) {
        --waitFrames;
        return;
    }
    // Nothing shows before the game has booted into its first screen.
    const std::string top = Ui().GetTopWindow();
    if (!top.empty()) driver->Step(top);
}
