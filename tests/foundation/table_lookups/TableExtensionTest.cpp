// Language texts, level rows, theme ids and combat power over small design tables.
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/design_tables/TableExtension.h"
#include "foundation/save/Archive.h"
#include "tests/foundation/save/ArchiveTestSupport.h"

namespace {

using archive_test::ArchiveFixture;
using engine::Json;

// Loads the same small tables before each test, so a test may change the static hooks but can rely
// on these rows.
class Lookups : public ArchiveFixture {
protected:
    void SetUp() override {
        ArchiveFixture::SetUp();
        archive_test::LoadTables(Tables());
    }

    // Several rows exist for an edge case: the Korean text of row 7 is empty, row 8 orders its
    // placeholders differently per language, car 2 has an empty attribute list and points at
    // remould row 34, which has no row, and theme row 1001 is the fallback. Removing one of them
    // takes the point out of a test below.
    static Json Tables() {
        Json attributes = Json::array();
        // Ids 11 to 20 match the attribute list of car 1, so level n should give id 11 + n for
        // levels 0 to 9.
        for (int id = 11; id <= 20; ++id) attributes.push_back({{"id", id}});
        return {
            {"LanguageSet",
             {{{"id", 7},
               {"chinese", "中"},
               {"chinese_tw", "繁"},
               {"english", "en"},
               {"arabic", "ar"},
               {"french", "fr"},
               {"spanish", "es"},
               {"Portuguese", "pt"},
               {"japanese", "ja"},
               {"korean", ""}},
              {{"id", 8}, {"english", "{0} of {1}{2}"}, {"french", "{1} sur {0}"}}}},
            {"CarSet",
             {{{"id", 1},
               {"attribute", {11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
               {"gailiangIds", {31, 32, 33}}},
              {{"id", 2}, {"attribute", Json::array()}, {"gailiangIds", {34}}}}},
            {"CarAttributeSet", attributes},
            {"CarRemouldSet", {{{"id", 31}}, {{"id", 32}}, {{"id", 33}}}},
            {"WeaponSet", {{{"id", 5}, {"levelIds", {41, 42}}}}},
            {"WeaponLevelSet", {{{"id", 41}}, {{"id", 42}}}},
            {"ThemeAllSet",
             {{{"id", 1001}, {"androidInland", {1, 2, 3}}}, {{"id", 2002}, {"androidInland", {9}}}}},
            {"iapSet", {{{"id", 1}, {"productId_android", "com.game.noads"}}}},
        };
    }
};

struct LanguageCase {
    const char* lang;
    const char* text;
};

// The name must match in case and spacing: "Portuguese" gives "pt", but "portuguese" falls to
// English, as does "english " with its trailing space. An empty text in a known language is
// returned as it is, so Korean gives "" and not "en". A missing row gives "" whatever the
// language.
TEST_F(Lookups, LanguageIsMatchedExactlyWithEnglishForAnyOtherName) {
    const LanguageCase cases[] = {
        {"chinese", "中"}, {"chinese_tw", "繁"}, {"english", "en"},    {"arabic", "ar"},   {"french", "fr"},
        {"spanish", "es"}, {"Portuguese", "pt"}, {"portuguese", "en"}, {"Chinese", "en"},  {"japanese", "ja"},
        {"korean", ""},    {"", "en"},           {"klingon", "en"},    {"english ", "en"},
    };
    for (const LanguageCase& c : cases) {
        EXPECT_EQ(TableExtension::GetLanguageText(c.lang, 7), c.text) << '"' << c.lang << '"';
        EXPECT_EQ(TableExtension::GetLanguageText(c.lang, 99), "") << "a missing row, " << c.lang;
    }
}

TEST_F(Lookups, CurrentLanguageComesFromTheWindowLayer) {
    EXPECT_EQ(TableExtension::GetLanguageText(7), "en") << "unset reads as English";
    // The lookup without a language argument asks this hook on each call, so changing the hook
    // changes the next result without reloading tables.
    TableExtension::currentLanguage = [] { return std::string("french"); };
    EXPECT_EQ(TableExtension::GetLanguageText(7), "fr");
    // Placeholders go by number and not by position: {0} is 3 and {1} is "x", so "{1} sur {0}"
    // becomes "x sur 3".
    EXPECT_EQ(TableExtension::GetLanguageTextFormat(8, 3, "x"), "x sur 3");
    TableExtension::currentLanguage = [] { return std::string("english"); };
    // Arguments of mixed types are accepted: an int, a string and a char fill {0}, {1} and {2}.
    EXPECT_EQ(TableExtension::GetLanguageTextFormat(8, 3, "x", '!'), "3 of x!");
    EXPECT_EQ(TableExtension::GetLanguageTextFormat(99, 3), "");
}

// A level to ask for and the id of the row that should come back.
struct LevelCase {
    int level;
    int rowId;
};

TEST_F(Lookups, LevelRowsClampTheLevelToTheirList) {
    const ConfigsManager& tables = ConfigsManager::Instance();
    const CarItem& car = *tables.CarSet.GetItem(1);
    // The level is a zero-based index into the car's list, held within its ends: 3 gives the
    // fourth id, 14, while -1 gives the first, 11, and 99 gives the last, 20.
    for (const LevelCase c : {LevelCase{-1, 11}, {0, 11}, {3, 14}, {9, 20}, {99, 20}})
        EXPECT_EQ(TableExtension::GetCarAttribute(tables, car, c.level)->id(), c.rowId) << c.level;
    // The same clamping on a list of three: -5 becomes index 0 and 7 becomes index 2, which is id
    // 33.
    for (const LevelCase c : {LevelCase{-5, 31}, {1, 32}, {7, 33}})
        EXPECT_EQ(TableExtension::GetCarGaiLiangAttribute(tables, car, c.level)->id(), c.rowId) << c.level;
    // Here the weapon is named by its id, so its row is looked up first and then the level within
    // its two ids.
    for (const LevelCase c : {LevelCase{0, 41}, {5, 42}})
        EXPECT_EQ(TableExtension::GetWeaponLevelItem(tables, 5, c.level)->id(), c.rowId) << c.level;
}

// Three different gaps end in a null row: a list with nothing to clamp to, a listed id without a
// row, and an unknown weapon. Callers must check the result before using it.
TEST_F(Lookups, MissingRowsGiveNone) {
    const ConfigsManager& tables = ConfigsManager::Instance();
    const CarItem& noLevels = *tables.CarSet.GetItem(2);
    EXPECT_EQ(TableExtension::GetCarAttribute(tables, noLevels, 0), nullptr);
    // The message names the car id, so the faulty table row can be found from the log.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the attribute list of car 2 is empty"));
    EXPECT_EQ(TableExtension::GetCarGaiLiangAttribute(tables, noLevels, 0), nullptr)
        << "row 34 is not in the table";
    EXPECT_EQ(TableExtension::GetWeaponLevelItem(tables, 99, 0), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "不能找到武器配置：99"));
}

TEST_F(Lookups, ThemeIdsFollowTheSettingsRowOrFallBackTo1001) {
    const ConfigsManager& tables = ConfigsManager::Instance();
    // With no source set, row 1001 is used.
    EXPECT_EQ(TableExtension::GeThemeIds(tables), (std::vector<std::int32_t>{1, 2, 3}));
    TableExtension::themeIdSource = [] { return 2002; };
    EXPECT_EQ(TableExtension::GeThemeIds(tables), std::vector<std::int32_t>{9});
    // There is no row 4242, so the list of row 1001 comes back again and not an empty one.
    TableExtension::themeIdSource = [] { return 4242; };
    EXPECT_EQ(TableExtension::GeThemeIds(tables), (std::vector<std::int32_t>{1, 2, 3}));
}

TEST_F(Lookups, SmallConversions) {
    EXPECT_EQ(TableExtension::ProductId(*ConfigsManager::Instance().iapSet.GetItem(1)), "com.game.noads");
    // These three values are exact in binary floating point, so the comparison needs no tolerance.
    EXPECT_EQ(TableExtension::ToVector3(Vec3{1.5f, -2.0f, 3.25f}), engine::Vector3(1.5f, -2.0f, 3.25f));
}

// ---- Combat power -------------------------------------------------------------------------------

Json PowerTables(const std::vector<float>& weights, Json attribute, Json weapons = Json::array(),
                 Json weaponLevels = Json::array()) {
    // Builds the tables for one car, 1001, from the parts a test wants to vary. The car's weapon
    // list is taken from the given weapon rows, so the two cannot drift apart.
    Json weaponIds = Json::array();
    for (const Json& w : weapons) weaponIds.push_back(w["id"]);
    weaponIds.push_back(77);  // a weapon without a row adds nothing
    return {
        {"AnythingSet", {{{"id", 31}, {"floatArray", weights}}}},
        {"CarSet", {{{"id", 1001}, {"attribute", {1, 2}}, {"gailiangIds", {1}}, {"weaponIds", weaponIds}}}},
        {"CarAttributeSet", {{{"id", 1}, {"maxRPM", 1e6}}, attribute}},
        {"WeaponSet", weapons},
        {"WeaponLevelSet", weaponLevels}};
}

// Reads the car row afresh, because the tests load new tables between calls.
int PowerOfCar1001() {
    return TableExtension::GetCurZhanLi(*ConfigsManager::Instance().CarSet.GetItem(1001));
}

// Attributes and weapons are given different weights so that a mix-up between two of them would
// change the total. Each weapon has two level rows, and the upgraded one is expected to count.
TEST_F(ArchiveFixture, CombatPowerWeighsAttributesAndEachWeaponByItsType) {
    Json weapons = Json::array(), levels = Json::array();
    // Pairs of weapon type and effect value. Type 7 is not one of the weighted types, and its
    // effect of 1000 must add nothing.
    const std::pair<int, float> typed[] = {{0, 4}, {1, 0.5f}, {2, 1}, {3, 3}, {4, 2}, {7, 1000}};
    int id = 1;
    for (const auto& [type, effect] : typed) {
        weapons.push_back({{"id", id}, {"type", type}, {"levelIds", {100 + id, 200 + id}}});
        // The level 0 row carries 1000, so using it in place of the upgraded row would push the
        // sum far past the expected value.
        levels.push_back({{"id", 100 + id}, {"effectValue", 1000}});
        levels.push_back({{"id", 200 + id}, {"effectValue", effect}});
        ++id;
    }
    archive_test::LoadTables(PowerTables({2, 0.5f, 0.25f, 4, 8},
                                         {{"id", 2},
                                          {"maxRPM", 100},
                                          {"maxMotorTorque", 10},
                                          {"HP", 40},
                                          {"KnockDamage", 2},
                                          {"romoteDamage", 1.5f}},
                                         weapons, levels));
    // One level up moves the car from attribute row 1, whose maxRPM is a million, to row 2, which
    // holds the values given above.
    Archive::AddCarLevel(1001);
    // Moves each of the six weapons to its second level row, 200 + id.
    for (int weapon = 1; weapon <= 6; ++weapon) Archive::SetPlayerWeaponUpgrade(1001, weapon);
    // The expected total has no term for this level, so raising it must leave the power unchanged.
    Archive::AddCarGaiLiangLevel(1001);
    // 200 + 5 + 10 + 8 + 12, then Defense 4×0.25, Remote 0.5×8, Melee 1×4, AddSpeed 3×2, AddMotor 2×0.5.
    EXPECT_EQ(PowerOfCar1001(), 251);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "不能找到武器配置：77"));
}

// One set of tables and the power it should give; the label names the failing case in the output.
struct PowerCase {
    const char* what;
    Json attribute;
    Json weapons;
    Json weaponLevels;
    int expected;
};

// The sum is cut toward zero, not rounded or floored: 1234.99 gives 1234 and -3.7 gives -3. The
// last two cases add the same 1 to 16777216 in different places, as an attribute and as a weapon
// effect, and only the weapon's 1 survives.
TEST_F(ArchiveFixture, CombatPowerTruncatesAfterItsSinglePrecisionBase) {
    const PowerCase cases[] = {
        {"truncated toward zero", {{"id", 2}, {"maxRPM", 1234.99}}, Json::array(), Json::array(), 1234},
        {"negative", {{"id", 2}, {"maxRPM", -3.7}}, Json::array(), Json::array(), -3},
        // 2^24 + 1 is lost in the float base, while a weapon term is added in double.
        {"float base",
         {{"id", 2}, {"maxRPM", 16777216}, {"maxMotorTorque", 1}},
         Json::array(),
         Json::array(),
         16777216},
        {"double sum",
         {{"id", 2}, {"maxRPM", 16777216}},
         {{{"id", 1}, {"type", 4}, {"levelIds", {101}}}},
         {{{"id", 101}, {"effectValue", 1}}},
         16777217},
    };
    for (const PowerCase& c : cases) {
        // Weights of 1 for maxRPM and maxMotorTorque and 0 for the rest let the expected numbers
        // be read straight from the rows.
        archive_test::LoadTables(PowerTables({1, 1, 0, 0, 0}, c.attribute, c.weapons, c.weaponLevels));
        // The cases share one archive, so it is emptied before each to keep levels from carrying
        // over.
        Archive::AllArchieveData.Clear();
        // Written directly under its key; level 1 selects attribute row 2, the one the case
        // supplies.
        Archive::Set("car_level_1001", 1);
        EXPECT_EQ(PowerOfCar1001(), c.expected) << c.what;
    }
}

// Four weights are one too few, so the power is 0 and an error is logged, although maxRPM alone
// would have given 50.
TEST_F(ArchiveFixture, CombatPowerWithoutWeightsIsZero) {
    archive_test::LoadTables(PowerTables({1, 1, 1, 1}, {{"id", 2}, {"maxRPM", 50}}));
    EXPECT_EQ(PowerOfCar1001(), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "five power weights"));
}

}  // namespace
