/*
 * Loads the built design blob once and checks its content with the same loader the game uses. The
 * first test wants a clean load with rows in each table, the second looks up the ids that the
 * schema marks as needed, and the third follows ids from one table into another. The tables are
 * shared by these tests, which only read them, so their order does not matter. A failure here
 * usually calls for a look at the design data as well as the loader.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/design_tables/ConfigsManager.h"
#include "tools/designc/DesignSchema.h"

namespace {

// The built default blob, read by the game's own loader.
class DefaultDesign : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The result is stored and checked in a test of
    // its own, so a failed load is reported there.
    static void SetUpTestSuite() {
        tables = std::make_unique<ConfigsManager>();
        loaded = tables->loadAllFromFile(DESIGN_BLOB);
    }
    // Frees the tables at the end of the suite instead of leaving them to static destruction at
    // exit.
    static void TearDownTestSuite() { tables.reset(); }

    static std::unique_ptr<ConfigsManager> tables;
    static bool loaded;
};

std::unique_ptr<ConfigsManager> DefaultDesign::tables;
bool DefaultDesign::loaded = false;

TEST_F(DefaultDesign, LoadsCleanWithEveryTableFilled) {
    EXPECT_TRUE(loaded);
    tables->ForEachTable(
        [](std::int32_t, const auto& table) { EXPECT_GT(table.Count(), 0u) << table.Name(); });
}

TEST_F(DefaultDesign, HoldsEveryRowTheGameAsksForByNumber) {
    const DesignSchema schema = DesignSchema::Load(DESIGN_SCHEMA);
    tables->ForEachTable([&](std::int32_t tableId, const auto& table) {
        const TableSchema* t = schema.FindTable(tableId);
        // ASSERT_NE leaves only this lambda, so the remaining tables are still checked after a
        // failure.
        ASSERT_NE(t, nullptr) << table.Name();
        for (std::int32_t id : t->requiredIds)
            EXPECT_NE(table.GetItem(id), nullptr) << table.Name() << " " << id;
        // Tuning rows are listed apart from the required ids, and the game needs both. The row
        // name in the message tells which one is missing.
        for (const TuningRow& row : t->tuning) EXPECT_NE(table.GetItem(row.id), nullptr) << row.name;
    });
}

TEST_F(DefaultDesign, RowsReadBackTyped) {
    const AnythingItem* weights = tables->AnythingSet.GetItem(AnythingId::PowerWeights);
    ASSERT_NE(weights, nullptr);
    EXPECT_EQ(weights->floatArray().size(), 5u);

    const AnythingItem* garage = tables->AnythingSet.GetItem(AnythingId::GarageCars);
    ASSERT_NE(garage, nullptr);
    // Guards the front() call below, which is undefined on an empty vector.
    ASSERT_FALSE(garage->intArray().empty());
    const CarItem* starter = tables->CarSet.GetItem(garage->intArray().front());
    ASSERT_NE(starter, nullptr);
    // Ids inside a row are plain numbers that the loader does not show to be valid. Here they are
    // followed from the first garage car to its attributes, then to its weapons and on to the
    // levels of those weapons.
    for (std::int32_t id : starter->attribute()) EXPECT_NE(tables->CarAttributeSet.GetItem(id), nullptr);
    for (std::int32_t id : starter->weaponIds()) {
        const WeaponItem* weapon = tables->WeaponSet.GetItem(id);
        ASSERT_NE(weapon, nullptr);
        for (std::int32_t level : weapon->levelIds())
            EXPECT_NE(tables->WeaponLevelSet.GetItem(level), nullptr);
    }

    const LanguageItem* coinsShort = tables->LanguageSet.GetItem(1201);
    ASSERT_NE(coinsShort, nullptr);
    EXPECT_FALSE(coinsShort->english().empty());
    EXPECT_FALSE(coinsShort->chinese().empty());
    EXPECT_FALSE(coinsShort->korean().empty());

    // The row count must be a multiple of 9, so adding or removing a single challenge row fails
    // here.
    EXPECT_EQ(tables->challengeSet.Count() % 9, 0u);
    for (const dafuwenGridItem* cell : tables->dafuwenGridSet.getList()) {
        // Cell ids must stay within 1 to 28, both ends included.
        EXPECT_GE(cell->id(), 1);
        EXPECT_LE(cell->id(), 28);
    }
    EXPECT_EQ(tables->dafuwenGridSet.GetItem(7)->type(), DaFuWengGridType::Enemy);
    EXPECT_EQ(tables->dafuwenGridSet.GetItem(5)->type(), DaFuWengGridType::Empty);
}

}  // namespace
