#pragma once

#include <any>
#include <string>

#include "gameplay/level/GameLevelType.h"
#include "gameplay/modes/RoadModeScene.h"

// The normal levels and the home of the game: loads the player's current level behind the main
// menu, starts the run at the first touch on the 3D view, steers the host by drags, and opens the
// race, result and fail screens as the host dies or crosses the finish. Kept after its first entry.
class MainScene final : public RoadModeScene {
public:
    static constexpr const char* CameraTemplate = "Entities/Other/FollowCamera";
    static constexpr const char* MainWindowName = "MainWindow";
    static constexpr const char* EndWindowName = "EndWindow";
    static constexpr const char* FailWindowName = "FailWindow";

    MainScene();

    void Init() override;
    void Show() override;
    void Hide() override;
    void HandleMessage(const std::string& msg, const std::any& para) override;

    void LoadLevel(GameLevelType levelType, bool launch);
    void GameEnd() override;
    void ReStart();

protected:
    void OpenBattleWindow() override;
    void OnHostDeath() override;

private:
    void OfferTryOutCar();
};
