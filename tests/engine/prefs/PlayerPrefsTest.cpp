/*
 * Exercises the static PlayerPrefs interface: where its file is created, what Close drops and when
 * a new path takes effect. The open store and both paths are shared by the whole process, so the
 * fixture closes the store and resets the paths around each test.
 */
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::Application;
using engine::PlayerPrefs;

class PlayerPrefsTest : public prefs_test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        savedDataPath = Application::PersistentDataPath();
        PlayerPrefs::Close();
        PlayerPrefs::SetStorePath("");
    }
    void TearDown() override {
        // Closes first, since a path set while a store is open does not move that store.
        PlayerPrefs::Close();
        PlayerPrefs::SetStorePath("");
        Application::SetPersistentDataPath(savedDataPath);
        PrefsFixture::TearDown();
    }
    std::string savedDataPath;
};

TEST_F(PlayerPrefsTest, OpensInTheDataFolderCreatingIt) {
    const fs::path data = dir / "not" / "yet";
    Application::SetPersistentDataPath(data.string());
    EXPECT_EQ(PlayerPrefs::StorePath(), (data / "prefs.sqlite3").string());

    PlayerPrefs::SetInt("MusicFlag", 1);
    PlayerPrefs::SetString("curLanguage", "中文");
    EXPECT_EQ(PlayerPrefs::GetInt("MusicFlag"), 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(fs::is_regular_file(data / "prefs.sqlite3"));

    PlayerPrefs::SetFloat("MusicVolume", 0.5f);
    // Closing without Save drops the volume, while the language saved earlier is read back from
    // the file by the next call.
    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::GetString("curLanguage"), "中文");
    EXPECT_FALSE(PlayerPrefs::HasKey("MusicVolume"));
    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::HasKey("MusicFlag"));
}

TEST_F(PlayerPrefsTest, StorePathSettingWinsAfterClose) {
    Application::SetPersistentDataPath((dir / "data").string());
    PlayerPrefs::SetInt("where", 1);
    ASSERT_TRUE(PlayerPrefs::Save());

    PlayerPrefs::SetStorePath(path);
    // The store opened by the first SetInt stays in use until Close, whatever path has been set
    // since.
    EXPECT_EQ(PlayerPrefs::Store().Path(), (dir / "data" / "prefs.sqlite3").string());
    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::Store().Path(), path);
    EXPECT_FALSE(PlayerPrefs::HasKey("where"));
    PlayerPrefs::SetInt("where", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    // A separate PrefsStore reads the file directly, which shows that the value was written there.
    EXPECT_EQ(engine::PrefsStore(path).GetInt("where"), 2);
}

}  // namespace
