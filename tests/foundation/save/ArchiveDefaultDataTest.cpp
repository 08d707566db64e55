// The archive over the game's own design data: a long stretch of play reads every row it needs.
#include <algorithm>

#include "engine/core/Log.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/design_tables/TableExtension.h"
#include "foundation/save/Archive.h"
#include "tests/foundation/save/ArchiveTestSupport.h"

namespace {

using archive_test::ArchiveFixture;

// Matches on the level alone, whatever the text says; an empty log gives false.
bool AnyError(const engine::LogCapture& log) {
    return std::any_of(log.Records().begin(), log.Records().end(),
                       [](const engine::LogRecord& r) { return r.level == engine::LogLevel::Error; });
}

TEST_F(ArchiveFixture, DefaultDataCarriesAPlayerThroughEveryMode) {
    archive_test::LoadDefaultTables();
    // Drops what loading the tables logged, so the final check covers only the play that follows.
    log.Clear();

    Archive::LogFirstEntryTime();
    EXPECT_TRUE(Archive::CheckCrossDay());
    EXPECT_GT(Archive::GetItemCount(3), 0) << "first-launch dice";

    for (int level = 0; level < 60; ++level) {
        // The row is fetched again before each advance, so a gap in the level data stops the test
        // and names how many levels were passed.
        const LevelItem* row = Archive::GetCurLevelItem();
        ASSERT_NE(row, nullptr) << "after " << level << " levels";
        Archive::AddLevelIndex();
        Archive::AddPassLevelCount();
        Archive::AddStar(3);
    }
    // The 180 stars earned in the loop must have raised the tier above 0.
    EXPECT_GT(Archive::GetDuanWeiLevel(), 0);

    for (const CarItem* car : ConfigsManager::Instance().CarSet.getList()) {
        // Despite its name this call grants the car. It runs first so that the power is computed
        // for a car the player owns.
        Archive::GetCar(car->id());
        EXPECT_GT(TableExtension::GetCurZhanLi(*car), 0) << "car " << car->id();
    }

    int openLastTime = 0, window = 0;
    EXPECT_TRUE(Archive::UpdateOneLifePassActiveState(openLastTime, window));
    EXPECT_NE(Archive::GetOneLifeCurLevelRewardCfg(), nullptr);
    EXPECT_NE(Archive::GetBossCfg(), nullptr);

    Archive::RandomDaDuWengData();
    for (int cell = 1; cell <= 28; ++cell) {
        // Fatal, because the next line dereferences the row.
        ASSERT_NE(Archive::GetDaFuWengGridData(cell), nullptr) << cell;
        if (Archive::GetDaFuWengGridData(cell)->type() == DaFuWengGridType::Enemy) {
            EXPECT_GT(Archive::GetDaFuWengGridAiCarZhanLi(cell), 0) << cell;
        }
    }
    // The text shown is the last record, which need not be the error that made the check fail.
    EXPECT_FALSE(AnyError(log)) << (log.Records().empty() ? "" : log.Records().back().text);
}

}  // namespace
