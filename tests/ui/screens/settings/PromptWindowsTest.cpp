/*
 * Checks the prompts for rating and for updating, and two windows that have little content of
 * their own. The rating prompt takes an action with message 1 and runs it once after a button
 * closes the window. The update prompt opens on request or when newer remote settings are loaded,
 * and it passes the store link to linkOpener only if IsOpenableLink accepts it. The tests replace
 * linkOpener with a recorder, so no link leaves the test run.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "channel/ads/RemoteConfig.h"
#include "foundation/save/Archive.h"
#include "tests/ui/screens/settings/SettingsFixture.h"
#include "ui/screens/settings/FullScreenLoadingWindow.h"
#include "ui/screens/settings/RateManager.h"
#include "ui/screens/settings/RateWindow.h"
#include "ui/screens/settings/SceneEditorWindow.h"
#include "ui/screens/settings/VersionUpdateWindow.h"

namespace {

class PromptWindowsTest : public SettingsFixture {};

TEST_F(PromptWindowsTest, TheRatingPromptRunsItsCloseActionOnceForEitherButton) {
    // Dislike goes first, before the other pass stores a like in the archive.
    for (const bool like : {false, true}) {
        SCOPED_TRACE(like);
        int calls = 0;
        auto* window = OpenWithMsg<RateWindow>("RateWindow", 1, std::function<void()>([&] { ++calls; }));
        ASSERT_NE(window, nullptr);
        Click(like ? window->uis->likeBtn : window->uis->dislikeBtn);
        EXPECT_FALSE(UI().IsOpen("RateWindow"));
        Settle();
        // Counted after Settle, so a second call during the closing animation would show up as
        // well.
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(Archive::RateLike(), like);
    }
}

TEST_F(PromptWindowsTest, LikingRemembersTheRatingAndRunsTheStrategy) {
    auto* window = Open<RateWindow>("RateWindow");
    ASSERT_NE(window, nullptr);
    Click(window->uis->likeBtn);
    EXPECT_TRUE(Archive::RateLike());
    // The strategy object is recognised by its concrete type, since rateObj holds it through a
    // base pointer.
    EXPECT_NE(dynamic_cast<RateEditor*>(RateManager::Singleton().rateObj.get()), nullptr);
}

TEST_F(PromptWindowsTest, APayloadThatIsNoActionClearsTheCloseAction) {
    int calls = 0;
    UI().OpenWithMsg("RateWindow", UILayer::HUD1, 1, std::function<void()>([&] { ++calls; }));
    // The second message replaces the first even though it carries no usable action, so closing
    // later must leave the count at 0.
    UI().SendMessage("RateWindow", 1, std::string("not an action"));
    Settle();
    // The back key does not close the prompt either.
    BackKey();
    EXPECT_TRUE(UI().IsOpen("RateWindow"));
    UI().Close("RateWindow");
    Settle();
    EXPECT_EQ(calls, 0);
}

TEST_F(PromptWindowsTest, UpdatingClosesAndOpensTheStoreLinkOfTheRemoteSettings) {
    std::vector<std::string> opened;
    // The recorder refers to the local list, so a test that can reach the link installs its own
    // before opening the prompt.
    VersionUpdateWindow::linkOpener = [&](const std::string& url) { opened.push_back(url); };
    const std::string url = RemoteConfig::Singleton().config.url;

    auto* window = Open<VersionUpdateWindow>("VersionUpdateWindow", UILayer::Notice);
    ASSERT_NE(window, nullptr);
    BackKey();
    EXPECT_TRUE(UI().IsOpen("VersionUpdateWindow"));
    Click(window->uis->okBtn);
    EXPECT_FALSE(UI().IsOpen("VersionUpdateWindow"));
    EXPECT_EQ(opened, std::vector<std::string>{url});
    Settle();

    window = Open<VersionUpdateWindow>("VersionUpdateWindow", UILayer::Notice);
    Click(window->uis->closeBtn);
    EXPECT_FALSE(UI().IsOpen("VersionUpdateWindow"));
    // Still the one entry from the OK button: the close button opens no link.
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(PromptWindowsTest, ANewerRemoteVersionOpensThePromptAndABadLinkIsRefused) {
    std::vector<std::string> opened;
    VersionUpdateWindow::linkOpener = [&](const std::string& url) { opened.push_back(url); };
    // Version 99.0.0 counts as newer than the running game, so loading the settings opens the
    // prompt with no call from the test. That is why the window is fetched by name below.
    RemoteConfig::Singleton().Load(R"({"version":"99.0.0","url":"file:///data/save.db"})");
    EXPECT_TRUE(UI().IsOpen("VersionUpdateWindow"));
    EXPECT_EQ(UI().GetWindowInfo("VersionUpdateWindow")->layer, UILayer::Notice);
    Settle();
    auto* window = dynamic_cast<VersionUpdateWindow*>(UI().GetWindow("VersionUpdateWindow"));
    ASSERT_NE(window, nullptr);
    Click(window->uis->okBtn);
    EXPECT_FALSE(UI().IsOpen("VersionUpdateWindow"));
    // OK closes the prompt even for a refused link, so the empty list and the error line are the
    // only signs of the refusal.
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "refused store link"));
}

// Needs no booted game, as the check is a static function of the text alone.
TEST(VersionUpdateLinkTest, OnlyWebAndStoreLinksMayLeaveTheGame) {
    // The scheme decides, whatever its letter case: "HTTP" passes while "file", "javascript" and
    // "intent" do not. A path without a scheme is refused, and a line break spoils an otherwise
    // accepted https link.
    const struct {
        const char* url;
        bool openable;
    } cases[] = {
        {"itms-apps://apps.apple.com/cn/app/id{appId}", true},
        {"https://store.example.com/app", true},
        {"HTTP://store.example.com/app", true},
        {"market://details?id=game", true},
        {"file:///data/save.db", false},
        {"javascript://alert(1)", false},
        {"intent://x#Intent;end", false},
        {"/usr/bin/open", false},
        {"https://store.example.com/\napp", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(VersionUpdateWindow::IsOpenableLink(c.url), c.openable) << c.url;
}

TEST_F(PromptWindowsTest, PlaceholderWindowsOpenWithWhatTheyHave) {
    auto* cover = Open<FullScreenLoadingWindow>("FullScreenLoadingWindow", UILayer::Loading);
    ASSERT_NE(cover, nullptr);
    ASSERT_NE(cover->GetContentPane(), nullptr);
    EXPECT_NE(cover->GetContentPane()->GetChild("n46"), nullptr);

    auto* editor = Open<SceneEditorWindow>("SceneEditorWindow", UILayer::MainUI);
    ASSERT_NE(editor, nullptr);
    // This window opens without a content pane, so code that handles windows in general must
    // expect null here; its package name is set all the same.
    EXPECT_EQ(editor->GetContentPane(), nullptr);
    EXPECT_EQ(UI().GetWindowInfo("SceneEditorWindow")->packageName, "Editor");
}

}  // namespace
