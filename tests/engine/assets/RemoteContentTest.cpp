/*
 * Runs remote content operations against a catalogue and bundles on disk, and checks their
 * results, errors, progress and cached files. The calls hand back a handle at once and the work
 * goes on while the engine runs frames, so a test starts an operation, steps frames through Await
 * or a loop of its own, and only then reads status and result. The cache lies in the fixture's
 * temp directory and outlives a rebuilt engine, which one test uses to stand for a second run and
 * another has to clear. The last test needs no engine, since it parses a catalogue from memory.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetTable.h"
#include "engine/assets/RemoteContent.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Application.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

class RemoteContentTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Set before a test makes its first content call, so the initialisation that call brings
        // about finds the test data.
        Application::SetAssetPath(ASSETS_TEST_DATA_DIR);
    }
    // Frames until the operation is done; the number of frames it took.
    template <class T>
    int Await(const ContentHandle<T>& h, int limit = 100) {
        int n = 0;
        // The limit turns an operation that never ends into a failed check instead of a hung test.
        // An operation that is already done costs 0 frames.
        while (!h->IsDone() && n < limit) {
            Frames(1);
            ++n;
        }
        // ASSERT_TRUE cannot stand in a function that returns a value, so after a timeout the
        // caller carries on with an unfinished operation.
        EXPECT_TRUE(h->IsDone()) << h->DebugName();
        return n;
    }
    fs::path Cache() const { return tempDir / "remote-content"; }
};

// The steps build on one another: the size queries and the second download at the end expect the
// cache that the first download filled, so their order matters.
TEST_F(RemoteContentTest, DownloadsTheDependenciesOfAKeyWithProgressToOneAndThenNeedsNothing) {
    auto init = RemoteContent::InitializeAsync();
    EXPECT_FALSE(init->IsDone());
    Await(init);
    ASSERT_TRUE(init->Succeeded());
    EXPECT_EQ(RemoteContent::InitializeAsync(), init);  // asking again answers the first

    auto check = RemoteContent::FindCatalogUpdates();
    Await(check);
    EXPECT_TRUE(check->Result().empty());
    RemoteContent::Release(check);

    auto size = RemoteContent::GetDownloadSizeAsync({"preload"});
    Await(size);
    // 3072 bytes are core.bin, whose cached size is checked below, and 1000 come from the rest.
    // The download has to report the same 4072 as its total.
    EXPECT_EQ(size->Result(), 3072 + 1000);  // the label covers both entries and their bundles

    auto download = RemoteContent::DownloadDependenciesAsync({"preload"}, MergeMode::Union);
    std::vector<float> progress;
    // Progress is sampled after each frame, so the frame that completes the download is recorded
    // too and back() below reads the final value. At least one pass is needed, as back() needs a
    // non-empty vector.
    while (!download->IsDone()) {
        Frames(1);
        progress.push_back(download->Progress());
    }
    ASSERT_TRUE(download->Succeeded());
    EXPECT_EQ(progress.back(), 1.0f);
    // Equal neighbours pass, but a value that falls back fails. With the next two checks this
    // rules out progress that sits at 0 and then jumps to 1.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GE(progress.size(), 10u);  // spread over the download frames
    EXPECT_GT(std::count_if(progress.begin(), progress.end(), [](float p) { return p > 0 && p < 1; }), 5);
    EXPECT_EQ(download->GetDownloadProgress().bytesTotal, 4072);
    EXPECT_EQ(fs::file_size(Cache() / "bundles/bundles/core.bin"), 3072u);
    // Release ends the handle's validity, yet the object can still be asked about it through the
    // pointer held here. A second release is answered with a log line.
    EXPECT_TRUE(download->IsValid());
    RemoteContent::Release(download);
    EXPECT_FALSE(download->IsValid());
    RemoteContent::Release(download);
    EXPECT_TRUE(log.Contains("was already released"));

    // These keys were not named in the download above, but the bundles they need came with it, so
    // 0 bytes are left to fetch.
    auto again = RemoteContent::GetDownloadSizeAsync({"AllAssets", "Loading"});
    Await(again);
    EXPECT_EQ(again->Result(), 0);
    auto nothing =
        RemoteContent::DownloadDependenciesAsync({"preload"}, MergeMode::Union, /*autoRelease=*/true);
    bool completed = false;
    // The callback is added before any further frame runs and writes to a local by reference, so
    // the operation has to finish while this test is still in scope.
    nothing->Completed([&](ContentOperation<bool>& op) { completed = op.Succeeded(); });
    Await(nothing);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(nothing->IsValid());  // released on its own
}

TEST_F(RemoteContentTest, LoadsAnAssetAndASceneByKeyAndKeepsTheAssetWhileTheHandleIsHeld) {
    // Nothing initialised or downloaded yet: the load does both first.
    auto table = RemoteContent::LoadAssetAsync("AllAssets");
    Await(table);
    ASSERT_TRUE(table->Succeeded()) << table->Error();
    auto assets = table->Result().As<AssetTable>();
    ASSERT_TRUE(assets);
    EXPECT_TRUE(assets->Find("Sounds/click"));
    // While the handle is held, the lookup by key gives the very object that was loaded. After the
    // release it gives nothing, whether or not the test still has its own variable for the asset.
    EXPECT_EQ(RemoteContent::GetLoadedAsset("AllAssets").As<AssetTable>(), assets);
    RemoteContent::Release(table);
    EXPECT_FALSE(RemoteContent::GetLoadedAsset("AllAssets"));

    auto design = RemoteContent::LoadAssetAsync("design");
    Await(design);
    EXPECT_EQ(design->Result().As<TextAsset>()->Bytes().size(), 9u);

    auto scene = RemoteContent::LoadSceneAsync("Loading");
    Await(scene);
    ASSERT_TRUE(scene->Succeeded()) << scene->Error();
    ASSERT_TRUE(scene->Result().GetScene());
    EXPECT_EQ(scene->Result().GetScene()->GetName(), "Loading");
    // Loading the scene also made it the active one; no separate call asks for that.
    EXPECT_EQ(SceneManager::GetActiveScene()->GetName(), "Loading");

    for (const char* key : {"Loading", "nope"}) {
        auto wrong = RemoteContent::LoadAssetAsync(key);  // a scene is no asset; nope is nothing
        Await(wrong);
        // A wrong key still gets a handle, and the failure shows in its status once the operation
        // has run.
        EXPECT_EQ(wrong->Status(), LoadStatus::Failed) << key;
    }
    EXPECT_TRUE(log.Contains("no asset entry for the key 'nope'"));
}

// Each pass sets one fault on a fresh engine and runs all six operations. Only the faulted one may
// fail, except that a failed initialisation takes the other five down with it.
TEST_F(RemoteContentTest, EachInjectedFailureFailsItsOperationAndSlowOnesTakeLonger) {
    struct Case {
        const char* what;
        // A pointer to member lets each row name the flag that the loop switches on.
        bool RemoteContentFaults::*fault;
    };
    const std::vector<Case> cases = {
        {"initialise", &RemoteContentFaults::failInitialize},
        {"size", &RemoteContentFaults::failDownloadSize},
        {"download", &RemoteContentFaults::failDownload},
        {"check", &RemoteContentFaults::failCheckForUpdates},
        {"update", &RemoteContentFaults::failUpdateCatalogs},
        {"load", &RemoteContentFaults::failLoad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset first: a plain assignment would construct the new Engine while the old one still
        // exists. The loop never clears the flag it sets, so each pass also counts on starting
        // with all faults off.
        engine.reset();
        engine = std::make_unique<Engine>();
        // Bundles cached by an earlier pass would leave nothing to download, and the download
        // could then succeed without meeting its fault.
        RemoteContent::ClearCache();
        RemoteContent::Faults().*c.fault = true;
        auto init = RemoteContent::InitializeAsync();
        Await(init);
        // These four are started before any of them is awaited, so they are in flight together and
        // must not disturb one another.
        auto size = RemoteContent::GetDownloadSizeAsync({"preload"});
        auto check = RemoteContent::FindCatalogUpdates();
        auto update = RemoteContent::ApplyCatalogUpdates({"remote"});
        auto load = RemoteContent::LoadAssetAsync("design");
        Await(size);
        Await(check);
        Await(update);
        Await(load);
        auto download = RemoteContent::DownloadDependenciesAsync({"preload"}, MergeMode::Union);
        float lastProgress = 0;
        while (!download->IsDone()) {
            // Read before the frame runs, so it keeps the last progress seen while the download
            // was still under way, not the value after it failed.
            lastProgress = download->GetDownloadProgress().Percent();
            Frames(1);
        }
        const std::string name = c.what;
        // In the "size" pass, for example, only the size query fails and the other five succeed;
        // in the "initialise" pass all six fail. The download fault does not touch the load, which
        // still succeeds.
        EXPECT_EQ(init->Succeeded(), name != "initialise");
        EXPECT_EQ(size->Succeeded(), name != "initialise" && name != "size");
        EXPECT_EQ(check->Succeeded(), name != "initialise" && name != "check");
        EXPECT_EQ(update->Succeeded(), name != "initialise" && name != "update");
        EXPECT_EQ(load->Succeeded(), name != "initialise" && name != "load");
        EXPECT_EQ(download->Succeeded(), name != "initialise" && name != "download");
        // The handles have different result types, so the list names the base pointer type
        // outright. An error text has to be present exactly when the operation failed.
        for (const ContentOperationBase* op : std::initializer_list<const ContentOperationBase*>{
                 init.get(), size.get(), check.get(), update.get(), load.get(), download.get()})
            EXPECT_EQ(op->Error().empty(), op->Succeeded()) << op->DebugName();
        if (name == "download") {
            EXPECT_GT(lastProgress, 0.0f);  // it failed halfway, after reporting progress
            EXPECT_FALSE(fs::exists(Cache() / "bundles/bundles/core.bin.part"));
        }
    }

    // A failed initialisation can be tried again once the cause is gone.
    RemoteContent::Faults().failInitialize = true;
    Await(RemoteContent::InitializeAsync());
    RemoteContent::Faults().failInitialize = false;
    auto retry = RemoteContent::InitializeAsync();
    Await(retry);
    EXPECT_TRUE(retry->Succeeded());

    RemoteContent::Faults().slowFrames = 5;
    const int slow = Await(RemoteContent::GetDownloadSizeAsync({"preload"}));
    RemoteContent::Faults().slowFrames = 0;
    const int normal = Await(RemoteContent::GetDownloadSizeAsync({"preload"}));
    // Measured against a normal run of the same query, so the test need not know how many frames a
    // query takes, only that the delay adds exactly 5.
    EXPECT_EQ(slow, normal + 5);
}

TEST_F(RemoteContentTest, UnknownKeysMissingBundlesAndUnsafePathsFailTheirQuery) {
    Await(RemoteContent::InitializeAsync());
    // One unknown key fails the whole query even beside a known one, and the message names only
    // the unknown key. "ghost" is a known key whose bundle is not.
    const std::vector<std::pair<std::vector<std::string>, const char*>> cases = {
        {{"preload", "nothing"}, "no entry for the key(s) nothing"},
        {{"ghost"}, "the bundle 'gone' is missing"},
        {{"bad"}, "no entry for the key(s) bad"},  // dropped for its absolute path
    };
    for (const auto& [keys, why] : cases) {
        SCOPED_TRACE(why);
        auto size = RemoteContent::GetDownloadSizeAsync(keys);
        Await(size);
        EXPECT_EQ(size->Status(), LoadStatus::Failed);
        EXPECT_NE(size->Error().find(why), std::string::npos) << size->Error();
    }
    // The query above only says that the key is unknown; the reason the bundle was refused is
    // found in the log.
    EXPECT_TRUE(log.Contains("bundle 'evil' needs a plain relative 'file'"));
}

TEST_F(RemoteContentTest, ANewRemoteCatalogueIsFoundAppliedAndKeptForTheNextRun) {
    // A server of our own whose catalogue can change.
    const fs::path server = testing_support::MakeTempDir("server");
    // Copying a directory onto an existing one puts its contents straight into it, so the
    // catalogue is at server/catalog.json and the shared test data stays unchanged.
    fs::copy(fs::path(ASSETS_TEST_DATA_DIR) / "remote", server, fs::copy_options::recursive);
    // Has to come before the initialisation, so that the first catalogue is read from the copy.
    RemoteContent::Configure({server.string(), "", 1, 4});
    Await(RemoteContent::InitializeAsync());

    {
        // The text is wholly in memory before the same file is truncated. The output stream is a
        // temporary that closes at the end of its statement, so the check below reads a complete
        // file.
        std::ifstream in(server / "catalog.json");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // 14 and 15 are the lengths of the searched texts. If one is not found, replace throws
        // std::out_of_range, so a changed data file cannot go unnoticed.
        text.replace(text.find("\"version\": \"1\""), 14, "\"version\": \"2\"");
        text.replace(text.find("\"key\": \"design\""), 15, "\"key\": \"design2\"");
        std::ofstream(server / "catalog.json", std::ios::trunc) << text;
    }
    auto check = RemoteContent::FindCatalogUpdates();
    Await(check);
    ASSERT_EQ(check->Result(), std::vector<std::string>{"remote"});
    auto update = RemoteContent::ApplyCatalogUpdates(check->Result());
    Await(update);
    ASSERT_TRUE(update->Succeeded());
    ASSERT_EQ(update->Result().size(), 1u);
    const auto& keys = update->Result()[0].keys;
    EXPECT_NE(std::find(keys.begin(), keys.end(), "design2"), keys.end());
    EXPECT_NE(std::find(keys.begin(), keys.end(), "preload"), keys.end());
    EXPECT_TRUE(fs::exists(Cache() / "catalog.json"));

    // The next run starts from the kept catalogue and finds nothing new.
    engine.reset();
    // The cache is not cleared here, unlike in the fault test, because the kept catalogue is what
    // this run should start from. The server has to be configured again for the new engine.
    engine = std::make_unique<Engine>();
    RemoteContent::Configure({server.string(), "", 1, 4});
    // Nothing initialises explicitly in this run; the query does it. The key "design2" exists only
    // in the changed catalogue.
    auto size = RemoteContent::GetDownloadSizeAsync({"design2"});
    Await(size);
    EXPECT_TRUE(size->Succeeded()) << size->Error();
    auto recheck = RemoteContent::FindCatalogUpdates();
    Await(recheck);
    EXPECT_TRUE(recheck->Result().empty());
}

TEST(RemoteCatalogTest, MergeModesCombineTheBundlesOfSeveralKeys) {
    auto catalog = RemoteCatalog::Parse(nlohmann::json::parse(R"({
        "bundles": {"a": {"file": "a"}, "b": {"file": "b"}, "c": {"file": "c"}},
        "entries": [{"key": "one", "kind": "group", "bundles": ["a", "b"]},
                    {"key": "two", "kind": "group", "bundles": ["b", "c"]},
                    {"key": "three", "kind": "group", "bundles": ["zzz"]}]})"),
                                        "catalogue");
    ASSERT_TRUE(catalog);
    EXPECT_EQ(catalog->entries.size(), 2u);  // "three" names an unknown bundle
    // "one" needs a and b, "two" needs b and c. Union lists the shared b once, Intersection keeps
    // only b, and UseFirst takes the bundles of "one" alone. The vectors are compared in order, so
    // the order of the result counts too.
    const std::vector<std::pair<MergeMode, std::vector<std::string>>> cases = {
        {MergeMode::Union, {"a", "b", "c"}},
        {MergeMode::Intersection, {"b"}},
        {MergeMode::UseFirst, {"a", "b"}},
    };
    for (const auto& [mode, expected] : cases) {
        std::vector<std::string> bundles;
        std::string error;
        ASSERT_TRUE(catalog->Dependencies({"one", "two"}, mode, bundles, error));
        EXPECT_EQ(bundles, expected);
    }
    // This builds the object {"entries": 1}, where a number stands in place of the list, and the
    // parse has to yield nothing.
    EXPECT_FALSE(RemoteCatalog::Parse(nlohmann::json{{"entries", 1}}, "bad"));
}

}  // namespace
