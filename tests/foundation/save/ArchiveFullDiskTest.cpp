// The game's saves on a disk that fills mid-run.
#include <string>

#include "engine/prefs/Prefs.h"
#include "foundation/save/Archive.h"
#include "tests/engine/prefs/FullDisk.h"
#include "tests/foundation/save/ArchiveTestSupport.h"

namespace {

using archive_test::ArchiveFixture;
using prefs_test::FullDisk;

// Each test starts with the disk full: coins 100 and level 3 are in the file, while coins 175 and
// stars 2 exist in memory only.
class ArchiveFullDisk : public ArchiveFixture {
protected:
    void SetUp() override {
        ArchiveFixture::SetUp();
        // Switched before the first Set, so that these saves already go through the layer that can
        // fill up.
        engine::Prefs::SetStoreFileLayer(FullDisk::Name());
        ASSERT_TRUE(Archive::Set("coins", 100));
        ASSERT_TRUE(Archive::Set("level", 3));
        FullDisk::SetFull(true);
        // The game plays on: every save fails, and what it set reads back at once.
        EXPECT_FALSE(Archive::Set("coins", 150));
        EXPECT_FALSE(Archive::Set("stars", 2));
        EXPECT_FALSE(Archive::Set("coins", 175));
        EXPECT_EQ(Archive::Get("coins", 0), 175);
        EXPECT_EQ(Archive::Get("stars", 0), 2);
        // Three saves fail but one line is logged, so a full disk does not flood the log.
        EXPECT_EQ(log.Count("saving to '" + storePath + "' failed"), 1);
        EXPECT_EQ(FileInt("coins"), 100);
        EXPECT_FALSE(FileHasKey("stars"));
    }
    void TearDown() override {
        // The full flag is static, so it is cleared before the base tear-down and cannot reach
        // later tests.
        FullDisk::SetFull(false);
        ArchiveFixture::TearDown();
    }
};

TEST_F(ArchiveFullDisk, NextSaveAfterTheDiskFreesWritesEverythingHeldInMemory) {
    FullDisk::SetFull(false);
    EXPECT_TRUE(Archive::Set("level", 4));
    // Only level was set after the disk was freed, so a save writes the whole store and not just
    // the changed key.
    EXPECT_EQ(FileInt("coins"), 175);
    EXPECT_EQ(FileInt("stars"), 2);
    EXPECT_EQ(FileInt("level"), 4);
}

TEST_F(ArchiveFullDisk, RunEndingOnAFullDiskKeepsEverySaveThatReturned) {
    // Reopened while the disk is still full, so the values held only in memory are lost and the
    // last successful saves come back.
    Reopen();
    FullDisk::SetFull(false);
    EXPECT_EQ(Archive::Get("coins", 0), 100);
    EXPECT_EQ(Archive::Get("level", 0), 3);
    EXPECT_FALSE(engine::Prefs::HasKey("stars"));
    EXPECT_TRUE(Archive::Set("stars", 1));
    EXPECT_EQ(FileInt("stars"), 1);
}

}  // namespace
