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
#include "foundation/save/Archive.h"
#include "foundation/scenes/LogicSceneManager.h"
#include "gameplay/cars/CarBase.h"
#include "gameplay/cars/CarPlayer.h"
#include "gameplay/level/LevelRuntime.h"
#include "gameplay/modes/MainScene.h"
#include "ui/framework/BaseWindow.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/common/GuideWindow.h"

namespace {

constexpr int kSettleFrames = 5;
constexpr float kLookAhead = 30;
constexpr float kLanes[] = {-4, -2, 0, 2, 4};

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

}  // namespace

std::string Autoplay::LevelLine::Text() const {
    char line[256];
    std::snprintf(line, sizeof line,
                  "level %d %s rank %d time %.1fs kills %d coins %+d diamonds %+d passed %d", levelId,
                  won ? "won" : "lost", rank, static_cast<double>(raceTime), kills, coins, diamonds,
                  passCount);
    return line;
}

Autoplay::Autoplay(Options o, std::function<void(const LevelLine&)> r) : options(o), report(std::move(r)) {}

float Autoplay::ChooseLane(const engine::Vector3& pos, float current, float lookAhead) {
    const int mask = engine::LayerMask::GetMask({"Obstacle"});
    // How far a car-wide box runs down a lane before it meets a deadly prop; lookAhead when clear.
    // Cars only bump, so they do not block a lane.
    auto clearance = [&](float x) {
        engine::RaycastHit hit;
        const engine::Vector3 from{x, pos.y + 1, pos.z + 3};
        if (engine::Physics::BoxCast(from, {1.1f, 0.8f, 0.5f}, {0, 0, 1}, hit, engine::Quaternion(1, 0, 0, 0),
                                     lookAhead, mask, engine::QueryTriggerInteraction::Collide))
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
    if (!widget || !widget->IsOnStage() || !widget->IsVisible()) return false;
    const engine::Vector2 at = widget->LocalToGlobal({widget->GetWidth() / 2, widget->GetHeight() / 2});
    const engine::Vector2 p{at.x, engine::ui::Stage::ScreenHeight() - at.y};
    engine::Input::Source().TouchBegin(0, p);
    engine::Input::Source().TouchEnd(0, p);
    waitFrames = kSettleFrames;
    return true;
}

bool Autoplay::FreeViewPoint(engine::Vector2& out) const {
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

void Autoplay::LiftFinger() {
    if (!fingerDown) return;
    engine::Input::Source().TouchEnd(0, finger);
    fingerDown = false;
}

void Autoplay::StartRecord(const LevelRuntime& runtime) {
    current = {};
    current.levelId = runtime.levelCfg ? runtime.levelCfg->id() : 0;
    coinsAtStart = Archive::GetCoin();
    diamondsAtStart = Archive::GetDiamond();
    rebirthsSeen = runtime.statistics->rebirthCount;
    videoAsked = false;
}

void Autoplay::Step() {
    if (Done()) return;
    if (waitFrames > 0) {
        --waitFrames;
        return;
    }
    const std::string top = Ui().GetTopWindow();
    LevelRuntime* runtime = LevelRuntime::Singleton();
    switch (phase) {
        case Phase::Lobby:
            InLobby(top);
            break;
        case Phase::Racing:
            if (top == "EndWindow") {
                LiftFinger();
                if (runtime) {
                    const LevelStatistics& s = *runtime->statistics;
                    const Actor* host = runtime->HostActor();
                    current.rank = host ? host->rank() : s.hostRank;
                    current.raceTime = s.passUseTime;
                    current.kills = s.killAICount;
                }
                phase = Phase::Result;
            } else if (top == "FailWindow") {
                LiftFinger();
                if (runtime) {
                    current.rank = runtime->statistics->hostRank;
                    current.raceTime = runtime->statistics->passUseTime;
                    current.kills = runtime->statistics->killAICount;
                }
                phase = Phase::Failed;
            } else if (runtime) {
                Racing(*runtime);
            }
            break;
        case Phase::Result:
            OnResult();
            break;
        case Phase::Failed:
            OnFailed();
            break;
    }
}

void Autoplay::InLobby(const std::string& top) {
    LevelRuntime* runtime = LevelRuntime::Singleton();
    // A tutorial finger over a button: follow it, as a new player does.
    if (const auto* guide = dynamic_cast<GuideWindow*>(Ui().GetWindow("GuideWindow"));
        guide && Ui().IsOpen("GuideWindow")) {
        if (Tap(guide->GetTargetObj())) return;
    }
    if (top != "MainWindow" && top != "BattleWindow") {
        // A lobby popup or offer: close it as a player would; an offer that cannot be declined is
        // taken; back is pressed when neither button shows.
        if (!top.empty() && !Tap(WindowChild(top, "closeBtn")) && !Tap(WindowChild(top, "adBtn"))) {
            engine::Input::Source().KeyDown(static_cast<int>(engine::KeyCode::Escape));
            engine::Input::Source().KeyUp(static_cast<int>(engine::KeyCode::Escape));
            waitFrames = kSettleFrames;
        }
        return;
    }
    if (!runtime || !runtime->host.Get()) return;
    engine::Vector2 at;
    if (!FreeViewPoint(at)) return;
    StartRecord(*runtime);
    finger = at;
    engine::Input::Source().TouchBegin(0, finger);
    fingerDown = true;
    phase = Phase::Racing;
    waitFrames = 2;
}

void Autoplay::Racing(LevelRuntime& runtime) {
    CarPlayer* host = runtime.host.Get();
    if (!host) return;  // dead, waiting for the fail screen
    if (!fingerDown) {
        // After a revive the race screen waits for a new start touch.
        engine::Vector2 at;
        if (!FreeViewPoint(at)) return;
        finger = at;
        engine::Input::Source().TouchBegin(0, finger);
        fingerDown = true;
        waitFrames = 2;
        return;
    }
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

void Autoplay::OnResult() {
    if (Ui().GetTopWindow() == "EndWindow" || Ui().IsOpen("EndWindow")) {
        const char* press = options.watchAds && !videoAsked ? "endBtn" : "closeBtn";
        if (Tap(WindowChild("EndWindow", press)) && press[0] == 'e') videoAsked = true;
        if (videoAsked) waitFrames = 30;  // the grant closes the screen itself
        return;
    }
    Finish(true);
}

void Autoplay::OnFailed() {
    LevelRuntime* runtime = LevelRuntime::Singleton();
    if (Ui().IsOpen("FailWindow")) {
        if (options.watchAds && !videoAsked && Tap(WindowChild("FailWindow", "adBtn"))) videoAsked = true;
        return;  // otherwise the countdown restarts the level
    }
    if (runtime && runtime->statistics->rebirthCount > rebirthsSeen) {
        rebirthsSeen = runtime->statistics->rebirthCount;
        videoAsked = false;
        phase = Phase::Racing;
        return;
    }
    Finish(false);
}

void Autoplay::Finish(bool won) {
    current.won = won;
    current.coins = Archive::GetCoin() - coinsAtStart;
    current.diamonds = Archive::GetDiamond() - diamondsAtStart;
    current.passCount = Archive::TotalPassLevelCount();
    ++finished;
    if (report) report(current);
    phase = Phase::Lobby;
    waitFrames = kSettleFrames;
}
