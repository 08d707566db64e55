/*
 * Tests how objects in the UI tree are found by text path and how paths are read back, how open
 * windows are counted and ordered, when a package unloads, and the hooks for buttons, loaders and
 * click sound. The fixture registers four window types but opens only P, so the others are known
 * yet not live until a test opens them. Some tests depend on exactly that difference.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Package.h"
#include "tests/ui/framework/WindowFixture.h"
#include "ui/framework/UIToolkitHooks.h"

using engine::ui::Panel;
using engine::ui::Widget;

namespace {

class LookupsTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        ui->Init();
        Register("P");
        Register("Q");
        Register("R", "PlainWindow");
        Register("Anim", "AnimWindow");
        window = Open("P");
        pane = window->GetContentPane();
    }
    // Both pointers refer to the live P window and do not own it; they must not be used once P has
    // been closed and deleted.
    RecordingWindow* window = nullptr;
    Panel* pane = nullptr;
};

// A path starts with the window's name and goes on by child name. "@1" picks a list child by
// zero-based index, an empty segment is skipped, and a loader is entered through the component it
// has loaded. "@0" on a plain panel is an error, as is going deeper than a text.
TEST_F(LookupsTest, PathsWalkFromTheWindowThroughPanesListsAndLoaders) {
    auto* panel = pane->GetChild<Panel>("panel");
    auto* items = pane->GetChild<engine::ui::ListView>("items");
    auto* holder = pane->GetChild<engine::ui::Loader>("holder");
    // The table below dereferences these pointers while it is being built, so they are checked
    // first.
    ASSERT_TRUE(panel && items && holder && holder->GetComponent());
    const struct {
        const char* path;
        Widget* expected;
        const char* error;  // fragment of the error line, null for none
    } cases[] = {
        {"P", pane, nullptr},
        {"P/panel/okBtn", panel->GetChild("okBtn"), nullptr},
        {"P//panel", panel, nullptr},
        {"P/items/@1", items->GetChildAt(1), nullptr},
        {"P/holder/okBtn", holder->GetComponent()->GetChild("okBtn"), nullptr},
        {"P/items/@x", nullptr, "get win path error,P/items/@x @x"},
        {"P/items/@7", nullptr, "get win path error,P/items/@7 @7"},
        {"P/panel/@0", nullptr, "get win path error,"},
        {"P/missing", nullptr, "不能找到ui对象,win name:P,:P/missing  missing"},
        {"P/panel/okBtn/title/deeper", nullptr,
         "ret 不是组件或者loader,win name:P,:P/panel/okBtn/title/deeper  title"},
        {"Q/panel", nullptr, nullptr},  // not live: no line
        {"", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        // Cleared for each row, because rows without an error demand a log that is completely
        // empty.
        log.Clear();
        EXPECT_EQ(ui->GetUIObjectByPath(c.path), c.expected) << c.path;
        if (c.error)
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error)) << c.path;
        else
            EXPECT_TRUE(log.Records().empty()) << c.path;
    }
}

TEST_F(LookupsTest, ObjectPathsAndOwningWindowsReadBack) {
    Widget* button = pane->GetChild<Panel>("panel")->GetChild("okBtn");
    Widget* item = pane->GetChild<engine::ui::ListView>("items")->GetChildAt(2);
    EXPECT_EQ(UIManager::GetUIObjPath(button), "P/panel/okBtn");
    // List items are written by position and not by name, in the same form that the lookup reads,
    // so the path leads back to the same item.
    EXPECT_EQ(UIManager::GetUIObjPath(item), "P/items/@2");
    EXPECT_EQ(ui->GetUIObjectByPath(UIManager::GetUIObjPath(item)), item);
    EXPECT_EQ(UIManager::GetUIObjPath(window), "");
    EXPECT_EQ(UIManager::GetWindowNameByChild(button), "P");
    EXPECT_EQ(UIManager::GetWindowNameByChild(window), "P");
    EXPECT_EQ(UIManager::GetWindowNameByChild(ui->GetLayerRoot(UILayer::MainUI)), "");
    EXPECT_EQ(UIManager::GetWindowNameByChild(nullptr), "");

    ASSERT_NE(ui->GetWindowController("P", "panel", "state"), nullptr);
    // Slashes at either end of the child path are ignored.
    EXPECT_EQ(ui->GetWindowController("P", "/panel/", "state")->GetName(), "state");
    EXPECT_EQ(ui->GetWindowController("P", "nothing", "state"), nullptr);
    EXPECT_EQ(ui->GetWindowChildByPath("P/panel/okBtn"), button);
    EXPECT_EQ(ui->GetWindowChildByPath("P/panel/nothing"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "2 tempobj is null nothing 2"));
    // The same path to a window that is not live is silent in GetUIObjectByPath, but is logged as
    // an error here.
    EXPECT_EQ(ui->GetWindowChildByPath("Q/panel"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "win is null"));
}

// The index over all layers starts at 1 and follows the layers before the order of opening: P is 1
// and Q is 3 although Anim, in the lower layer, was opened after Q.
TEST_F(LookupsTest, StackingPositionsCountOnlyShownWindows) {
    Open("Q", UILayer::Popup);
    Open("R", UILayer::Popup);
    Open("Anim", UILayer::MainUI);
    EXPECT_EQ(ui->GetOpenWindowCount(), 4);
    EXPECT_EQ(ui->GetOpenWindowIndexInAllLayer("R"), ui->GetOpenWindowCount());
    EXPECT_EQ(ui->GetOpenWindowIndexInAllLayer("P"), 1);
    EXPECT_EQ(ui->GetOpenWindowIndexInAllLayer("Q"), 3);

    // Hiding P and closing Anim takes both out of the count, so Q moves from 3 to 1. Index 0 then
    // means that a window is not counted.
    ui->Hide("P");
    ui->Close("Anim");  // closing: counts no more
    EXPECT_EQ(ui->GetOpenWindowCount(), 2);
    EXPECT_EQ(ui->GetOpenWindowIndexInAllLayer("Q"), 1);
    EXPECT_EQ(ui->GetOpenWindowIndexInAllLayer("Anim"), 0);
    // Within one layer the index starts at 0, unlike the index over all layers: Q is 0 and R is 1
    // until R is moved to the back.
    EXPECT_EQ(ui->GetOpenWindowIndexInCurLayer("R"), 1);
    ui->SetWindowIndexInCurLayer("R", 0);
    EXPECT_EQ(ui->GetOpenWindowIndexInCurLayer("R"), 0);
    // The order in the layer is now R, Q, and position 2 gives Q, so this call counts from one. 5
    // lies beyond the two windows.
    EXPECT_EQ(ui->GetBackOpenWindow(UILayer::Popup, 2), "Q");
    EXPECT_EQ(ui->GetBackOpenWindow(UILayer::Popup, 5), "");
    EXPECT_EQ(ui->GetWinLayer("R"), UILayer::Popup);
    // The two lookups fall back differently: a closing window gives Bottom here, an unregistered
    // name gives MainUI in the next call.
    EXPECT_EQ(ui->GetWinLayer("Anim"), UILayer::Bottom);
    EXPECT_EQ(ui->GetOpenWindowLayer("NoSuch"), UILayer::MainUI);
    EXPECT_TRUE(ui->IsWindowOpenAnimationCmp("R"));
    // P is hidden, and a hidden window does not count as having finished its opening.
    EXPECT_FALSE(ui->IsWindowOpenAnimationCmp("P"));
    EXPECT_TRUE(ui->CanOprScene());
}

// The windows share the package Main, so a live P keeps it loaded even when the unload is asked
// for in the name of Q.
TEST_F(LookupsTest, APackageUnloadsOnlyWhenNoneOfItsWindowsIsLive) {
    ui->TryUnloadPackageWithWinName("Q");
    EXPECT_NE(engine::ui::Package::GetByName("Main"), nullptr);  // P is live
    ui->Close("P");
    // With P closed, the permanent mark is the only thing left that can keep the package.
    ui->SetPermanentPackage("Main");
    ui->TryUnloadPackageWithWinName("Q");
    EXPECT_NE(engine::ui::Package::GetByName("Main"), nullptr);

    // A second manager has neither live windows nor the permanent mark, so nothing holds the
    // package back. Packages are looked up globally, which makes the unload visible here.
    UIManager other;
    other.ReqisterWindowType("Q", Factory("Q", "PlainWindow"), "Main", false, false, false);
    other.TryUnloadPackageWithWinName("Q");
    EXPECT_EQ(engine::ui::Package::GetByName("Main"), nullptr);
    other.RemovePackage("");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "RemovePackage,packageName is null"));
}

TEST_F(LookupsTest, ButtonHooksRunOnEveryInstanceOfTheirItem) {
    std::vector<engine::ui::Button*> made;
    // Set before Q opens, because the hook runs when a button is created. The buttons of P were
    // made in SetUp and do not appear in the list.
    UIManager::SetUIButtonExtension("Main", "Button", [&](engine::ui::Button* b) { made.push_back(b); });
    // Fails the test if a hook also runs for items other than the one it was set for.
    UIManager::SetUIButtonExtension("Main", "NoSuchItem", [&](engine::ui::Button*) { FAIL(); });
    RecordingWindow* q = Open("Q");
    // One button in the panel and one in the loader's copy of it.
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0], ui->GetUIObjectByPath("Q/panel/okBtn"));
    EXPECT_NE(dynamic_cast<UIManager::UIExtensionButton*>(made[0]), nullptr);
    EXPECT_EQ(made[0]->GetChild("title")->GetWidgetKind(), engine::ui::WidgetKind::Text);
    (void)q;
}

TEST_F(LookupsTest, LoadersFetchExternalPicturesThroughTheLoadFunction) {
    auto* holder = pane->GetChild<engine::ui::Loader>("holder");
    EXPECT_NE(dynamic_cast<UIManager::MyImageLoader*>(holder), nullptr);

    // The callbacks are stored and not called at once, so the test decides when an answer arrives,
    // even after the loader is gone.
    std::function<void(std::shared_ptr<engine::ui::LoaderTexture>)> succeed;
    std::function<void(const std::string&)> fail;
    UIManager::SetLoaderExtensionLoadFunc([&](const std::string&, auto ok, auto bad) {
        succeed = ok;
        fail = bad;
    });
    holder->SetUrl("https://example.invalid/a.png");
    // Calling an empty std::function throws, so this makes sure that the loader has really asked
    // for the picture.
    ASSERT_TRUE(succeed);
    succeed(std::make_shared<engine::ui::LoaderTexture>(engine::ui::LoaderTexture{"a", 10, 10}));
    ASSERT_NE(holder->GetTexture(), nullptr);
    EXPECT_EQ(holder->GetTexture()->name, "a");

    holder->SetUrl("https://example.invalid/b.png");
    fail("404");
    EXPECT_TRUE(log.Contains("load https://example.invalid/b.png failed: 404"));
    EXPECT_TRUE(holder->IsLoadFailed());

    // An answer after the loader is gone goes nowhere.
    holder->SetUrl("https://example.invalid/c.png");
    ui->Close("P");
    // Gives the closed window a frame to go away. `succeed` now belongs to the third request,
    // whose loader no longer exists when it is called.
    Frames(1);
    succeed(std::make_shared<engine::ui::LoaderTexture>(engine::ui::LoaderTexture{"c", 1, 1}));
    // The load function refers to local variables of this test, so it is removed before they go
    // out of scope.
    UIManager::SetLoaderExtensionLoadFunc(nullptr);
}

// One call changes two global things: the sound name that buttons use, and whether the root panel
// plays sounds at all.
TEST_F(LookupsTest, TheClickSoundSwitchesTheRootsSound) {
    UIManager::SetGlobalButtonAudio("click");
    EXPECT_EQ(engine::ui::UiSettings::buttonSound, "click");
    EXPECT_TRUE(engine::ui::RootPanel::Get()->IsSoundEnabled());
    UIManager::SetGlobalButtonAudio("");
    EXPECT_EQ(engine::ui::UiSettings::buttonSound, "");
    EXPECT_FALSE(engine::ui::RootPanel::Get()->IsSoundEnabled());
}

}  // namespace
