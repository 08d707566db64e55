// The game executable as a player or a script meets it: refused command lines, runs that cannot
// boot, one game per save folder, stop signals and a save folder that cannot be written.
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/prefs/PrefsStore.h"
#include "tests/app/GameProcess.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using app_test::FolderContents;
using app_test::GameProcess;
using namespace std::chrono_literals;

constexpr const char* LongRun = "1000000000";  // frames: runs until signalled

int CountOf(const std::string& text, const std::string& fragment) {
    int n = 0;
    for (auto at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
    return n;
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// The game has written its first-launch values: under the sanitizers that comes well after the store
// file appears, and a stop before it would leave nothing to check.
bool FirstLaunchSaved(const fs::path& save) {
    if (!fs::exists(save / "prefs.sqlite3")) return false;
    engine::PrefsStore seen((save / "prefs.sqlite3").string());
    return seen.GetInt("HasLocalData") == 1;
}

class GameRunTest : public ::testing::Test {
protected:
    // A save that a normal run made, shared by the cases that start from an existing player.
    static void SetUpTestSuite() {
        suiteDir = testing_support::MakeTempDir("game-run-suite");
        fs::permissions(suiteDir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
        playedSave = suiteDir / "played";
        GameProcess run(
            {"--content", AssetDir().string(), "--save-dir", playedSave.string(), "--frames", "400"},
            suiteDir);
        ASSERT_EQ(run.Wait(), 0) << run.Err();
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(suiteDir, ec);
    }
    void SetUp() override {
        dir = testing_support::MakeTempDir("game-run");
        // Open to all, so that a run as another user can reach the content and the save.
        fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir / "save", fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    static fs::path AssetDir() { return testing_support::AssetDir(); }
    fs::path CopyContent() {
        const fs::path content = dir / "content";
        fs::remove_all(content);
        fs::copy(AssetDir(), content, fs::copy_options::recursive);
        return content;
    }
    fs::path CopyPlayedSave() {
        const fs::path save = dir / "save";
        fs::remove_all(save);
        fs::copy(playedSave, save, fs::copy_options::recursive);
        return save;
    }
    std::vector<std::string> Args(const fs::path& content, const fs::path& save,
                                  std::vector<std::string> more) {
        std::vector<std::string> args = {"--content", content.string(), "--save-dir", save.string()};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    static inline fs::path suiteDir, playedSave;
    fs::path dir;
};

// Every run that cannot do its job says why in one sentence, exits non-zero and leaves the player's
// save as it was.
TEST_F(GameRunTest, RunsThatCannotGoOnSayWhyAndLeaveTheSaveAlone) {
    using Prepare = std::function<void(fs::path & content)>;
    const Prepare asBuilt = [](fs::path&) {};
    struct Case {
        const char* name;
        std::vector<std::string> args;
        Prepare prepare;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"frames not a number", {"--frames", "abc"}, asBuilt, 2, "--frames"},
        {"frames negative", {"--frames", "-1"}, asBuilt, 2, "not in range"},
        {"frames too many", {"--frames", "99999999999"}, asBuilt, 2, "not in range"},
        {"seconds not a number", {"--seconds", "nan"}, asBuilt, 2, "not a number of seconds"},
        {"seed not a number", {"--seed", "abc"}, asBuilt, 2, "--seed"},
        {"frames and seconds", {"--frames", "5", "--seconds", "1"}, asBuilt, 2, "excludes"},
        {"unknown option", {"--fast"}, asBuilt, 2, "--fast"},
        {"window too narrow", {"--window", "--width", "10"}, asBuilt, 2, "not in range"},
        {"window size without a window", {"--height", "800"}, asBuilt, 2, "need --window or --screenshot"},
        {"screenshot of no frame",
         {"--screenshot", "shot.png", "--frames", "0"},
         asBuilt,
         2,
         "at least one frame"},
        {"screenshot without a name", {"--screenshot", ""}, asBuilt, 2, "needs a file name"},
        {"screenshot into no folder", {"--screenshot", "nowhere/shot.png"}, asBuilt, 2, "does not exist"},
        {"unknown autoplay mode", {"--autoplay", "--mode", "race"}, asBuilt, 2, "--mode"},
        {"no content folder",
         {},
         [this](fs::path& content) { content = dir / "nowhere"; },
         1,
         "the content folder"},
        {"no catalogue",
         {},
         [](fs::path& content) { fs::remove(content / "remote" / "catalog.json"); },
         1,
         "download error 1001"},
        {"no design blob",
         {},
         [](fs::path& content) { fs::remove(content / "design.bytes"); },
         1,
         "no design blob"},
        {"random design blob",
         {},
         [](fs::path& content) {
             std::mt19937 random(7);
             std::ofstream out(content / "design.bytes", std::ios::binary | std::ios::trunc);
             for (int i = 0; i < 4096; ++i) out.put(static_cast<char>(random()));
         },
         1,
         "no table the game knows"},
        {"cut design blob",
         {},
         [](fs::path& content) {
             const fs::path blob = content / "design.bytes";
             fs::resize_file(blob, fs::file_size(blob) / 2 + 3);
         },
         1,
         "the design blob cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path content = CopyContent();
        c.prepare(content);
        const fs::path save = CopyPlayedSave();
        const auto before = FolderContents(save);
        std::vector<std::string> more = c.args;
        if (c.status != 2) more.insert(more.end(), {"--frames", "600"});
        GameProcess run(Args(content, save, more), dir);
        EXPECT_EQ(run.Wait(), c.status);
        const std::string err = run.Err();
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        if (c.status == 1) {
            EXPECT_EQ(CountOf(err, "game: "), 1) << err;
        }
        EXPECT_EQ(run.Out().find("game: ran"), std::string::npos);
        EXPECT_EQ(FolderContents(save), before);
    }
}

// Without a display the window mode says so in one sentence before it touches the save.
TEST_F(GameRunTest, WindowWithoutADisplaySaysSo) {
    struct Env {
        const char* name;
        std::optional<std::string> was;
    };
    std::vector<Env> env;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* v = std::getenv(name);
        env.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    }
    for (const Env& e : env) unsetenv(e.name);
    const fs::path save = CopyPlayedSave();
    const auto before = FolderContents(save);
    for (const std::vector<std::string>& more :
         {std::vector<std::string>{"--window"},
          {"--screenshot", (dir / "shot.png").string(), "--frames", "5"}}) {
        SCOPED_TRACE(more.front());
        GameProcess run(Args(AssetDir(), save, more), dir);
        EXPECT_EQ(run.Wait(), 1);
        EXPECT_NE(run.Err().find("no display"), std::string::npos) << run.Err();
        EXPECT_EQ(CountOf(run.Err(), "game: "), 1) << run.Err();
    }
    for (const Env& e : env) e.was ? setenv(e.name, e.was->c_str(), 1) : unsetenv(e.name);
    EXPECT_FALSE(fs::exists(dir / "shot.png"));
    EXPECT_EQ(FolderContents(save), before);
}

TEST_F(GameRunTest, HelpTellsEachOptionAndItsDefault) {
    GameProcess run({"--help"}, dir);
    EXPECT_EQ(run.Wait(), 0);
    const std::string out = run.Out();
    for (const char* text :
         {"--frames", "=600", "--seconds", "--content", "--save-dir DIR=save", "--seed N=1", "--log",
          "--mode MODE:{normal,boss,onelife,board}=normal", "--window", "--width PIXELS", "=540",
          "--height PIXELS", "=960", "--screenshot FILE"})
        EXPECT_NE(out.find(text), std::string::npos) << text << "\n" << out;
}

// A second game on a folder in use refuses at once and touches nothing; the first one runs on and
// closes a whole store.
TEST_F(GameRunTest, OneGamePerSaveFolder) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const fs::path save = dir / ("new" + std::to_string(round));
        // Both start together on a folder that does not exist yet.
        GameProcess first(Args(AssetDir(), save, {"--frames", LongRun}), dir);
        GameProcess second(Args(AssetDir(), save, {"--frames", LongRun}), dir);
        ASSERT_TRUE(WaitFor([&] { return FirstLaunchSaved(save); }, 60s));
        // The one refused ends by itself; a stop signal before it got that far would hide it.
        ASSERT_TRUE(WaitFor([&] { return first.Exited() || second.Exited(); }, 60s));
        first.Signal(SIGTERM);
        second.Signal(SIGTERM);
        const int a = first.Wait(), b = second.Wait();
        EXPECT_TRUE((a == 143 && b == 1) || (a == 1 && b == 143)) << a << " " << b;
        const std::string refusal = (a == 1 ? first : second).Err();
        EXPECT_NE(refusal.find("another game is using the save folder"), std::string::npos) << refusal;
        for (const auto& [name, bytes] : FolderContents(save))
            EXPECT_EQ(name.find(".broken-"), std::string::npos) << name;
        engine::PrefsStore store((save / "prefs.sqlite3").string());
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_EQ(store.GetInt("HasLocalData"), 1);
    }
}

// SIGINT and SIGTERM end the run with the store saved and closed.
TEST_F(GameRunTest, StopSignalsCloseTheStore) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const fs::path save = dir / ("signal" + std::to_string(signal));
        GameProcess run(Args(AssetDir(), save, {"--frames", LongRun}), dir);
        ASSERT_TRUE(WaitFor([&] { return FirstLaunchSaved(save); }, 60s));
        run.Signal(signal);
        EXPECT_EQ(run.Wait(), 128 + signal);
        EXPECT_NE(run.Out().find(signal == SIGINT ? "stopped by SIGINT" : "stopped by SIGTERM"),
                  std::string::npos);
        // The last connection closing folds the write-ahead log back into the store.
        EXPECT_FALSE(fs::exists(save / "prefs.sqlite3-wal"));
        engine::PrefsStore store((save / "prefs.sqlite3").string());
        EXPECT_EQ(store.GetInt("HasLocalData"), 1);
    }
}

// A save folder that cannot be written: the run plays on with the saved values, says so once, and
// the save stays as it was.
TEST_F(GameRunTest, ReadOnlySaveFolderPlaysOnWithTheSavedValues) {
    const fs::path save = CopyPlayedSave();
    for (const auto& entry : fs::recursive_directory_iterator(save))
        if (entry.is_regular_file())
            fs::permissions(entry.path(),
                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(save, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const auto before = FolderContents(save);
    GameProcess run(Args(AssetDir(), save, {"--frames", "900"}), dir, /*otherUser=*/true);
    EXPECT_EQ(run.Wait(), 0) << run.Err();
    const std::string err = run.Err();
    EXPECT_EQ(CountOf(err, "cannot be written"), 1) << err;
    EXPECT_EQ(CountOf(err, "prefs:"), 1) << err;
    EXPECT_EQ(err.find("memory only"), std::string::npos) << err;
    EXPECT_NE(run.Out().find("scenes loaded: Splash, launch"), std::string::npos) << run.Out();
    EXPECT_EQ(FolderContents(save), before);
}

// Autoplay of a mode from a new save prints one line per piece, or says in one sentence what stops
// it and fails.
TEST_F(GameRunTest, AutoplayModesPrintTheirLinesOrWhatStopsThem) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;  // in the output of a finished run, in the error of a stopped one
    };
    const Case cases[] = {
        {{"--autoplay", "--mode", "boss", "--levels", "1"}, 0, "boss "},
        {{"--autoplay", "--mode", "board", "--levels", "100"}, 1, "of 100 throws: no dice are left"},
        {{"--autoplay", "--mode", "onelife", "--seconds", "20"}, 1, "frames: the one-life pass opens after"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[2]);
        const fs::path save = dir / ("mode-" + c.args[2]);
        GameProcess run(Args(AssetDir(), save, c.args), dir);
        EXPECT_EQ(run.Wait(), c.status) << run.Err();
        const std::string text = c.status == 0 ? run.Out() : run.Err();
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        if (c.status != 0) {
            EXPECT_EQ(CountOf(text, "game: "), 1) << text;
        }
    }
}

}  // namespace
