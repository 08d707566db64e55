/*
 * Runs HttpHelper downloads and posts and RemoteConfig loads against a local HTTP server, and
 * checks which callbacks run, in which frame and with what data. A typical web test starts a job,
 * lets TickUntilDone() run frames until a callback or a log line shows the end, then compares what
 * the callbacks stored. They store into locals captured by reference, so a job has to end or be
 * removed before its test returns. The later tests give RemoteConfig its text directly and need no
 * server.
 */
#include <filesystem>
#include <fstream>
#include <optional>

#include <gtest/gtest.h>

#include "channel/ads/RemoteConfig.h"
#include "channel/web/ChannelHttp.h"
#include "channel/web/HttpHelper.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "foundation/timing/RoutineManager.h"
#include "tests/channel/support/ChannelFixture.h"
#include "tests/engine/net/support/TestHttpServer.h"

namespace {

using testing_support::TestHttpServer;

class WebJobsTest : public testing_support::ChannelFixture {
protected:
    void SetUp() override {
        ChannelFixture::SetUp();
        server.Routes().Get("/data", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(4000, 'd'), "application/octet-stream");
        });
        server.Routes().Get("/empty",
                            [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
        server.Routes().Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        server.Routes().Get("/picture.png", [](const httplib::Request&, httplib::Response& res) {
            // The length 24 is given because the text holds zero bytes, where a plain C string
            // would end. It covers the 8-byte signature, the chunk's length and name, then the
            // width 0x20 = 32 and the height 0x10 = 16, which PictureDownloads expects back.
            std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x20\0\0\0\x10", 24);
            res.set_content(png + std::string(20, '\0'), "image/png");
        });
        server.Routes().Get("/config", [this](const httplib::Request&, httplib::Response& res) {
            // The body is read when the request is served, so a test sets configBody before it
            // calls LoadFromUrl().
            res.set_content(configBody, "application/json");
        });
        ASSERT_TRUE(server.Start());
    }
    void TearDown() override {
        // The engine is released while the server still runs, and the base teardown comes last.
        engine.reset();
        server.Stop();
        ChannelFixture::TearDown();
    }

    TestHttpServer server;
    std::string configBody;
};

// Progress runs in consecutive frames and the completion in the frame after the last of them:
// progress in frames 5, 6 and 7 means completion in frame 8.
TEST_F(WebJobsTest, ProgressOncePerFrameAndCompletionOneFrameAfterTheEnd) {
    std::vector<long> progressFrames;
    std::optional<long> completedFrame;
    std::string received;
    const std::int64_t id = HttpHelper::Get(
        server.Url("/data"), [&](float) { progressFrames.push_back(engine::Time::FrameCount()); },
        [&](const DownloadHandler& h) {
            completedFrame = engine::Time::FrameCount();
            received = h.text();
        },
        [](const std::string& e) { FAIL() << e; });
    EXPECT_GT(id, 0);
    EXPECT_TRUE(progressFrames.empty());  // none inside the start
    ASSERT_TRUE(TickUntilDone([&] { return completedFrame.has_value(); }));
    EXPECT_EQ(received.size(), 4000u);
    ASSERT_FALSE(progressFrames.empty());
    for (std::size_t i = 1; i < progressFrames.size(); ++i)
        EXPECT_EQ(progressFrames[i], progressFrames[i - 1] + 1);
    EXPECT_EQ(*completedFrame, progressFrames.back() + 1);
}

TEST_F(WebJobsTest, AnErrorStatusReachesOnlyTheErrorAction) {
    std::optional<std::string> error;
    HttpHelper::Get(
        server.Url("/missing"), nullptr, [](const DownloadHandler&) { FAIL(); },
        [&](const std::string& e) { error = e; });
    ASSERT_TRUE(TickUntilDone([&] { return error.has_value(); }));
    EXPECT_EQ(*error, "HTTP 404");
}

TEST_F(WebJobsTest, AStringPostGoesFormEncoded) {
    std::string echoed;
    // The whole string is encoded as one value: the space becomes +, & and = become %26 and %3D,
    // and é goes as its two UTF-8 bytes, %C3%A9.
    HttpHelper::Post(
        server.Url("/echo"), "a b&c=é", nullptr, [&](const DownloadHandler& h) { echoed = h.text(); },
        nullptr);
    ASSERT_TRUE(TickUntilDone([&] { return !echoed.empty(); }));
    EXPECT_EQ(echoed, "application/x-www-form-urlencoded|a+b%26c%3D%C3%A9");

    HttpForm form;
    form.AddField("k", "v 1");
    form.AddField("x", "y");
    // Without this the wait below would hold at once and the check would read the first answer.
    echoed.clear();
    HttpHelper::Post(
        server.Url("/echo"), form, nullptr, [&](const DownloadHandler& h) { echoed = h.text(); }, nullptr);
    ASSERT_TRUE(TickUntilDone([&] { return !echoed.empty(); }));
    EXPECT_EQ(echoed, "application/x-www-form-urlencoded|k=v+1&x=y");
}

TEST_F(WebJobsTest, FileDownloads) {
    const auto target = tempDir / "out.bin";
    int done = 0;
    // An empty answer completes but leaves no file. This download comes first because the next one
    // creates the same target.
    HttpHelper::DownloadFile(
        server.Url("/empty"), target.string(), nullptr, [&] { ++done; }, nullptr);
    ASSERT_TRUE(TickUntilDone([&] { return done == 1; }));
    EXPECT_FALSE(std::filesystem::exists(target));

    HttpHelper::DownloadFile(
        server.Url("/data"), target.string(), nullptr, [&] { ++done; }, nullptr);
    ASSERT_TRUE(TickUntilDone([&] { return done == 2; }));
    EXPECT_EQ(std::filesystem::file_size(target), 4000u);

    // A path that cannot be written: an error line, and no completion.
    bool errored = false;
    // The error action stays silent here too, so the log line is what the test waits for.
    HttpHelper::DownloadFile(
        server.Url("/data"), (tempDir / "no" / "such" / "dir" / "f").string(), nullptr, [&] { ++done; },
        [&](const std::string&) { errored = true; });
    ASSERT_TRUE(TickUntilDone([&] { return log.Contains("下载的文件无法写入"); }));
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(errored);
}

TEST_F(WebJobsTest, PictureDownloads) {
    std::optional<DownloadedPicture> picture;
    std::optional<std::string> error;
    HttpHelper::DownloadTexture(
        server.Url("/picture.png"), [&](const DownloadedPicture& p) { picture = p; }, nullptr);
    // The 4000 letters arrive with a good status but are no picture, so this download ends in the
    // error action.
    HttpHelper::DownloadTexture(
        server.Url("/data"), [](const DownloadedPicture&) { FAIL(); },
        [&](const std::string& e) { error = e; });
    ASSERT_TRUE(TickUntilDone([&] { return picture && error; }));
    EXPECT_EQ(picture->format, "png");
    EXPECT_EQ(picture->width, 32);
    EXPECT_EQ(picture->height, 16);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the answer is not a picture"));
}

TEST_F(WebJobsTest, ARemovedJobEndsWithoutACallbackAndAbortsItsRequest) {
    bool called = false;
    const std::int64_t id = HttpHelper::Get(
        server.Url("/data"), [&](float) { called = true; }, [&](const DownloadHandler&) { called = true; },
        [&](const std::string&) { called = true; });
    // The request is already active when Get() returns, before another frame has run.
    EXPECT_EQ(ChannelHttp::Client()->ActiveCount(), 1u);
    RoutineManager::Singleton()->RemoveRoutine(id);
    Frames(5);
    EXPECT_FALSE(called);
    EXPECT_EQ(ChannelHttp::Client()->ActiveCount(), 0u);
}

TEST_F(WebJobsTest, AJobWithoutCallbacksRunsSilently) {
    HttpHelper::Get(server.Url("/data"), nullptr, nullptr, nullptr);
    ASSERT_TRUE(TickUntilDone(
        [&] { return server.AnswerCount() == 1 && ChannelHttp::Client()->ActiveCount() == 0; }));
    // A completion comes one frame after the last progress, so the extra frames let the job finish
    // with its null callbacks.
    Frames(2);
}

TEST_F(WebJobsTest, RemoteSettingsFromTheirAddress) {
    RemoteConfig remote;
    remote.url = server.Url("/config");
    configBody = R"({"abTestId":"B","themeId2":1002})";
    remote.LoadFromUrl();
    ASSERT_TRUE(TickUntilDone([&] { return remote.config.abTestId == "B"; }));
    EXPECT_EQ(remote.config.themeId2, 1002);

    // A body that is not JSON keeps the settings loaded before, whereas Load() with such text ends
    // at the defaults, as the table in the version prompt test shows.
    configBody = "oops";
    remote.LoadFromUrl();
    ASSERT_TRUE(TickUntilDone([&] { return log.Contains("远程设置无法读取"); }));
    EXPECT_EQ(remote.config.abTestId, "B");
}

class RemoteConfigTest : public testing_support::ChannelFixture {};

TEST_F(RemoteConfigTest, DefaultsAreWhatTheGameRunsWith) {
    RemoteConfig& remote = RemoteConfig::Singleton();
    EXPECT_EQ(remote.config.abTestId, "default");
    EXPECT_EQ(remote.config.themeId2, 1001);
    EXPECT_EQ(remote.config.interstitialOpenLevel, 7);
    EXPECT_EQ(remote.config.version, "1.0.0");
    EXPECT_EQ(remote.config.url, "itms-apps://apps.apple.com/cn/app/id{appId}");
    EXPECT_TRUE(remote.url.empty());
}

TEST_F(RemoteConfigTest, LoadingAndTheVersionPrompt) {
    int prompts = 0;
    RemoteConfig::SetVersionPromptOpener([&] { ++prompts; });
    // Version 1.0.1 counts as 101, above the 100 of 1.0.0, and is the one case here that prompts.
    const struct {
        const char* text;
        int prompts;
        const char* abTestId;
    } cases[] = {
        {R"({"version":"1.0.1","abTestId":"A"})", 1, "A"},
        {"{}", 0, "A"},                             // changes nothing
        {R"({"abTestId":"C"})", 0, "C"},            // no version: the app's own
        {R"({"version":"1.0.0b"})", 0, "default"},  // letters read as 0
        {R"({"version":"0.9"})", 0, "default"},
        {"not json", 0, "default"},
        {R"({"themeId2":"x","abTestId":"D"})", 0, "default"},
    };
    // Every case starts from abTestId A, which tells the outcomes apart: {} leaves A, an object
    // with members replaces the whole configuration, so a missing abTestId becomes default, and
    // text that does not parse or holds a wrong type ends at the defaults, losing even the valid
    // D.
    for (const auto& c : cases) {
        RemoteConfig remote;
        remote.Load(R"({"abTestId":"A"})");
        prompts = 0;
        remote.Load(c.text);
        EXPECT_EQ(prompts, c.prompts) << c.text;
        EXPECT_EQ(remote.config.abTestId, c.abTestId) << c.text;
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "解析json错误："));

    engine::Application::SetPlatform(engine::DeviceOs::Ios);
    prompts = 0;
    RemoteConfig().Load(R"({"version":"9.9.9"})");
    EXPECT_EQ(prompts, 0);
    // The opener captures the local counter by reference, so it must not outlive this test.
    RemoteConfig::SetVersionPromptOpener(nullptr);
}

// The dots are dropped and the digits read as one number, not part by part, so 1.2.10 gives 1210
// and ranks above 1.3.0 with 130. A letter, an empty text or a value past 32 bits, here
// 9999999999, gives 0.
TEST(RemoteConfigVersion, NumbersWithoutDots) {
    EXPECT_EQ(RemoteConfig::VersionNumber("1.2.10"), 1210);
    EXPECT_EQ(RemoteConfig::VersionNumber("1.3.0"), 130);
    EXPECT_GT(RemoteConfig::VersionNumber("1.2.10"), RemoteConfig::VersionNumber("1.3.0"));
    EXPECT_EQ(RemoteConfig::VersionNumber("1.0.0b"), 0);
    EXPECT_EQ(RemoteConfig::VersionNumber(""), 0);
    EXPECT_EQ(RemoteConfig::VersionNumber("99.99.99.99.99"), 0);  // beyond 32 bits
}

}  // namespace
