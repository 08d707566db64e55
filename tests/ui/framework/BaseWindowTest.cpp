/*
 * Drives windows through the UI manager and checks how their panes, masks, animations and back key
 * behave. Windows are registered under a name with a factory, opened, and stepped through
 * simulated frames, while their callbacks are collected as strings in a shared timeline. Take
 * returns that timeline and empties it, so it serves both to compare events and to drop those of
 * earlier steps; moving such a call changes what the next comparison sees. Handles are used
 * wherever a window or pane may be destroyed during the test.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "foundation/input/InputManager.h"
#include "tests/ui/framework/WindowFixture.h"

using engine::ui::Graph;
using engine::ui::Panel;
using engine::ui::Widget;

namespace {

class BaseWindowTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        ui->Init();
        // Drops whatever Init recorded, so that a test's first comparison holds only its own
        // events.
        Take();
    }
    void TearDown() override {
        // The time scale is global and one test sets it to 0. Restoring it here also covers a test
        // that stops early at a failed ASSERT.
        engine::Time::SetTimeScale(1);
        WindowFixture::TearDown();
    }

    // Registers a window whose page is shaped by `setup` inside its OnInit.
    void RegisterShaped(const std::string& name, const std::string& component,
                        std::function<void(RecordingWindow&)> setup) {
        // The manager keeps the factory after this call returns, so name, component and setup are
        // captured by value; references to the parameters would dangle.
        ui->ReqisterWindowType(
            name,
            [this, name, component, setup] {
                auto window = engine::ui::MakeObject<RecordingWindow>(name, component, &timeline);
                window->afterInit = setup;
                // release gives up the derived-type owner and hands the same window to a base-type
                // pointer, so there is one owner at a time.
                return engine::ui::WidgetPtr<BaseWindow>(window.release());
            },
            "Main", false, false, false);
    }

    // Registers a window that runs an opening animation of its own, ended by OpenAnimationCmp.
    void RegisterOwnAnimated(const std::string& name) {
        ui->ReqisterWindowType(
            name,
            [this, name] {
                auto window = engine::ui::MakeObject<RecordingWindow>(name, "PlainWindow", &timeline);
                // Set before the manager gets the window, so the flag is already in place when
                // opening starts.
                window->customOpenAnimation = true;
                return engine::ui::WidgetPtr<BaseWindow>(window.release());
            },
            "Main", false, false, false);
    }

    // A lookup by name yields one match and would hide a duplicate, so all children are compared;
    // each match adds 1 to the sum.
    static int CountChildren(const Panel* parent, const std::string& name) {
        int n = 0;
        for (int i = 0; i < parent->NumChildren(); ++i) n += parent->GetChildAt(i)->GetName() == name;
        return n;
    }
};

// The pane takes the window's name, not the component's, and can be found as a child by it. Pane
// and window have different references for size: the layer root for the pane, the root panel for
// the window.
TEST_F(BaseWindowTest, ContentPaneIsNamedAfterTheWindowAndFillsItsLayer) {
    Register("A");
    RecordingWindow* window = Open("A");
    Panel* pane = window->GetContentPane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetName(), "A");
    EXPECT_EQ(window->GetChild("A"), pane);
    EXPECT_EQ(pane->GetSize(), ui->GetLayerRoot(UILayer::MainUI)->GetSize());
    EXPECT_EQ(window->GetSize(), engine::ui::RootPanel::Get()->GetSize());
    EXPECT_FALSE(window->IsBatching());
    EXPECT_TRUE(pane->IsBatching());

    // The handle turns false when its panel is destroyed, which shows that a replaced pane is
    // disposed of and not just detached. The raw pointer `pane` must not be used after the next
    // line.
    const engine::Handle<Panel> old(pane);
    window->SetContentPane(UIManager::CreateUIPage("Main", "AnimWindow", true));
    EXPECT_FALSE(old);
    EXPECT_EQ(window->GetContentPane()->GetName(), "A");
    EXPECT_EQ(window->NumChildren(), 1);
}

// Each row checks the pose right after opening, runs 40 frames and checks the resting pose.
// FadeWindow gets a mask with the package's own data (0.7), but none for "0.001" or "abc",
// although the animation still runs in those rows.
TEST_F(BaseWindowTest, OpenAnimationsFinishWhilePausedAndMaskOnlyForAnAlpha) {
    engine::Time::SetTimeScale(0);  // the built-in animations run on unscaled time
    const struct {
        const char* component;
        const char* maskData;  // custom data of "AutoFadeInAnimation"; null keeps the package's
        bool animated;
        float maskAlpha;  // 0: no mask
    } cases[] = {
        {"PlainWindow", nullptr, false, 0}, {"FadeWindow", nullptr, true, 0.7f},
        {"FadeWindow", "0.001", true, 0},   {"FadeWindow", "abc", true, 0},
        {"FadeWindow", "", true, 0},        {"AnimWindow", nullptr, true, 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Earlier windows stay open and FadeWindow appears in several rows, so each row registers
        // its own name, W0 to W5.
        const std::string name = "W" + std::to_string(n++);
        // A std::string must not be built from a null pointer, so null becomes an empty text here
        // and `keep` remembers the difference.
        const std::string data = c.maskData ? c.maskData : "";
        const bool keep = c.maskData == nullptr;
        // Runs inside OnInit, early enough for the changed data to decide whether the mask is
        // made. Components without the child are left as they are.
        RegisterShaped(name, c.component, [data, keep](RecordingWindow& w) {
            if (Widget* fade = w.GetContentPane()->GetChild("AutoFadeInAnimation"); fade && !keep)
                fade->SetCustomData(data);
        });
        RecordingWindow* window = Open(name);
        Panel* pane = window->GetContentPane();
        EXPECT_EQ(window->IsOpenAnimationDone(), !c.animated) << name;
        auto* mask = window->GetChild<Graph>("__bgmask__");
        EXPECT_EQ(mask != nullptr, c.maskAlpha > 0) << name;
        EXPECT_EQ(window->GetBgMask(), mask) << name;
        if (std::string(c.component) == "FadeWindow") {
            // The starting pose, before a frame has run: both values return to 0 by the checks
            // after the 40 frames.
            EXPECT_EQ(pane->GetY(), -150) << name;
            EXPECT_EQ(pane->GetRotationX(), 40) << name;
            EXPECT_FALSE(pane->GetChild("AutoFadeInAnimation")->IsTouchable());
        }
        if (mask) {
            EXPECT_EQ(window->GetChildIndex(mask), 0);
            // The fill colour carries the final strength from the start, while the object's own
            // alpha climbs from 0 to 0.7 during the animation.
            EXPECT_FLOAT_EQ(mask->GetFillColor().a, c.maskAlpha);
            EXPECT_EQ(mask->GetAlpha(), 0);
            EXPECT_EQ(mask->GetY(), -300);
            // Starting at -300 with 600 of extra height, the mask reaches 300 past the window at
            // both ends.
            EXPECT_EQ(mask->GetHeight(), window->GetHeight() + 600);
            EXPECT_FALSE(pane->IsOpaque());
        }
        // Drops the events of opening, so the comparison below sees only what the end of the
        // animation reports: message 1004 first, then the callback.
        Take();
        Frames(40);
        EXPECT_TRUE(window->IsOpenAnimationDone()) << name;
        if (c.animated) {
            EXPECT_EQ(Take(), (Timeline{"1004:" + name, "OnOpenAnimationCmp:" + name}));
        }
        EXPECT_EQ(pane->GetY(), 0) << name;
        EXPECT_NEAR(pane->GetRotationX(), 0, 1e-4) << name;
        EXPECT_NEAR(pane->GetRotationY(), 0, 1e-4) << name;
        if (mask) {
            EXPECT_FLOAT_EQ(mask->GetAlpha(), c.maskAlpha);
        }
    }
}

// Opening a hidden window shows the same instance again, so its fade runs twice. The waits let
// each opening finish; a second mask would raise the count to 2.
TEST_F(BaseWindowTest, ShowingAgainReusesTheMask) {
    Register("F", "FadeWindow");
    RecordingWindow* window = Open("F");
    Seconds(1);
    ui->Hide("F");
    ui->Open("F", UILayer::MainUI);
    Seconds(1);
    EXPECT_EQ(CountChildren(window, "__bgmask__"), 1);
    EXPECT_EQ(window->GetChildIndex(window->GetChild("__bgmask__")), 0);
    EXPECT_EQ(window->GetBgMask(), window->GetChild("__bgmask__"));
}

// PlainWindow closes at once, so 1003 is the last event of the Close call itself. The other two
// report 1003 only when their closing animation ends, and of these only FadeWindow rotates its
// pane. finalRotation is used just as zero or not zero.
TEST_F(BaseWindowTest, CloseAnimationsPickTheTransitionOverTheFoldOut) {
    const struct {
        const char* component;
        bool animated;
        float finalRotation;
    } cases[] = {{"PlainWindow", false, 0}, {"FadeWindow", true, -180}, {"FadeAniWindow", true, 0}};
    for (const auto& c : cases) {
        const std::string name = c.component;
        Register(name, c.component);
        RecordingWindow* window = Open(name);
        Seconds(1);
        Panel* pane = window->GetContentPane();
        // The window is destroyed once its closing animation ends, so life is tested through
        // handles and not through the raw pointers.
        const engine::Handle<BaseWindow> handle(window);
        const engine::Handle<Panel> paneHandle(pane);
        Take();
        ui->Close(name);
        Timeline closing = Take();
        EXPECT_EQ(closing.back() == "1003:" + name, !c.animated) << name;
        if (!c.animated) continue;
        EXPECT_TRUE(handle) << name;
        if (c.finalRotation != 0) {
            EXPECT_EQ(pane->GetPivot(), engine::Vector2(0, 1));
        }
        // Still inside the closing animation: the pane has to exist here, as its rotation is read
        // next. After 0.3 s more, 0.45 s in all, the window must be gone.
        Seconds(0.15f);
        ASSERT_TRUE(paneHandle) << name;
        EXPECT_EQ(pane->GetRotation() < -1, c.finalRotation != 0) << name;
        Seconds(0.3f);
        EXPECT_FALSE(handle) << name;
        EXPECT_EQ(Take(), (Timeline{"1003:" + name}));
    }
}

TEST_F(BaseWindowTest, FullMaskReachesPastTheScreenWhenThereIsNoAnimation) {
    Register("M", "FullMaskWindow");
    RecordingWindow* window = Open("M");
    Widget* fullMask = window->GetContentPane()->GetChild("fullMask");
    // With y at -300 and 700 of extra height, the mask ends at height + 400, so it reaches 300
    // past one edge and 400 past the other.
    EXPECT_EQ(fullMask->GetHeight(), window->GetHeight() + 700);
    EXPECT_EQ(fullMask->GetY(), -300);
}

TEST_F(BaseWindowTest, AWindowWithItsOwnAnimationFinishesWhenItSays) {
    RegisterOwnAnimated("Own");
    RecordingWindow* window = Open("Own");
    Frames(10);
    // This press arrives before OpenAnimationCmp and must leave no OnSystemBackKey; the same press
    // after it does.
    ui->OnKeyDown(27);
    EXPECT_EQ(Take(), (Timeline{"OnInit:Own", "OnShown:Own", "1000:Own"}));
    window->OpenAnimationCmp();
    ui->OnKeyDown(27);
    EXPECT_EQ(Take(), (Timeline{"1004:Own", "OnOpenAnimationCmp:Own", "OnSystemBackKey:Own"}));
}

TEST_F(BaseWindowTest, TheBackKeyArrivesThroughInputDispatch) {
    RegisterOwnAnimated("Own");
    // The animation is ended by hand first, because the window does not react to the back key
    // while it is still opening.
    Open("Own")->OpenAnimationCmp();
    Take();
    InputManager::Singleton().Init();
    // The key goes into the input source, not straight to the manager, so HandleInput has to carry
    // it to the window.
    engine::Input::Source().KeyDown(27);
    // Input read for the first time may show the key a frame late.
    for (int frame = 0; frame < 2 && timeline.empty(); ++frame) {
        Frames(1);
        InputManager::Singleton().HandleInput(engine::Time::DeltaTime());
    }
    EXPECT_EQ(Take(), (Timeline{"OnSystemBackKey:Own"}));
}

TEST_F(BaseWindowTest, ShowWithoutALayerIsLoggedAndChangesNothing) {
    // Made directly and not opened through the manager, so the window has no layer to be shown in.
    auto window = engine::ui::MakeObject<RecordingWindow>("Loose", "PlainWindow", &timeline);
    // Puts the window into the hidden state first, so that a Show that fails halfway would be
    // visible in IsHide or as an extra event.
    window->Hide(false);
    window->Show();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "win root is null.."));
    EXPECT_TRUE(window->IsHide());
    EXPECT_EQ(Take(), (Timeline{"OnHide:Loose"}));
    EXPECT_FALSE(window->bringToFontOnClick);
}

TEST_F(BaseWindowTest, AFailedInitIsLoggedAndTheWindowIsNeverTop) {
    // The setup runs within OnInit, so the exception leaves from there with the pane already
    // removed. Open must still return the window, count its animation as done and let it be closed
    // by name.
    RegisterShaped("Broken", "PlainWindow", [](RecordingWindow& w) {
        w.SetContentPane(nullptr);
        throw std::runtime_error("no child okBtn");
    });
    Register("A");
    Open("A");
    RecordingWindow* window = Open("Broken");
    ASSERT_NE(window, nullptr);
    // The logged line joins the window's name and the exception's text.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "窗口初始化失败:Broken no child okBtn"));
    EXPECT_TRUE(window->IsOpenAnimationDone());
    EXPECT_EQ(ui->GetTopWindow(), "A");
    ui->Close("Broken");
    EXPECT_EQ(ui->GetWindow("Broken"), nullptr);
}

}  // namespace
