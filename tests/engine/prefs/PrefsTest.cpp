/*
 * Exercises the static Prefs functions, which work on one store for the whole process. That store
 * opens on first use, at a path taken from the save folder or from SetStorePath, and Close lets
 * the next call open it afresh. Since this state outlives a test, the fixture resets it after each
 * one.
 */
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/Prefs.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::Application;
using engine::Prefs;

class PrefsTest : public prefs_test::PrefsFixture {
protected:
    // The reset comes before the base TearDown, which deletes the folder the store file lies in.
    void TearDown() override {
        // No engine runs here: the store and the data folder go back to a fresh process's.
        engine::ProcessState::ResetAll();
        PrefsFixture::TearDown();
    }
};

TEST_F(PrefsTest, OpensInTheDataFolderCreatingIt) {
    const fs::path data = dir / "not" / "yet";
    Application::SetSaveFolder(data.string());
    EXPECT_EQ(Prefs::StorePath(), (data / "prefs.sqlite3").string());

    Prefs::SetInt("MusicFlag", 1);
    Prefs::SetString("curLanguage", "中文");
    EXPECT_EQ(Prefs::GetInt("MusicFlag"), 1);
    ASSERT_TRUE(Prefs::Save());
    EXPECT_TRUE(fs::is_regular_file(data / "prefs.sqlite3"));

    // Never saved, so Close drops it, while the language saved earlier is read back from the file.
    Prefs::SetFloat("MusicVolume", 0.5f);
    Prefs::Close();
    EXPECT_EQ(Prefs::GetString("curLanguage"), "中文");
    EXPECT_FALSE(Prefs::HasKey("MusicVolume"));
    Prefs::DeleteAll();
    ASSERT_TRUE(Prefs::Save());
    Prefs::Close();
    EXPECT_FALSE(Prefs::HasKey("MusicFlag"));
}

TEST_F(PrefsTest, StorePathSettingWinsAfterClose) {
    Application::SetSaveFolder((dir / "data").string());
    Prefs::SetInt("where", 1);
    ASSERT_TRUE(Prefs::Save());

    // A store that is already open keeps its path; the new one counts only once Close has run.
    Prefs::SetStorePath(path);
    EXPECT_EQ(Prefs::Store().Path(), (dir / "data" / "prefs.sqlite3").string());
    Prefs::Close();
    EXPECT_EQ(Prefs::Store().Path(), path);
    EXPECT_FALSE(Prefs::HasKey("where"));
    Prefs::SetInt("where", 2);
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(engine::PrefsStore(path).GetInt("where"), 2);
}

}  // namespace
