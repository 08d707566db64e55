/*
 * Drives the window manager through opening, hiding, closing, layers, language and scene changes,
 * and compares the resulting hooks and events with a timeline. Hooks and window events are written
 * as they happen, but the top-window event 888 waits for Update(). Take() empties the timeline, so
 * an expectation covers just what happened since the previous Take(). Windows with an animation
 * need Seconds() to pass before they finish opening or closing, whereas plain ones finish inside
 * the call. The last fixture spoils the base package before Init() to see how the manager copes
 * without its layers.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/Package.h"
#include "foundation/scenes/LogicSceneManager.h"
#include "foundation/scenes/LogicSceneRegistry.h"
#include "tests/ui/framework/WindowFixture.h"

namespace {

class UIManagerTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        ui->Init();
        for (const char* name : {"A", "B", "C"}) Register(name);
        Register("Anim", "AnimWindow");
        // The two flags are invalidTopJudge and invalidTopJudge2; with the first one set, a window
        // is passed over when the top window is looked up.
        Register("GuideWindow", "PlainWindow", true, false);
        Register("ItemFlyWindow", "PlainWindow", true, true);
        Take();
    }
};

TEST_F(UIManagerTest, InitBuildsTheNineLayersInDrawingOrder) {
    for (int value = 0; value < UILayerCount; ++value) {
        const auto layer = static_cast<UILayer>(value);
        engine::ui::Panel* container = ui->GetLayerRoot(layer);
        ASSERT_NE(container, nullptr) << value;
        EXPECT_EQ(container->GetSceneObjectName(), UILayerName(layer));
        EXPECT_EQ(container->GetSortingOrder(), value);
    }
    EXPECT_EQ(ui->GetUIRoot()->GetParent(), engine::ui::RootPanel::Get());
    EXPECT_FALSE(engine::ui::UiSettings::raiseOnTap);
    EXPECT_EQ(ui->GetUIRoot()->GetChild("bottomNotSafeAreaGraph")->GetHeight(), 0);
}

TEST_F(UIManagerTest, LanguageComesFromThePreferenceOrTheDevice) {
    const struct {
        const char* device;
        const char* stored;  // null: no preference
        const char* language;
        bool rightToLeft;
    } cases[] = {
        {"Portuguese", nullptr, "Portuguese", false},
        {"Arabic", nullptr, "arabic", true},
        {"ChineseTraditional", nullptr, "chinese_tw", false},
        {"ChineseSimplified", nullptr, "chinese", false},
        {"German", nullptr, "english", false},
        {"Chinese", "arabic", "arabic", true},
        {"Arabic", "french", "french", false},
    };
    for (const auto& c : cases) {
        engine::Application::SetSystemLanguage(c.device);
        // A stored preference wins over the device, so the rows with null need an empty store to
        // fall through to the device language. German has no match and ends up as english.
        engine::Prefs::DeleteAll();
        if (c.stored) engine::Prefs::SetString("curLanguage", c.stored);
        UIManager fresh;
        EXPECT_EQ(fresh.curLanguage, "english");
        fresh.Init();
        EXPECT_EQ(fresh.curLanguage, c.language) << c.device;
        EXPECT_EQ(engine::ui::UiSettings::rightToLeft, c.rightToLeft) << c.device;
    }
    engine::Application::SetSystemLanguage("English");
}

TEST_F(UIManagerTest, FirstOpenRunsHooksAndEventsInOrderThenTheTopWindowEvent) {
    // A window on HUD1 adds 998 to the general open event 1000. PlainWindow has no open animation,
    // so 1004 arrives inside the call, and the message is delivered last, once the window is open.
    ui->OpenWithMsg("A", UILayer::HUD1, 7, std::string("hello"));
    EXPECT_EQ(Take(), (Timeline{"OnInit:A", "OnShown:A", "1004:A", "OnOpenAnimationCmp:A", "1000:A", "998:A",
                                "HandleMessage:7:A"}));
    EXPECT_EQ(PayloadAs<std::string>(Window("A")->messages.at(0).second), "hello");
    ui->Update();
    EXPECT_EQ(Take(), (Timeline{"888:A"}));
    ui->Update();
    EXPECT_TRUE(Take().empty());

    // A shown top window opened again: only the open event, no top-window event.
    ui->Open("A", UILayer::HUD1);
    ui->Update();
    EXPECT_EQ(Take(), (Timeline{"1000:A", "998:A"}));
}

TEST_F(UIManagerTest, HideAndCloseAnnounceAndTellTheWindowBeneath) {
    Open("A", UILayer::HUD1);
    Open("B", UILayer::HUD1);
    Take();

    // A learns within the call that it is on top, but 888 waits for Update(). Hiding on HUD1 adds
    // 999 to 1002, and a second Hide does nothing.
    ui->Hide("B");
    EXPECT_EQ(Take(), (Timeline{"OnHide:B", "1002:B", "999:B", "OnBecomeTop:A"}));
    EXPECT_TRUE(Window("B")->IsHide());
    EXPECT_FALSE(Window("B")->IsActive());
    EXPECT_FALSE(Window("B")->IsTouchable());
    ui->Hide("B");
    EXPECT_TRUE(Take().empty());
    ui->Update();
    EXPECT_EQ(Take(), (Timeline{"888:A"}));

    // A message reaches a hidden window; a hidden window closes without hiding again.
    ui->SendMessage("B", 3);
    EXPECT_EQ(Take(), (Timeline{"HandleMessage:3:B"}));
    ui->Close("B");
    EXPECT_EQ(Take(), (Timeline{"OnClose:B", "1003:B"}));
    EXPECT_EQ(ui->GetWindow("B"), nullptr);

    // Re-opening builds a new instance; closing the shown top window tells the one beneath.
    Open("B", UILayer::HUD1);
    Take();
    ui->Close("B");
    EXPECT_EQ(Take(), (Timeline{"OnHide:B", "1002:B", "999:B", "OnBecomeTop:A", "OnClose:B", "1003:B"}));
}

TEST_F(UIManagerTest, UnregisteredNamesLogAtOpenOnlyAndDoNothing) {
    EXPECT_EQ(ui->Open("NoSuchWindow", UILayer::Popup), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "窗口类没有注册:NoSuchWindow"));
    log.Clear();
    // There is one entry only: after the failed open, the message step adds no second error.
    ui->OpenWithMsg("NoSuchWindow", UILayer::Popup, 1);
    EXPECT_EQ(log.Count("窗口类没有注册:NoSuchWindow"), 1);
    log.Clear();
    ui->SendMessage("NoSuchWindow", 1);
    ui->Hide("NoSuchWindow");
    ui->Close("NoSuchWindow");
    EXPECT_EQ(ui->GetWindow("NoSuchWindow"), nullptr);
    EXPECT_FALSE(ui->IsOpen("NoSuchWindow"));
    EXPECT_TRUE(log.Records().empty());
    ui->Update();
    EXPECT_TRUE(Take().empty());
}

TEST_F(UIManagerTest, ReopeningAShownWindowBelowTheTopTellsTheTopFirst) {
    Open("A", UILayer::MainUI);
    Open("C", UILayer::MainUI);
    Open("B", UILayer::Popup);
    Take();
    // A lies beneath C and comes to the front of its own layer, so isTop() holds for it. The
    // overall top is still B on the higher Popup layer, and it is B that gets OnBecomeTop.
    ui->Open("A", UILayer::MainUI);
    EXPECT_EQ(Take(), (Timeline{"OnBecomeTop:B", "1000:A"}));
    EXPECT_TRUE(Window("A")->isTop());
    EXPECT_EQ(ui->GetTopWindow(), "B");

    // Re-opening on another layer moves it to the front there.
    ui->Open("A", UILayer::Notice);
    EXPECT_EQ(Window("A")->GetParent(), ui->GetLayerRoot(UILayer::Notice));
    EXPECT_EQ(ui->GetTopWindow(), "A");
}

TEST_F(UIManagerTest, ReopeningAHiddenWindowShowsItAgainWithoutInit) {
    Open("A");
    ui->Hide("A");
    Take();
    ui->Open("A", UILayer::MainUI);
    // The instance survived the hide, so OnInit is absent while the shown hook and the open events
    // run again.
    EXPECT_EQ(Take(), (Timeline{"OnShown:A", "1004:A", "OnOpenAnimationCmp:A", "1000:A"}));
    EXPECT_TRUE(Window("A")->IsShow());
    EXPECT_TRUE(Window("A")->IsActive());
}

TEST_F(UIManagerTest, AClosingWindowTakesNoMessagesAndAnOpenMakesANewOne) {
    RecordingWindow* first = Open("Anim");
    Seconds(1);
    Take();
    // OnClose runs at once, but 1003 waits for the close animation. Until then the window can no
    // longer be reached by name: messages to it are dropped, and an open builds a second instance.
    ui->Close("Anim");
    EXPECT_TRUE(first->IsActive());  // kept visible for its close animation
    EXPECT_FALSE(first->IsTouchable());
    ui->SendMessage("Anim", 5);
    EXPECT_EQ(Take(), (Timeline{"OnHide:Anim", "1002:Anim", "OnClose:Anim"}));

    RecordingWindow* second = Open("Anim");
    EXPECT_NE(second, first);
    EXPECT_EQ(Take(), (Timeline{"OnInit:Anim", "OnShown:Anim", "1000:Anim"}));
    // The handle turns false once its window is disposed; the raw pointer must not be used after
    // that.
    const engine::Handle<BaseWindow> old(first);
    Seconds(0.4f);
    EXPECT_FALSE(old);  // removed and disposed after its animation
    Timeline after = Take();
    // The entry is searched for because the new window's open animation runs in the same span and
    // may add entries of its own.
    EXPECT_NE(std::find(after.begin(), after.end(), "1003:Anim"), after.end());
    EXPECT_EQ(ui->GetWindow("Anim"), second);
}

TEST_F(UIManagerTest, FlaggedWindowsAndTheGodLayerAreNeverTop) {
    Open("A", UILayer::MainUI);
    Open("GuideWindow", UILayer::Guide);
    Open("ItemFlyWindow", UILayer::Notice);
    EXPECT_EQ(ui->GetTopWindow(), "A");
    // Without an argument GetTopWindow passes over the God layer; B is found only when that layer
    // is asked for.
    Open("B", UILayer::God);
    EXPECT_EQ(ui->GetTopWindow(), "A");
    EXPECT_EQ(ui->GetTopWindow(UILayer::God), "B");

    // Closing a flagged window tells nobody it became top.
    Take();
    ui->Close("GuideWindow");
    EXPECT_EQ(Take(), (Timeline{"OnHide:GuideWindow", "1002:GuideWindow", "OnClose:GuideWindow",
                                "1003:GuideWindow"}));

    // ItemFlyWindow and B are still open but neither counts, so the event carries an empty name
    // and the back key has no receiver.
    ui->Close("A");
    ui->Update();
    Timeline events = Take();
    EXPECT_EQ(events.back(), "888:");  // none left that counts
    ui->OnKeyDown(27);
    EXPECT_TRUE(Take().empty());
}

TEST_F(UIManagerTest, TheBackKeyReachesTheTopWindowOnceItsOpenAnimationEnded) {
    Open("A");
    Open("Anim");
    Take();
    ui->OnKeyDown(27);
    EXPECT_TRUE(Take().empty());  // still animating
    Seconds(0.6f);
    Take();
    ui->OnKeyDown(13);
    EXPECT_TRUE(Take().empty());
    ui->OnKeyDown(27);
    EXPECT_EQ(Take(), (Timeline{"OnSystemBackKey:Anim"}));

    // The flag swallows a single back key and then resets itself.
    ui->ingoreFrameSystemBack = true;
    ui->OnKeyDown(27);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(ui->ingoreFrameSystemBack);
}

TEST_F(UIManagerTest, OneTopWindowEventFollowsSeveralChangesInAnUpdate) {
    Open("A");
    Open("B");
    Open("C");
    ui->Update();
    Take();
    // The top moves from C to B to A before Update(), and only the final state is announced. The
    // second Update() shows that nothing is left over.
    ui->Close("C");
    ui->Close("B");
    ui->Update();
    ui->Update();
    Timeline events = Take();
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const std::string& e) { return e.rfind("888", 0) == 0; }),
              1);
    EXPECT_EQ(events.back(), "888:A");
}

TEST_F(UIManagerTest, CloseAllClosesWhatAsksForItOrEverythingWhenForced) {
    Open("A");
    ui->OpenWithMsg("B", UILayer::MainUI, 1);  // not closed by a plain close-all
    Open("C");
    ui->Hide("C");
    Take();
    ui->CloseAllWindow(false);
    EXPECT_EQ(ui->GetWindow("A"), nullptr);
    EXPECT_EQ(ui->GetWindow("C"), nullptr);
    EXPECT_NE(ui->GetWindow("B"), nullptr);

    ui->CloseAllWindow(true);
    EXPECT_EQ(ui->GetWindow("B"), nullptr);
    // The timeline spans both passes, so this also shows that B, which outlived the plain one, was
    // not told it had become top.
    for (const std::string& entry : Take())
        EXPECT_EQ(entry.rfind("OnBecomeTop", 0), std::string::npos) << entry;
    ui->Update();
    EXPECT_EQ(Take(), (Timeline{"888:"}));
}

TEST_F(UIManagerTest, ALanguageChangeReachesLiveWindowsButNotClosingOnes) {
    Open("A");
    Open("B");
    ui->Hide("B");
    Open("Anim");
    // Anim stays alive for its close animation but gets no SetText, while B, which is merely
    // hidden, does.
    ui->Close("Anim");
    Take();
    ui->SetText("arabic");
    EXPECT_EQ(Take(), (Timeline{"SetText:arabic:A", "SetText:arabic:B"}));
    EXPECT_EQ(ui->curLanguage, "arabic");
    EXPECT_TRUE(engine::ui::UiSettings::rightToLeft);
}

class EmptyScene : public LogicSceneBase {};

TEST_F(UIManagerTest, SceneChangesCloseTheirWindowsThroughTheManager) {
    LogicSceneRegistry::Register<EmptyScene>("FirstScene");
    LogicSceneRegistry::Register<EmptyScene>("SecondScene");
    LogicSceneManager& global = LogicSceneManager::Singleton();
    global.EnterScene("FirstScene");
    Open("A");
    Open("B");
    global.changeSceneCloseWindowNames = {"A"};
    global.EnterScene("SecondScene");
    EXPECT_EQ(ui->GetWindow("A"), nullptr);
    EXPECT_NE(ui->GetWindow("B"), nullptr);
    // The scene manager is a singleton, so names and scenes left behind here could reach later
    // tests.
    global.changeSceneCloseWindowNames.clear();
    global.DestroyAllScene();
}

// Not based on UIManagerTest, whose SetUp already runs Init(): these tests must spoil the package
// or the asset path before that call.
class BrokenBaseTest : public WindowFixture {};

TEST_F(BrokenBaseTest, AMissingLayerContainerIsLoggedAndItsWindowsDoNotOpen) {
    engine::ui::Package::AddPackageFromJson(R"({"name": "Base", "components": [
        {"name": "UILayer", "size": [750, 1334], "opaque": false,
         "children": [{"name": "MainUI", "kind": "component", "size": [750, 1334]}]}]})",
                                            "broken base");
    ui->Init();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "UILayer has no layer container HUD1"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not-safe-area"));
    Register("A");
    EXPECT_NE(Open("A", UILayer::MainUI), nullptr);
    Take();
    // The target layer is missing, so the call gives null without running a hook, and the window
    // that is already open stays in MainUI.
    EXPECT_EQ(Open("A", UILayer::HUD1), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "win root is null.."));
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(ui->GetWindow("A")->GetParent(), ui->GetLayerRoot(UILayer::MainUI));
}

TEST_F(BrokenBaseTest, WithoutTheBasePackageNothingOpens) {
    // With no UILayer component to build from, even the default MainUI layer is missing, so the
    // open below fails there too.
    engine::Application::SetAssetPath(tempDir.string());
    ui->Init();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no component UILayer"));
    Register("A");
    EXPECT_EQ(Open("A"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "win root is null.."));
}

}  // namespace
