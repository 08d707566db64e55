#pragma once

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/save/Archive.h"
#include "foundation/scenes/LogicSceneManager.h"
#include "gameplay/board/DaFuWengScene.h"
#include "gameplay/cars/CarDaFuWeng.h"
#include "tests/game_support/GameFixture.h"

namespace testing_support {

// The real game booted as a new install and entered into the board mode on a saved board whose
// cells are all empty but the start, the big chest and those a test gives.
class BoardFixture : public GameFixture {
protected:
    // Board rows of the default design tables.
    static constexpr int kStartRow = 1;
    static constexpr int kBigChestRow = 2;
    static constexpr int kEmptyRow = 5;
    static constexpr int kTeleportRow = 8;

    // (cell, row) pairs override the empty board; returns with the robot standing and the board in
    // Play, or a fatal failure.
    void EnterBoard(const std::vector<std::pair<int, int>>& cells = {}) {
        ASSERT_NE(Boot(), nullptr);
        CloseBootWindows();
        Archive::SetDaFuWengLevelId(1);
        for (int cell = 1; cell <= DaFuWengScene::GridCount; ++cell)
            Archive::SetDaFuWengGridToEmptyGrid(cell);
        Archive::SetDaFuWengGridToItemCfgId(1, kStartRow);
        Archive::SetDaFuWengGridToItemCfgId(DaFuWengScene::BigBaoXiangGrid, kBigChestRow);
        for (const auto& [cell, row] : cells) Archive::SetDaFuWengGridToItemCfgId(cell, row);
        LogicSceneManager::Singleton().EnterScene("DaFuWengScene");
        Seconds(2.0f);  // the cells are placed one by one, the robot after the last
        ASSERT_NE(Board(), nullptr);
        ASSERT_EQ(Board()->GetState(), DaFuWengState::Play);
        ASSERT_TRUE(Board()->host);
    }
    static DaFuWengScene* Board() { return DaFuWengScene::Singleton(); }
    static int RobotCell() { return Board()->hostCurGridIndex + 1; }
    // Puts the robot on a cell (1-based) without running its event.
    static void PutRobotOn(int cell) {
        Board()->hostCurGridIndex = cell - 1;
        Board()->host->GetTransform()->SetPosition(Board()->StandPoint(cell - 1));
    }
    // Runs frame by frame until the board is in `state`; false when it is not after `frames`.
    bool RunUntil(DaFuWengState state, int frames = 3000) {
        for (int i = 0; i < frames && Board()->GetState() != state; ++i) Frames(1);
        return Board()->GetState() == state;
    }
};

}  // namespace testing_support
