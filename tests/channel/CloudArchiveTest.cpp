/*
 * Exercises three cloud save back ends: one that keeps its entries in the local preference store,
 * and two that talk HTTP to a server started inside the test. For those two, results come back
 * through callbacks while the engine ticks, so the tests wait with TickUntilDone before checking.
 * The server's handlers run on other threads and share the recorded requests with the test under a
 * mutex. Stores are held as pending or cached entries first and sent later in a sync, and several
 * tests turn on what happens between those two moments.
 */
#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "channel/cloud/LocalHostCloudArchiveServer.h"
#include "channel/cloud/NerraCloudArchive.h"
#include "channel/cloud/VEXACloudArchive.h"
#include "channel/sdk/ToastGUI.h"
#include "channel/sdk/TolvoSdk.h"
#include "channel/web/ChannelHttp.h"
#include "engine/prefs/Prefs.h"
#include "tests/channel/support/ChannelFixture.h"
#include "tests/engine/net/support/TestHttpServer.h"

namespace {

using testing_support::TestHttpServer;

class LocalCloudTest : public testing_support::ChannelFixture {
protected:
    LocalHostCloudArchiveServer* Started() {
        LocalHostCloudArchiveServer* server = LocalHostCloudArchiveServer::Instance();
        server->StartServer(30);
        return server;
    }
    // Drops the engine and the open store, as a restart of the game does.
    void Restart() {
        // The engine goes first, then the store is closed, so what the next Started() finds can
        // only have come from the saved preferences.
        engine.reset();
        engine::Prefs::Close();
        engine = std::make_unique<engine::Engine>();
    }
};

TEST_F(LocalCloudTest, NothingStoredYet) {
    LocalHostCloudArchiveServer* server = Started();
    std::optional<CloudArchiveGetKeysResult> keys;
    std::optional<CloudArchiveGetDateResult> data;
    server->GetKeys([&](const CloudArchiveGetKeysResult& k) { keys = k; }, nullptr);
    server->GetData(
        "any", [&](const CloudArchiveGetDateResult& d) { data = d; }, nullptr);
    // No ticking: the local store answers inside the call, and an unknown key is a result with
    // version 0, not a failure.
    ASSERT_TRUE(keys && data);
    EXPECT_TRUE(keys->KeyVersion.empty());
    EXPECT_EQ(*data, CloudArchiveGetDateResult("any", 0, ""));
}

TEST_F(LocalCloudTest, TheSnapshotIsStoredInItsExactFormAndSurvivesARestart) {
    Started()->SetData("ZIRIRURE_ZUROVODUVEZUZ", 100, "{}");
    EXPECT_EQ(engine::Prefs::GetString(LocalHostCloudArchiveServer::kStorageKey),
              R"({"ZIRIRURE_ZUROVODUVEZUZ":{"Key":"ZIRIRURE_ZUROVODUVEZUZ","Version":100,"Content":"{}"}})");

    Restart();
    std::optional<CloudArchiveGetDateResult> data;
    Started()->GetData(
        "ZIRIRURE_ZUROVODUVEZUZ", [&](const CloudArchiveGetDateResult& d) { data = d; }, nullptr);
    EXPECT_EQ(data, CloudArchiveGetDateResult("ZIRIRURE_ZUROVODUVEZUZ", 100, "{}"));
}

TEST_F(LocalCloudTest, EntriesKeepTheirOrderAndAStoreReplacesItsKey) {
    LocalHostCloudArchiveServer* server = Started();
    server->SetData("b", 1, "x");
    server->SetData("a", 2, "y");
    // Replaces b in place: the key list below gives b first with version 3, then a. The quotes and
    // Chinese text check the escaping across a restart.
    server->SetData("b", 3, "中文 \"quoted\"");
    std::optional<CloudArchiveGetKeysResult> keys;
    server->GetKeys([&](const CloudArchiveGetKeysResult& k) { keys = k; }, nullptr);
    EXPECT_EQ(keys->KeyVersion, (std::vector<ArchiveKeyInfo>{{"b", 3}, {"a", 2}}));
    Restart();
    std::optional<CloudArchiveGetDateResult> data;
    Started()->GetData(
        "b", [&](const CloudArchiveGetDateResult& d) { data = d; }, nullptr);
    EXPECT_EQ(data->Content, "中文 \"quoted\"");
}

TEST_F(LocalCloudTest, UnreadableTextGivesAnEmptyStoreAndIsKeptAside) {
    // Text that isn't JSON and JSON that isn't an object both yield no entries. In the third row
    // good is kept and bad, whose version is text, is dropped, so one entry remains.
    const struct {
        const char* stored;
        std::size_t entries;
    } cases[] = {{"not json", 0},
                 {"[1,2]", 0},
                 {R"({"good":{"Key":"good","Version":1,"Content":"c"},"bad":{"Version":"x"}})", 1}};
    for (const auto& c : cases) {
        engine::Prefs::SetString(LocalHostCloudArchiveServer::kStorageKey, c.stored);
        engine::Prefs::Save();
        log.Clear();
        LocalHostCloudArchiveServer* server = Started();
        EXPECT_EQ(server->Cloud().Data().size(), c.entries) << c.stored;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "本地云存档无法完整读取")) << c.stored;
        // The text is kept aside whole, even when part of it could be read, so a later save can't
        // wipe out what was not understood.
        EXPECT_EQ(engine::Prefs::GetString(LocalHostCloudArchiveServer::kUnreadableKey), c.stored);
    }
}

TEST_F(LocalCloudTest, BlankTextIsAnEmptyStoreWithoutComplaint) {
    engine::Prefs::SetString(LocalHostCloudArchiveServer::kStorageKey, "  \n");
    EXPECT_TRUE(Started()->Cloud().Data().empty());
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "本地云存档"));
}

TEST_F(LocalCloudTest, SyncTimeBelowOneSecondBecomesFive) {
    LocalHostCloudArchiveServer* server = LocalHostCloudArchiveServer::Instance();
    server->StartServer(0);
    EXPECT_EQ(server->AutoSyncTime(), 5);
    server->StartServer(30);
    EXPECT_EQ(server->AutoSyncTime(), 30);
}

// The publisher's archive service, as far as the client relies on it.
class NerraCloudTest : public testing_support::ChannelFixture {
protected:
    void SetUp() override {
        ChannelFixture::SetUp();
        server.Routes().Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
            {
                // This guard ends with its block, before the wait below. Held any longer, it would
                // block Requests(), which the test polls while an answer is being held.
                std::lock_guard guard(mutex);
                paths.push_back(req.path);
                bodies.push_back(engine::JsonText::Parse(req.body).value_or(engine::Json()));
            }
            // A held answer waits (at most 10 s) until the test releases it.
            for (int waited = 0; hold && waited < 10000; ++waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::lock_guard guard(mutex);
            const auto it = answers.find(req.path);
            res.set_content(it == answers.end() ? R"({"ret":"ok"})" : it->second, "application/json");
        });
        ASSERT_TRUE(server.Start());
        // The base URL ends in a slash and the client's paths begin with one, hence the double
        // slash in the paths the tests compare.
        WriteConfig({{"NET", {{"NERRA_ARCHIVE", server.Url("/nerra_archive/")}}}});
        client = NerraCloudArchive::Create();
        client->Initialize(
            42, "tok", [this] { ++begins; }, [this] { ++ends; });
    }
    void TearDown() override {
        // The engine goes down while the server still answers. The server is stopped by hand
        // because its handler uses the mutex and lists below, and the server, declared before
        // them, is destroyed after them.
        engine.reset();
        server.Stop();
        ChannelFixture::TearDown();
    }
    // Takes the mutex itself, and std::mutex can't be locked twice by one thread, so tests call it
    // before they take their own guard.
    std::size_t Requests() {
        std::lock_guard guard(mutex);
        return paths.size();
    }

    TestHttpServer server;
    // Atomic because the handler polls it without holding the mutex.
    std::atomic<bool> hold{false};
    std::mutex mutex;
    std::map<std::string, std::string> answers;
    std::vector<std::string> paths;
    std::vector<engine::Json> bodies;
    NerraCloudArchive* client = nullptr;
    int begins = 0, ends = 0;
};

TEST_F(NerraCloudTest, KeysAndDataRequests) {
    answers["/nerra_archive//user/archive/req_allkey"] = R"({"ret":"ok","data":{"keys":{},"count":0}})";
    answers["/nerra_archive//user/archive/req_64k"] =
        R"({"ret":"ok","data":{"key":"k","version":9,"content":"c"}})";
    std::optional<CloudArchiveGetKeysResult> keys;
    std::optional<CloudArchiveGetDateResult> data;
    client->GetKeys([&](const CloudArchiveGetKeysResult& k) { keys = k; },
                    [](const std::string& e) { FAIL() << e; });
    client->GetData(
        "k", [&](const CloudArchiveGetDateResult& d) { data = d; },
        [](const std::string& e) { FAIL() << e; });
    ASSERT_TRUE(TickUntilDone([&] { return keys && data; }));
    EXPECT_TRUE(keys->KeyVersion.empty());
    EXPECT_EQ(*data, CloudArchiveGetDateResult("k", 9, "c"));
    std::lock_guard guard(mutex);
    for (const auto& body : bodies) {
        EXPECT_EQ(body["user_id"], 42);
        EXPECT_EQ(body["user_token"], "tok");
    }
}

TEST_F(NerraCloudTest, AnEntryWithoutVersionAnswersEmptyAndAFailedRetFails) {
    // Version 0 marks an entry that isn't there: the reply names k with content, yet the caller
    // gets an empty result under the key it asked for, mine.
    answers["/nerra_archive//user/archive/req_64k"] =
        R"({"ret":"ok","data":{"key":"k","version":0,"content":"c"}})";
    answers["/nerra_archive//user/archive/req_allkey"] = R"({"ret":"error"})";
    std::optional<CloudArchiveGetDateResult> data;
    std::optional<std::string> failure;
    client->GetData(
        "mine", [&](const CloudArchiveGetDateResult& d) { data = d; }, nullptr);
    client->GetKeys(nullptr, [&](const std::string& e) { failure = e; });
    ASSERT_TRUE(TickUntilDone([&] { return data && failure; }));
    EXPECT_EQ(*data, CloudArchiveGetDateResult("mine", 0, ""));
    EXPECT_EQ(*failure, R"({"ret":"error"})");
}

TEST_F(NerraCloudTest, PendingStoresGoOutInOneWorkThatEndsWithEnd) {
    // Three stores, two keys: version 3 of a replaces version 1 while both wait, so two requests
    // go out. The first is marked do, the last end, and a shared work_id ties them together.
    client->SetData("a", 1, "x");
    client->SetData("b", 2, "y");
    client->SetData("a", 3, "z");
    EXPECT_EQ(Requests(), 0u);  // nothing is sent on store
    Seconds(5.1f);              // the first sync comes after 5 seconds
    ASSERT_TRUE(TickUntilDone([&] { return ends == 1; }));
    std::lock_guard guard(mutex);
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(paths[0], "/nerra_archive//user/archive/save_64k_work");
    EXPECT_EQ(bodies[0]["data"]["key"], "a");
    EXPECT_EQ(bodies[0]["data"]["version"], 3);
    EXPECT_EQ(bodies[0]["data"]["work"], "do");
    EXPECT_EQ(bodies[1]["data"]["work"], "end");
    EXPECT_EQ(bodies[0]["data"]["work_id"], bodies[1]["data"]["work_id"]);
    EXPECT_EQ(begins, 1);
    EXPECT_TRUE(client->Pending().empty());
}

TEST_F(NerraCloudTest, AStoreDuringASyncStaysPending) {
    client->SetData("a", 1, "x");
    client->SetData("b", 2, "y");
    hold = true;  // the store below lands while the sync's first answer is still on its way
    Seconds(5.1f);
    ASSERT_TRUE(TickUntilDone([&] { return Requests() >= 1; }));
    // The sync was started with a and b. c arrives before it finishes, so the sync's success no
    // longer covers the whole pending set: the end is not reported, and a, b and c wait for the
    // next round.
    client->SetData("c", 3, "z");
    hold = false;
    // Both answers delivered, then a frame for the routines to hand them on.
    ASSERT_TRUE(TickUntilDone([&] { return Requests() >= 2 && ChannelHttp::Client()->ActiveCount() == 0; }));
    Frames(2);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(client->Pending().size(), 3u);
}

TEST_F(NerraCloudTest, AFailedSyncKeepsTheEntriesAndRetriesSoon) {
    answers["/nerra_archive//user/archive/save_64k_work"] = R"({"ret":"busy"})";
    client->SetData("a", 1, "x");
    Seconds(5.1f);
    // An idle client means the busy reply has arrived; the two frames let the routine act on it
    // and start its retry wait.
    ASSERT_TRUE(TickUntilDone([&] { return Requests() == 1 && ChannelHttp::Client()->ActiveCount() == 0; }));
    Frames(2);
    EXPECT_EQ(client->Pending().size(), 1u);
    Seconds(2.0f);
    EXPECT_EQ(Requests(), 1u);  // the next try comes 3 seconds after the failure, not 20
    Seconds(1.2f);
    ASSERT_TRUE(TickUntilDone([&] { return Requests() == 2; }));
    EXPECT_EQ(ends, 0);
}

TEST_F(NerraCloudTest, BeforeLoginNothingGoesOut) {
    // This client never had Initialize called, so it has no user id or token to send. The read
    // fails, the store is thrown away rather than queued, and the user is told by a toast.
    NerraCloudArchive* fresh = NerraCloudArchive::Create();
    std::optional<std::string> failure;
    fresh->GetKeys(nullptr, [&](const std::string& e) { failure = e; });
    fresh->SetData("a", 1, "x");
    EXPECT_EQ(failure, "userUnLogin");
    EXPECT_TRUE(fresh->Pending().empty());
    EXPECT_EQ(ToastGUI::Instance()->Content(), "unlogin,retry after login");
    EXPECT_EQ(Requests(), 0u);
}

// The mini-game service's cloud save.
class VexaCloudTest : public testing_support::ChannelFixture {
protected:
    // One route serves the archive and counts the fetches, the other records uploads. getAnswer is
    // read when a request arrives, so a test can change it between fetches.
    void SetUp() override {
        ChannelFixture::SetUp();
        server.Routes().Get(VEXACloudArchive::kGetPath,
                            [this](const httplib::Request&, httplib::Response& res) {
                                ++gets;
                                res.set_content(getAnswer, "application/json");
                            });
        server.Routes().Post(VEXACloudArchive::kSyncPath,
                             [this](const httplib::Request& req, httplib::Response& res) {
                                 std::lock_guard guard(mutex);
                                 uploads.push_back(req.body);
                                 res.set_content(R"({"succeed":true,"code":0})", "application/json");
                             });
        ASSERT_TRUE(server.Start());
        WriteConfig({{"NET", {{"MINI_GAME_SERVICE", server.Url("")}}}});
    }
    void TearDown() override {
        engine.reset();
        server.Stop();
        ChannelFixture::TearDown();
    }
    // Makes a client for id 5, which also ends its cache key, with the server clock at
    // 1,700,000,000,000 ms. serverVersion decides whether a fetch is needed: it is compared with
    // the version of the cached archive. The HTTP work goes through the two functions handed in
    // here.
    VEXACloudArchive* Make(std::int64_t serverVersion) {
        VEXACloudArchive* c = VEXACloudArchive::Create();
        TolvoSdk* sdk = TolvoSdk::Instance();
        c->Initialize(
            5, 1'700'000'000'000, serverVersion,
            [sdk](const std::string& url, auto success, auto fail) { sdk->HttpGet(url, success, fail); },
            [sdk](const std::string& url, const std::string& body, auto success, auto fail) {
                sdk->HttpPost(url, body, success, fail);
            },
            [this] { ++begins; }, [this] { ++ends; });
        return c;
    }
    // The archive is JSON text inside JSON: it is written to a string first and then escaped as
    // one member of the answer, so the client has to parse twice.
    static std::string ArchiveAnswer(std::int64_t writeTime, const std::string& content) {
        const engine::Json archive = {{"WriteTime", writeTime},
                                      {"Items", {{{"key", "k"}, {"version", 1}, {"content", content}}}}};
        const engine::Json answer = {
            {"succeed", true},
            {"code", 0},
            {"data", {{"archive", engine::JsonText::Write(archive)}, {"hasArchive", true}}}};
        return engine::JsonText::Write(answer);
    }

    TestHttpServer server;
    std::mutex mutex;
    std::atomic<int> gets{0};
    std::string getAnswer;
    std::vector<std::string> uploads;
    int begins = 0, ends = 0;
};

TEST_F(VexaCloudTest, ANewerServerArchiveReplacesTheCache) {
    getAnswer = ArchiveAnswer(500, "server");
    // The empty cache counts as version 0, and 0 < 500 calls for a fetch.
    VEXACloudArchive* c = Make(500);
    std::optional<CloudArchiveGetDateResult> data;
    c->GetData(
        "k", [&](const CloudArchiveGetDateResult& d) { data = d; },
        [](const std::string& e) { FAIL() << e; });
    ASSERT_TRUE(TickUntilDone([&] { return data.has_value(); }));
    EXPECT_EQ(data->Content, "server");
    EXPECT_TRUE(log.Contains("[VEXACloudArchive] 本地版本 0 < 云端版本:500，采用云端版本"));
    // Kept in the preference store for the next run.
    EXPECT_NE(engine::Prefs::GetString(c->CacheKey()).find("server"), std::string::npos);
}

TEST_F(VexaCloudTest, AFailedFetchFailsEveryWaitingRequest) {
    getAnswer = R"({"succeed":false,"code":3})";
    VEXACloudArchive* c = Make(500);
    std::vector<std::string> failures;
    // Both requests are made before the first answer is handled, so they share one fetch and fail
    // together, in the order they were made.
    c->GetKeys(nullptr, [&](const std::string& e) { failures.push_back(e); });
    c->GetData("k", nullptr, [&](const std::string& e) { failures.push_back(e); });
    ASSERT_TRUE(TickUntilDone([&] { return failures.size() == 2; }));
    EXPECT_EQ(failures[0], "获取云存档失败 StatusCode=200 ");
    EXPECT_EQ(gets, 1);

    // A failed fetch isn't remembered; the next request tries again. This time the outer answer is
    // fine and the archive text inside can't be parsed, which gives its own message.
    getAnswer = R"({"succeed":true,"data":{"archive":"not json","hasArchive":true}})";
    failures.clear();
    c->GetKeys(nullptr, [&](const std::string& e) { failures.push_back(e); });
    ASSERT_TRUE(TickUntilDone([&] { return failures.size() == 1; }));
    EXPECT_EQ(failures[0], "云存档解析数据失败");
}

TEST_F(VexaCloudTest, AnUpToDateCacheSkipsTheFetchAndUploadsAfterAChange) {
    // Server version 0 is not above the empty cache's 0, so no fetch is due and the store goes
    // straight into the cache.
    VEXACloudArchive* c = Make(0);
    c->SetData("k", 7, "mine");
    EXPECT_EQ(gets, 0);
    EXPECT_GT(c->Cache().WriteTime, 1'600'000'000'000);  // stamped with the server's clock
    c->UploadSync();
    ASSERT_TRUE(TickUntilDone([&] { return ends == 1; }));
    EXPECT_EQ(begins, 1);
    std::lock_guard guard(mutex);
    ASSERT_EQ(uploads.size(), 1u);
    const auto body = engine::JsonText::Parse(uploads[0]);
    ASSERT_TRUE(body);
    EXPECT_NE((*body)["archive"].get<std::string>().find("mine"), std::string::npos);
}

TEST_F(VexaCloudTest, UnreadableCacheStartsAfresh) {
    // Written before Make, since the client takes up its cache there; 5 is the id Make passes.
    engine::Prefs::SetString(std::string(VEXACloudArchive::kCacheKeyPrefix) + "_5", "{oops");
    VEXACloudArchive* c = Make(0);
    EXPECT_TRUE(c->Cache().Items.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[VEXACloudArchive] 本地云存档缓存无法读取"));
}

}  // namespace
