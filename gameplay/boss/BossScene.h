#pragma once

#include "gameplay/modes/RoadModeScene.h"

struct bossItem;
struct bossLevelItem;

// The boss fight: a track drawn from the boss levels, the boss of the player's boss progress ahead of
// the player's car, the win window when the boss dies and the lose window after the car dies.
class BossScene final : public RoadModeScene {
public:
    static constexpr const char* MainWindowName = "MainWindow";
    static constexpr const char* BossMainWindowName = "BossMainWindow";
    static constexpr const char* BossFailWindowName = "BossFailWindow";
    static constexpr const char* BossEndWindowName = "BossEndWindow";

    BossScene();

    void Init() override;
    void Show() override;
    void Hide() override;
    void HandleMessage(const std::string& msg, const std::any& para) override;

    void LoadLevel(GameLevelType levelType, bool launch);
    void LoadBoss();
    void GameEnd() override;
    void ReStart();

    const bossLevelItem* bossLevelCfg = nullptr;
    const bossItem* bossCfg = nullptr;
};
