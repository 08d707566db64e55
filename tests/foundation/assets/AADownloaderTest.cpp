/*
 * Runs the downloader on the engine's frame loop and compares what its listener hears with the
 * expected sequence, for a first run, a repeat run, injected failures and a destroyed downloader.
 * The asset table load and the image-filling loader are stepped through frames the same way, while
 * size and progress formatting is checked without an engine. Remote content is shared state: the
 * fixture configures its cache, and faults are switched on before the load they should break.
 */
#include "foundation/assets/AADownloader.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/assets/RemoteContent.h"
#include "engine/canvas/Image.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/SceneManager.h"
#include "foundation/assets/BeginLoad.h"
#include "foundation/assets/ResHelper.h"
#include "tests/support/EngineFixture.h"

namespace {

// Records what a downloader reports, in order.
struct Recorder final : IAADownloaderListener {
    std::vector<std::string> calls;
    std::vector<float> progress;
    void OnAADownloaderStart() override { calls.push_back("start"); }
    void OnAADownloadeSuccess() override { calls.push_back("success"); }
    void OnAADownloaderError(AADownloaderErrorType e) override {
        calls.push_back("error " + std::to_string(static_cast<int>(e)));
    }
    void OnAADownloading(float p) override {
        // Consecutive reports collapse into one entry, so the expected sequence doesn't depend on
        // how many frames a download takes: three fractions, then success, give "progress",
        // "success" here and three values in the other list.
        if (calls.empty() || calls.back() != "progress") calls.push_back("progress");
        progress.push_back(p);
    }
};

class AADownloaderTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::RemoteContentSettings settings;
        settings.cacheFolder = (tempDir / "remote-content").string();
        engine::RemoteContent::Configure(settings);
    }
    // Subscribing has to come before starting, because the start is reported inside StartDownload.
    // The recorder is held by address, so it must outlive the frames run here.
    AADownloader* Run(Recorder& rec) {
        AADownloader* d = AADownloader::CreateInstance({"preload"}, engine::MergeMode::Union);
        d->SubscribeListener(&rec);
        d->StartDownload();
        Frames(60);
        return d;
    }
};

TEST_F(AADownloaderTest, FirstRunDownloadsWithProgressThenNothingIsLeft) {
    Recorder rec;
    AADownloader* d = AADownloader::CreateInstance({"preload"}, engine::MergeMode::Union);
    EXPECT_EQ(d->GetSceneObject()->GetName(),
              "AADownloader_" + std::to_string(d->GetSceneObject()->GetInstanceId()));
    d->SubscribeListener(&rec);
    d->StartDownload();
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"start"})) << "start is reported inside the call";
    Frames(60);
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"start", "progress", "success"}));
    EXPECT_GT(d->DownloadSize, 0);
    EXPECT_FALSE(d->IsDownloading());
    for (float p : rec.progress) EXPECT_TRUE(p >= 0 && p <= 1) << p;
    EXPECT_TRUE(std::is_sorted(rec.progress.begin(), rec.progress.end()));
    // Fractions up to 0.8 show as 0, so a positive last value needs a report from beyond that
    // point.
    EXPECT_GT(rec.progress.back(), 0.0f) << "late fractions map onto the bar";
    EXPECT_TRUE(log.Contains("所需下载的key: "));
    EXPECT_TRUE(log.Contains("preload"));

    // Same fixture, same cache folder: with nothing left to fetch, the run goes from start to
    // success without any progress.
    Recorder again;
    AADownloader* second = Run(again);
    EXPECT_EQ(second->DownloadSize, 0);
    EXPECT_EQ(again.calls, (std::vector<std::string>{"start", "success"}));
}

TEST_F(AADownloaderTest, EachFailureEndsInItsErrorCode) {
    struct Case {
        const char* name;
        // A pointer to member, so each row names the one flag that the loop sets.
        bool engine::RemoteContentFaults::*fault;
        std::vector<std::string> calls;
    };
    // The last row differs: a failed update check still ends in success and shows only in the log.
    const std::vector<Case> cases = {
        {"initialise", &engine::RemoteContentFaults::failInitialize, {"start", "error 1001"}},
        {"size", &engine::RemoteContentFaults::failDownloadSize, {"start", "error 1002"}},
        {"download", &engine::RemoteContentFaults::failDownload, {"start", "progress", "error 1003"}},
        {"check", &engine::RemoteContentFaults::failCheckForUpdates, {"start", "progress", "success"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already set the fixture up, so each case tears that down first; the
        // last SetUp is matched by the framework's own TearDown.
        TearDown();
        SetUp();
        engine::RemoteContent::Faults().*c.fault = true;
        Recorder rec;
        AADownloader* d = Run(rec);
        EXPECT_EQ(rec.calls, c.calls);
        EXPECT_FALSE(d->IsDownloading());
    }
    EXPECT_TRUE(log.Contains("检测更新失败"));
}

TEST_F(AADownloaderTest, DestroyedDownloaderReportsNothingMore) {
    Recorder rec;
    AADownloader* d = AADownloader::CreateInstance({"preload"}, engine::MergeMode::Union);
    d->SubscribeListener(&rec);
    d->StartDownload();
    // Destroyed before any frame runs, so only the start can have been reported.
    engine::Object::Destroy(d->GetSceneObject());
    Frames(60);
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"start"}));
}

TEST_F(AADownloaderTest, AssetTableLoadsFromTheCatalogueOnce) {
    int completed = 0;
    // Empties the static table, so the check right after the call shows that loading finishes in
    // later frames.
    ResHelper::SetAllAssets(nullptr);
    auto handle = ResHelper::LoadAllAssets([&] { ++completed; });
    EXPECT_TRUE(ResHelper::allAssets().empty());
    Frames(60);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(ResHelper::allAssets().count("design"));
    EXPECT_TRUE(ResHelper::allAssets().count("Sounds/click"));
    EXPECT_TRUE(log.Contains("LoadAllAssets Finished Duration"));

    engine::RemoteContent::Faults().failLoad = true;
    auto failed = ResHelper::LoadAllAssets([&] { ++completed; });
    Frames(60);
    EXPECT_EQ(completed, 1) << "a failed load never completes";
    EXPECT_EQ(failed->Status(), engine::LoadStatus::Failed);
}

TEST(AADownloaderFormat, SizesAndProgress) {
    // The values sit on the unit boundaries: 1048575 is one byte short of a megabyte, so it stays
    // in kb and rounds to 1024.0.
    const std::pair<std::int64_t, const char*> sizes[] = {{0, "0 b"},          {1023, "1023 b"},
                                                          {1024, "1.0 kb"},    {1048575, "1024.0 kb"},
                                                          {1048576, "1.0 mb"}, {3670016, "3.5 mb"}};
    for (const auto& [bytes, text] : sizes) EXPECT_EQ(AADownloader::FormatSize(bytes), text) << bytes;
    // The last fifth is stretched over the whole bar: 0.9 gives (0.9 - 0.8) / 0.2 = 0.5.
    const std::pair<float, float> fractions[] = {
        {0.0f, 0.0f}, {0.5f, 0.0f}, {0.8f, 0.0f}, {0.9f, 0.5f}, {1.0f, 1.0f}};
    for (const auto& [fraction, progress] : fractions)
        EXPECT_NEAR(AADownloader::ProgressOf(fraction), progress, 1e-5) << fraction;
}

}  // namespace

namespace {

// The second loader: the download's progress fills its image, and success loads "Loading".
TEST_F(AADownloaderTest, SecondLoaderFillsItsImageThenLoadsTheLoadingScene) {
    engine::SceneObject* holder = engine::SceneObject::Create("BeginLoad");
    auto* image = holder->AddComponent<engine::Image>();
    image->SetFillAmount(0);
    // Kept inactive while the loader is added, so that it doesn't wake before its image is
    // assigned.
    holder->SetActive(false);
    auto* loader = holder->AddComponent<BeginLoad>();
    loader->img = image;
    holder->SetActive(true);  // its wake starts the download
    // Handles turn false once their object is gone, where the raw pointers would dangle after the
    // scene change.
    engine::Handle<BeginLoad> alive(loader);
    engine::Handle<engine::Image> fill(image);

    std::vector<float> fills;
    // The fill is sampled before each frame and only while the loader lives, so the last sample
    // may fall short of 1.
    for (int i = 0; i < 120 && alive; ++i) {
        fills.push_back(fill->GetFillAmount());
        Frames(1);
    }
    EXPECT_FALSE(alive) << "the loader goes with its scene";
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->GetName(), "Loading");
    EXPECT_NE(engine::SceneObject::Find("Loading"), nullptr);
    EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
    EXPECT_GT(fills.back(), 0.0f);
    EXPECT_LE(fills.back(), 1.0f);
}

}  // namespace
