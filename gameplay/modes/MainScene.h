#pragma once

#include <any>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/input/Gesture.h"
#include "engine/math/Math.h"
#include "foundation/scenes/LogicSceneBase.h"
#include "gameplay/level/GameLevelType.h"

class LevelItem;
class LevelRuntime;

// The normal levels and the home of the game: loads the player's current level behind the main
// menu, starts the run at the first touch on the 3D view, steers the host by drags, and opens the
// race, result and fail screens as the host dies or crosses the finish. Kept after its first entry.
class MainScene final : public LogicSceneBase {
public:
    static constexpr const char* LevelTemplate = "LevelRoot";
    static constexpr const char* CameraTemplate = "Entities/Other/FollowCamera";
    // Lateral metres a drag across the whole screen width moves the host's target.
    static constexpr float DragMetresPerScreen = 19;

    MainScene();
    ~MainScene() override;

    void Init() override;
    void Show() override;
    void Hide() override;
    void HandleMessage(const std::string& msg, const std::any& para) override;

    void LoadLevel(GameLevelType levelType, bool launch);
    void GameEnd();
    void ReStart();

    void OnScreenTouchBegin(int id, engine::Vector2 mousePos);
    void OnScreenDrag(const engine::DragGesture& gesture);
    void OnScreenTouchEnd(int id, engine::Vector2 mousePos);
    void OnHostDead(int evtId, const std::any& para);

    bool pause = true;
    engine::Vector2 lastTouchScreenPoint{0, 0};
    const LevelItem* levelCfg = nullptr;

private:
    void PlayGame();
    void Subscribe(bool on);
    void OfferTryOutCar();
    static LevelRuntime* Runtime();

    // Handlers go quiet once the scene is gone (the process reset drops kept scenes).
    std::shared_ptr<engine::ObjectLife> life = std::make_shared<engine::ObjectLife>();

public:
    const std::shared_ptr<engine::ObjectLife>& Life() const { return life; }
};
