#pragma once

#include <any>
#include <memory>
#include <string>

#include "channel/ads/AdSdkManager.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/input/Gesture.h"
#include "engine/math/Math.h"
#include "foundation/scenes/LogicSceneBase.h"
#include "gameplay/level/GameLevelType.h"

class LevelItem;
class LevelRuntime;

// What the road modes (the normal levels, the boss fight and the one-life pass) share: a level copied
// from "LevelRoot" and loaded behind the mode's home window, the run started by the first touch on
// the 3D view, drags steering the player's car, and the mode's fail window 1.5 s after the car dies.
class RoadModeScene : public LogicSceneBase {
public:
    static constexpr const char* LevelTemplate = "LevelRoot";
    static constexpr const char* BattleWindowName = "BattleWindow";
    static constexpr float DragMetresPerScreen = 19;
    static constexpr float FailWindowDelay = 1.5f;
    static constexpr int LevelEndSound = 1011;

    ~RoadModeScene() override;

    void OnScreenTouchBegin(int id, engine::Vector2 mousePos);
    void OnScreenDrag(const engine::DragGesture& gesture);
    void OnScreenTouchEnd(int id, engine::Vector2 mousePos);
    void OnHostDead(int evtId, const std::any& para);
    virtual void GameEnd() = 0;
    // The start of the run, only while paused.
    void PlayGame();

    bool pause = true;
    engine::Vector2 lastTouchScreenPoint{0, 0};
    const LevelItem* levelCfg = nullptr;

protected:
    struct Mode {
        const char* homeWindow;  // the other window a start touch may find on top
        const char* failWindow;
        const char* startLog;
        const char* battlePage;  // the race screen's level-type page
        AdSdkManager::GameMode adMode;
        bool idleOnRelease;  // lifting the finger sets the car idling
        engine::LogLevel startLogLevel = engine::LogLevel::Debug;
    };
    explicit RoadModeScene(const Mode& mode) : mode(mode) {}

    static LevelRuntime* Runtime();
    // Stops the sounds, resets the time scale and destroys the level being played.
    static void ClearLevel();
    // Copies the level template, names it after the row and loads the row into it.
    static LevelRuntime* CopyLevel(const LevelItem* row, GameLevelType levelType);
    void Subscribe(bool on);
    // What a mode adds once the run has started.
    virtual void OnRunStarted() {}
    // Brings up the race screen as the run starts, before it is given the mode's page.
    virtual void OpenBattleWindow();
    // What a mode adds once its car has died.
    virtual void OnHostDeath() {}

private:
    Mode mode;
    // Handlers go quiet once the scene is gone.
    std::shared_ptr<engine::ObjectLife> life = std::make_shared<engine::ObjectLife>();

public:
    const std::shared_ptr<engine::ObjectLife>& Life() const { return life; }
};
