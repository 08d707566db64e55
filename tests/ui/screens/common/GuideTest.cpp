/*
 * Runs the tutorial overlay against a page in the booted game and checks where it draws, when it
 * closes and which steps Archive records as done. GuideManger takes a widget or a path plus a step
 * name and puts up a GuideWindow over the target. The fixture opens a target page with widgets at
 * known coordinates that count their presses. Tapping the target completes the step, while a popup
 * or a target that becomes unusable closes the overlay and leaves the step open. Tests step frames
 * between actions, since the overlay follows and checks its target as frames pass.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Stage.h"
#include "foundation/save/Archive.h"
#include "tests/game_support/GameFixture.h"
#include "ui/framework/BaseWindow.h"
#include "ui/framework/CSWindowRegister.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/common/CommonWindows.h"
#include "ui/screens/common/GuideManger.h"
#include "ui/screens/common/GuideWindow.h"

using engine::ui::Button;
using engine::ui::Panel;
using engine::ui::Widget;

namespace {

constexpr const char* kTargetWin = "GuideTargetWindow";
constexpr const char* kCoverWin = "GuideCoverWindow";

// A plain page with the controls the tutorial points at, counting their presses.
class GuideTargetWindow : public BaseWindow {
public:
    explicit GuideTargetWindow(const std::string& name) : BaseWindow(name) {}

    void OnInit() override {
        // The pane is made in code, which fixes the coordinates that the expected rectangles are
        // worked out from.
        SetContentPane(engine::ui::MakeObject<Panel>());
        Panel* pane = GetContentPane();
        button = AddButton(pane, "goBtn", 100, 200);
        anchored = AddButton(pane, "anchoredBtn", 300, 400);
        // With the pivot as anchor, the position names the button's centre, so the drawn corner
        // lies half a size up and left of (300, 400).
        anchored->SetPivot(0.5f, 0.5f, true);
        scaled = AddButton(pane, "scaledBtn", 50, 900);
        // Scaling keeps the corner at (50, 900) and stretches the drawn size to twice the width
        // and one and a half times the height.
        scaled->SetScale(2, 1.5f);

        auto plainObj = engine::ui::MakeObject<engine::ui::Graph>();
        plainObj->DrawRect(80, 60, 0, engine::Color{0, 0, 0, 0}, engine::Color{1, 1, 1, 1});
        plainObj->SetName("plainObj");
        plainObj->SetXY(500, 100);
        // The pane takes ownership here; the member is only a borrowed pointer, as with the
        // buttons and the list.
        plain = pane->AddChild(std::move(plainObj));
        plain->clicked.Add([this] { ++plainClicks; });

        auto items = engine::ui::MakeObject<engine::ui::ListView>();
        items->SetName("items");
        items->SetXY(400, 600);
        items->SetSize(300, 400);
        // Pooled rows are made from the default item, so it has to be set before the rows are
        // added.
        items->SetDefaultItem(UIManager::GetItemUrl("Main", "Button"));
        list = pane->AddChild(std::move(items));
        for (int i = 0; i < 3; ++i) list->AddPooledRow();
    }

    // The name given here is also the key under which the presses are counted. The cast relies on
    // the "Button" resource producing a Button.
    Button* AddButton(Panel* pane, const char* name, float x, float y) {
        engine::ui::WidgetPtr<Widget> made = UIManager::CreateObject("Main", "Button");
        made->SetName(name);
        made->SetXY(x, y);
        auto* b = static_cast<Button*>(pane->AddChild(std::move(made)));
        b->clicked.Add([this, b] { clicks[b->GetName()]++; });
        return b;
    }

    Button* button = nullptr;
    Button* anchored = nullptr;
    Button* scaled = nullptr;
    Widget* plain = nullptr;
    engine::ui::ListView* list = nullptr;
    // Keyed by widget name; looking up a button that was never pressed yields 0.
    std::map<std::string, int> clicks;
    int plainClicks = 0;
};

class GuideTest : public testing_support::GameFixture {
protected:
    void BeforeSplash() override {
        RegisterCommonWindows();
        for (const char* name : {kTargetWin, kCoverWin})
            CSWindowRegister::AddWindowClass(name, [name] {
                // The covering popup is the same class as the target page and differs only in its
                // name and the layer it is opened on.
                return engine::ui::WidgetPtr<BaseWindow>(engine::ui::MakeObject<GuideTargetWindow>(name));
            });
    }

    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_NE(Boot(), nullptr);
        // Windows left over from booting would otherwise compete with the target page for the top
        // place, which the tests check.
        CloseBootWindows();
        target = dynamic_cast<GuideTargetWindow*>(Ui().Open(kTargetWin, UILayer::MainUI));
        ASSERT_NE(target, nullptr);
        ASSERT_NE(target->button, nullptr);
        Frames(1);
    }

    static UIManager& Ui() { return UIManager::Singleton(); }
    static GuideManger& Guide() { return GuideManger::Singleton(); }
    // Looked up afresh on each call because the overlay is closed and replaced during the tests. A
    // null result is how they recognise that no overlay is up.
    static GuideWindow* Overlay() { return dynamic_cast<GuideWindow*>(Ui().GetWindow("GuideWindow")); }

    // The frame's rectangle in the UI root's coordinates.
    static engine::ui::Rect FrameInRoot(const GuideWindow& overlay) {
        const engine::ui::Loader* frame = overlay.GetUis()->frameLoader.Get();
        // Mapping the frame's own origin gives its position in root coordinates, whatever its
        // parents' offsets are; the actual size includes scaling.
        const engine::Vector2 origin = frame->LocalToUi({0, 0});
        return {origin.x, origin.y, frame->ActualWidth(), frame->ActualHeight()};
    }

    static engine::Vector2 TargetPaneToRoot(const GuideTargetWindow& w, engine::Vector2 p) {
        return w.GetContentPane()->LocalToUi(p);
    }

    GuideTargetWindow* target = nullptr;
};

// Compares each component within 0.01, since the coordinate conversions are done in floating
// point. The label tells which case failed.
void ExpectRect(const engine::ui::Rect& actual, engine::Vector2 origin, engine::Vector2 size,
                const char* what) {
    EXPECT_NEAR(actual.x, origin.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, origin.y, 0.01f) << what;
    EXPECT_NEAR(actual.width, size.x, 0.01f) << what;
    EXPECT_NEAR(actual.height, size.y, 0.01f) << what;
}

TEST_F(GuideTest, ADoneStepOpensNothingAndAnEmptyStepIsNeverDone) {
    Archive::SetGuideStepCmp("onelifepass");
    EXPECT_FALSE(Guide().OpenGuide(target->button, "onelifepass"));
    EXPECT_EQ(Overlay(), nullptr);

    // Marking the empty step as done must not block it, so the next call still opens the overlay.
    Archive::SetGuideStepCmp("");
    EXPECT_TRUE(Guide().OpenGuide(target->button, ""));
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_TRUE(Ui().IsOpen("GuideWindow"));
}

TEST_F(GuideTest, TheFrameFingerAndHoleCoverTheTargetAndFollowIt) {
    const float w = target->button->GetWidth();
    const float h = target->button->GetHeight();
    Widget* item = target->list->GetChildAt(1);
    // This pivot is not an anchor, so the item's position still names its top-left corner, unlike
    // that of the anchored button.
    item->SetPivot(0.5f, 0.5f);
    // Expected corners are in the target page's coordinates. The list item therefore adds the
    // list's own position, (400, 600), to its position inside the list.
    const struct {
        const char* name;
        Widget* obj;
        engine::Vector2 paneOrigin;  // the drawn top-left corner in the target page
        engine::Vector2 size;
    } cases[] = {
        {"plain button", target->button, {100, 200}, {w, h}},
        {"pivot as anchor", target->anchored, {300 - w / 2, 400 - h / 2}, {w, h}},
        {"scaled", target->scaled, {50, 900}, {w * 2, h * 1.5f}},
        {"list item with a pivot", item, target->list->GetXY() + item->GetXY(), item->GetSize()},
    };
    for (const auto& c : cases) {
        // The previous overlay is left open on purpose of the loop's order: each case has its own
        // step name, so none is done yet and each call replaces the overlay before it.
        ASSERT_TRUE(Guide().OpenGuide(c.obj, std::string("step ") + c.name)) << c.name;
        GuideWindow* overlay = Overlay();
        ASSERT_NE(overlay, nullptr) << c.name;
        EXPECT_EQ(overlay->GetTargetObj(), c.obj) << c.name;
        EXPECT_EQ(overlay->GetTargetWin(), kTargetWin) << c.name;
        EXPECT_EQ(overlay->GetStepName(), std::string("step ") + c.name) << c.name;

        const engine::ui::Rect frame = FrameInRoot(*overlay);
        ExpectRect(frame, TargetPaneToRoot(*target, c.paneOrigin), c.size, c.name);
        const engine::ui::Loader* loader = overlay->GetUis()->frameLoader.Get();
        const Widget* finger = overlay->GetUis()->FingerCom.root.Get();
        // The finger stands 70% along the frame's width, level with its top edge. For a frame at x
        // 100 that is 200 wide, that would be 100 + 140 = 240.
        EXPECT_NEAR(finger->GetX(), loader->GetX() + loader->GetWidth() * 0.7f, 0.01f) << c.name;
        EXPECT_NEAR(finger->GetY(), loader->GetY(), 0.01f) << c.name;
        const engine::ui::Image* hole = overlay->GetUis()->mask.maskImage.Get();
        EXPECT_EQ(hole->GetXY(), loader->GetXY()) << c.name;
        EXPECT_EQ(hole->GetSize(), loader->GetSize()) << c.name;
    }

    // The overlay never counts as the top window.
    EXPECT_EQ(Ui().GetTopWindow(), kTargetWin);

    // It keeps following the target as it moves.
    ASSERT_TRUE(Guide().OpenGuide(target->button, "follow"));
    target->button->SetXY(140, 260);
    // The frame moves only as frames run, so the new position can be checked after stepping.
    Frames(2);
    ASSERT_NE(Overlay(), nullptr);
    ExpectRect(FrameInRoot(*Overlay()), TargetPaneToRoot(*target, {140, 260}), {w, h}, "moved");
}

TEST_F(GuideTest, TappingTheFramePressesTheTargetOnceAndMarksTheStep) {
    ASSERT_TRUE(Guide().OpenGuide(target->button, "hechengcar"));
    Frames(1);
    // The finger lands on the highlighted target, where the frame stands over it.
    TapInput(target->button);
    EXPECT_EQ(Overlay(), nullptr);
    // Exactly one press must arrive, although the overlay's frame lies over the button when it is
    // tapped.
    EXPECT_EQ(target->clicks["goBtn"], 1);
    EXPECT_TRUE(Archive::IsGuideStepCmp("hechengcar"));
    // The tap recorded the step, so asking for it again is refused.
    EXPECT_FALSE(Guide().OpenGuide(target->button, "hechengcar"));

    // An object that is not a button gets its click listeners called.
    ASSERT_TRUE(Guide().OpenGuide(target->plain, "plain"));
    Frames(1);
    TapInput(target->plain);
    EXPECT_EQ(target->plainClicks, 1);
    EXPECT_TRUE(Archive::IsGuideStepCmp("plain"));
    EXPECT_EQ(Overlay(), nullptr);
}

TEST_F(GuideTest, APopupOverTheTargetsWindowClosesTheOverlayWithinAFrameAndTheStepStaysOpen) {
    ASSERT_TRUE(Guide().OpenGuide(target->button, "bossopen"));
    Frames(1);
    ASSERT_NE(Overlay(), nullptr);
    ASSERT_NE(Ui().Open(kCoverWin, UILayer::HUD1), nullptr);
    Frames(1);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_FALSE(Archive::IsGuideStepCmp("bossopen"));
    // Closing because of the popup must not pass a press on to the target.
    EXPECT_EQ(target->clicks["goBtn"], 0);

    // Once the popup is gone the same step shows again.
    Ui().Close(kCoverWin);
    EXPECT_TRUE(Guide().OpenGuide(target->button, "bossopen"));
    Frames(2);
    EXPECT_NE(Overlay(), nullptr);
}

TEST_F(GuideTest, ATargetThatBecomesUnusableClosesTheOverlay) {
    const struct {
        const char* name;
        // Applied to the target button while the overlay is already showing, to make it unusable
        // in one particular way.
        std::function<void(Button*)> spoil;
    } cases[] = {
        {"hidden", [](Button* b) { b->SetVisible(false); }},
        {"disabled", [](Button* b) { b->SetEnabled(false); }},
        {"untouchable", [](Button* b) { b->SetTouchable(false); }},
        {"inactive parent", [](Button* b) { b->GetParent()->SetActive(false); }},
        {"disposed", [](Button* b) { b->Dispose(); }},
    };
    for (const auto& c : cases) {
        // A fresh page for every case.
        Ui().Close(kTargetWin);
        // The previous case left its button, or the whole pane, unusable, so the member must point
        // into the newly opened page.
        target = dynamic_cast<GuideTargetWindow*>(Ui().Open(kTargetWin, UILayer::MainUI));
        ASSERT_NE(target, nullptr);
        // The same step name works for every case because none of them marks it as done.
        ASSERT_TRUE(Guide().OpenGuide(target->button, "bianqiang")) << c.name;
        Frames(1);
        ASSERT_NE(Overlay(), nullptr) << c.name;
        c.spoil(target->button);
        Frames(1);
        EXPECT_EQ(Overlay(), nullptr) << c.name;
        EXPECT_FALSE(Archive::IsGuideStepCmp("bianqiang")) << c.name;
    }
}

TEST_F(GuideTest, AnUnusableTargetClosesTheOverlayAtOnce) {
    // Never added to a parent, so it belongs to no window; this local pointer keeps it alive
    // through the loop.
    auto loose = engine::ui::MakeObject<engine::ui::Graph>();
    target->anchored->SetVisible(false);
    target->scaled->SetEnabled(false);
    const struct {
        const char* name;
        Widget* obj;
    } cases[] = {
        {"none", nullptr},
        {"hidden", target->anchored},
        {"disabled", target->scaled},
        {"outside any window", loose.get()},
    };
    for (const auto& c : cases) {
        // The call returns true although no overlay remains: the result says that the step was not
        // yet done, not that something is showing.
        EXPECT_TRUE(Guide().OpenGuide(c.obj, "dafuwengshaizi")) << c.name;
        EXPECT_EQ(Overlay(), nullptr) << c.name;
        Frames(1);
        EXPECT_FALSE(Archive::IsGuideStepCmp("dafuwengshaizi")) << c.name;
    }
}

TEST_F(GuideTest, OpeningAStepWhileAnotherShowsReplacesIt) {
    ASSERT_TRUE(Guide().OpenGuide(target->button, "first"));
    Frames(1);
    // A handle turns empty once its window is gone, which lets the test check the old overlay's
    // end without touching a dead pointer.
    const engine::Handle<GuideWindow> first(Overlay());
    ASSERT_TRUE(first);

    ASSERT_TRUE(Guide().OpenGuide(target->plain, "second"));
    GuideWindow* second = Overlay();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.Get(), second);
    EXPECT_EQ(second->GetTargetObj(), target->plain);
    EXPECT_EQ(second->GetStepName(), "second");
    // Gives the first overlay time to go away, and shows that its end does not take the second one
    // with it.
    Frames(3);
    EXPECT_EQ(Overlay(), second);
    EXPECT_FALSE(first);

    Guide().CloseGuide();
    EXPECT_EQ(Overlay(), nullptr);
}

TEST_F(GuideTest, APathTargetResolvesThroughTheWindowAndABadPathOpensNothing) {
    // The path starts with the window name and then descends by child name; "@2" picks a child by
    // position counted from 0, here the third row.
    EXPECT_TRUE(Guide().OpenGuide(std::string(kTargetWin) + "/items/@2", "bianqiang1"));
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(Overlay()->GetTargetObj(), target->list->GetChildAt(2));
    Guide().CloseGuide();

    // Cleared so that the error found below can only come from the bad path.
    log.Clear();
    EXPECT_FALSE(Guide().OpenGuide(std::string(kTargetWin) + "/nothing", "bianqiang1"));
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "不能找到ui对象"));
}

}  // namespace
