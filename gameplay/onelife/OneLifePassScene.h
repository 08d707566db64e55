#pragma once

#include "gameplay/modes/RoadModeScene.h"

struct challengeItem;

// The one-life pass: nine stages in a row, each a level drawn from its challenge row, driven at the
// mode's fixed engine speeds under a boost that never runs out; releasing the finger never idles.
class OneLifePassScene final : public RoadModeScene {
public:
    static constexpr const char* MainWindowName = "MainWindow";
    static constexpr const char* HomeWindowName = "OneLifePassWindow";
    static constexpr const char* EndWindowName = "OneLifePassEndWindow";
    static constexpr const char* FailWindowName = "OneLifePassFailWindow";
    static constexpr int StagesPerPass = 9;

    OneLifePassScene();

    void Init() override;
    void Show() override;
    void Hide() override;
    void HandleMessage(const std::string& msg, const std::any& para) override;

    void LoadLevel(GameLevelType levelType, bool launch);
    void GameEnd() override;
    void ReStart();

    // The challenge row of the saved pass and stage; none (with an error line) past the table.
    static const challengeItem* CurrentChallenge();
    // The challenge row of stage `stage` (from 0) of the current pass's block.
    static const challengeItem* ChallengeOfStage(int stage);

    const challengeItem* oneLifePassLevelCfg = nullptr;

protected:
    void OnRunStarted() override;
};
