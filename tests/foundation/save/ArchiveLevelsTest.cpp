// The theme and level sequence, stars and rank tiers.
#include "engine/prefs/Prefs.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/design_tables/TableExtension.h"
#include "foundation/events/EventID.h"
#include "foundation/save/Archive.h"
#include "tests/foundation/save/ArchiveTestSupport.h"

namespace {

using archive_test::ArchiveFixture;
using archive_test::EventRecorder;
using engine::Json;

// Ten themes 101..110 of five levels each (theme t holds levels t*10+1 .. t*10+5); the sequence
// restarts at position 3.
Json ThemeTables() {
    Json themes = Json::array(), levels = Json::array(), ids = Json::array();
    for (int t = 101; t <= 110; ++t) {
        ids.push_back(t);
        Json list = Json::array();
        for (int l = 1; l <= 5; ++l) {
            // The id tells the place: 1023 is the third level of theme 102, at level index 2, and
            // theme 102 is at position 1.
            list.push_back(t * 10 + l);
            levels.push_back({{"id", t * 10 + l}});
        }
        themes.push_back({{"id", t}, {"levels", list}});
    }
    // The theme order is the id list in row 1001 of ThemeAllSet, not the order of the ThemeSet
    // rows. The 3 in AnythingSet row 2 is the restart position.
    return {{"ThemeAllSet", {{{"id", 1001}, {"androidInland", ids}}}},
            {"ThemeSet", themes},
            {"LevelSet", levels},
            {"AnythingSet", {{{"id", 2}, {"intValue", 3}}}}};
}

class ArchiveLevels : public ArchiveFixture {
protected:
    void SetUp() override {
        ArchiveFixture::SetUp();
        archive_test::LoadTables(ThemeTables());
    }
    // Gives -1 when there is no level, so a test fails on the comparison instead of crashing on a
    // null pointer.
    static int CurLevelId() {
        const LevelItem* level = Archive::GetCurLevelItem();
        return level ? level->id() : -1;
    }
};

TEST_F(ArchiveLevels, ThemeSequenceRestartsAtTheTunedPosition) {
    Archive::SetThemeIndex(8);
    Archive::AddThemeIndex();
    // The default of -1 can't be mistaken for a stored position.
    EXPECT_EQ(Archive::Get(Archive::themeIndexKey, -1), 9);
    // 3 + 10 mod 10 = 3, and counting from 0 that is theme 104. Looking ahead doesn't move the
    // stored position.
    EXPECT_EQ(Archive::GetNextThemeItem()->id(), 104) << "position 10 wraps to position 3";
    Archive::AddThemeIndex();
    EXPECT_EQ(Archive::Get(Archive::themeIndexKey, -1), 3);
    EXPECT_EQ(Archive::GetCurThemeItem()->id(), 104);
}

TEST_F(ArchiveLevels, OutOfRangeThemePositionsAreClampedWithAnError) {
    // 3 + 9 = 12 exceeds the last position, 9, so the last theme is returned; a negative position
    // gives the first.
    EXPECT_EQ(Archive::GetThemeItem(19)->id(), 110) << "3 + 19 mod 10 is past the list";
    EXPECT_EQ(Archive::GetThemeItem(-2)->id(), 101);
    EXPECT_EQ(log.Count("lies outside the 10 themes"), 2);
}

TEST_F(ArchiveLevels, LevelIndexAdvancesThroughThemes) {
    EXPECT_EQ(CurLevelId(), 1011);
    Archive::SetLevelIndex(4);
    EXPECT_EQ(CurLevelId(), 1015);
    // Index 4 is the last of five, so the step moves to theme 102 and starts at level index 0.
    Archive::AddLevelIndex();
    EXPECT_EQ(Archive::Get(Archive::levelIndexInThemeKey, -1), 0);
    EXPECT_EQ(Archive::GetCurThemeItem()->id(), 102);
    Archive::AddLevelIndex();
    EXPECT_EQ(CurLevelId(), 1022);
}

TEST_F(ArchiveLevels, LevelIndexPastItsThemeCarriesOver) {
    Archive::SetLevelIndex(7);
    // 7 - 5 = 2 in the next theme. The read also stores the corrected pair, as the two checks
    // below show.
    EXPECT_EQ(CurLevelId(), 1023);
    EXPECT_EQ(Archive::Get(Archive::levelIndexInThemeKey, -1), 2);
    EXPECT_EQ(Archive::Get(Archive::themeIndexKey, -1), 1);

    Archive::SetThemeIndex(9);
    Archive::SetLevelIndex(12);
    // 12 - 5 = 7 at position 3, then 7 - 5 = 2 at position 4, theme 105.
    EXPECT_EQ(CurLevelId(), 1053) << "two themes on, past the end and back to position 3";
}

TEST_F(ArchiveLevels, ThemesWithoutLevelsArePassedOverAndAllEmptyGivesNone) {
    Json tables = ThemeTables();
    tables["ThemeSet"][0]["levels"] = Json::array();
    archive_test::LoadTables(tables);
    EXPECT_EQ(CurLevelId(), 1021);

    for (Json& theme : tables["ThemeSet"]) theme["levels"] = Json::array();
    archive_test::LoadTables(tables);
    // Back to the first position, because the read above may have moved it past the empty theme.
    Archive::SetThemeIndex(0);
    EXPECT_EQ(Archive::GetCurLevelItem(), nullptr);
    EXPECT_TRUE(log.Contains("no theme of the list has a level"));
}

TEST_F(ArchiveLevels, ThemeListComesFromTheSettingsRowOrRow1001) {
    Json tables = ThemeTables();
    tables["ThemeAllSet"].push_back({{"id", 2002}, {"androidInland", {110, 109}}});
    archive_test::LoadTables(tables);
    TableExtension::themeIdSource = [] { return 2002; };
    EXPECT_EQ(Archive::GetCurThemeItem()->id(), 110);
    // No row has the id 3003, so the list of row 1001 is used.
    TableExtension::themeIdSource = [] { return 3003; };
    EXPECT_EQ(Archive::GetCurThemeItem()->id(), 101);
}

TEST_F(ArchiveLevels, PassAndFailureCounts) {
    Archive::SetTotalPassLevelCount(12);
    // Twelve levels are passed, so the failure counts for the thirteenth.
    Archive::AddLevelFaileCount();
    EXPECT_EQ(Archive::GetLevelFaileCount(13), 1);
    Archive::AddPassLevelCount();
    EXPECT_EQ(Archive::TotalPassLevelCount(), 13);
    EXPECT_TRUE(log.Contains("set cmp level 13"));
}

// Row ids count from 1 while tiers count from 0, so tier 0 needs the first number given.
Json RankTables(std::initializer_list<int> needs) {
    Json ranks = Json::array();
    int id = 1;
    for (const int need : needs) ranks.push_back({{"id", id++}, {"toNextNeedStar", need}});
    return {{"rankSet", ranks}};
}

TEST_F(ArchiveFixture, StarsPromoteThroughSeveralTiersAndKeepTheRest) {
    archive_test::LoadTables(RankTables({3, 5, 4, 6, 6}));
    EventRecorder events{{EventID::StarChange}};
    // 9 - 3 = 6 and 6 - 5 = 1 give two promotions; the last star is short of the 4 that tier 2
    // needs.
    Archive::AddStar(9);
    EXPECT_EQ(Archive::GetDuanWeiLevel(), 2);
    EXPECT_EQ(Archive::GetStar(), 1);
    EXPECT_EQ(events.Seen().size(), 3u) << "two promotions and the addition itself";
    EXPECT_EQ(Archive::ComputerNewDuanWeiLevel(), 2);
}

TEST_F(ArchiveFixture, TopTierOnlyGathersStars) {
    Json tables = RankTables({});
    // With a need of 1 in each row, five stars would promote at once anywhere below the top.
    for (int i = 1; i <= 30; ++i) tables["rankSet"].push_back({{"id", i}, {"toNextNeedStar", 1}});
    archive_test::LoadTables(tables);
    Archive::Set("duanwei_level", 70);
    // The read is limited to the last of 30 tiers, while the stored 70 stays as it is.
    EXPECT_EQ(Archive::GetDuanWeiLevel(), 29);
    Archive::AddStar(5);
    EXPECT_EQ(Archive::GetStar(), 5);
    EXPECT_EQ(Archive::Get("duanwei_level", 0), 70);
    Archive::SubStar(7);
    EXPECT_EQ(Archive::GetStar(), -2) << "spending has no floor";
}

}  // namespace
