/*
 * Sends touches and pointer positions through the static Stage and checks which objects react,
 * using objects made from the test package. SetUp puts the holder at 100,100 and finds the button
 * inside it, so most coordinates follow from that position. At turns a point local to an object
 * into the stage point that Stage::Touch takes, and Tap presses and releases there. No test here
 * runs a frame, so each check sees what the calls before it did on the spot.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollArea.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine::ui;

class StageTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        holder = Show("Holder");
        ASSERT_NE(holder, nullptr);
        holder->SetXY(100, 100);
        inner = holder->GetChild<Button>("inner");
        ASSERT_NE(inner, nullptr);
    }
    // Stage point of a local point of an object.
    static engine::Vector2 At(Widget* o, float x = 5, float y = 5) { return o->LocalToGlobal({x, y}); }

    Panel* holder = nullptr;
    Button* inner = nullptr;
};

TEST_F(StageTest, CaptureListenersRunTopDownThenBubblingUp) {
    std::vector<std::string> order;
    auto note = [&](const char* what) { return [&order, what](UiEvent&) { order.push_back(what); }; };
    Root()->touchBegan.AddCapture(note("root capture"));
    holder->touchBegan.AddCapture(note("holder capture"));
    inner->touchBegan.Add(note("button"));
    holder->touchBegan.Add(note("holder"));
    Root()->touchBegan.Add(note("root"));
    const engine::Vector2 p = At(inner);
    Stage::Touch(PointerStep::Down, 0, p.x, p.y);
    EXPECT_EQ(order,
              (std::vector<std::string>{"root capture", "holder capture", "button", "holder", "root"}));

    order.clear();
    // The first holder listener still notes its name, because it was added earlier and runs before
    // this one. The button and the bubbling listeners then stay silent.
    holder->touchBegan.AddCapture([&](UiEvent& c) { c.StopPropagation(); });
    // Touch 0 is still down from the first half, so this press takes id 1 to begin a touch of its
    // own.
    Stage::Touch(PointerStep::Down, 1, p.x, p.y);
    EXPECT_EQ(order, (std::vector<std::string>{"root capture", "holder capture"}));
}

TEST_F(StageTest, ClickNeedsBeginAndEndOnTheSameObject) {
    int innerClicks = 0, holderClicks = 0;
    std::vector<std::string> sounds;
    UiSettings::buttonSound = "ui_click";
    Root()->SetSoundPlayer([&](const std::string& s, float) { sounds.push_back(s); });
    inner->clicked.Add([&] { ++innerClicks; });
    holder->clicked.Add([&] { ++holderClicks; });
    // The second point lies off the button, so the holder must be opaque to be hit there itself.
    holder->SetOpaque(true);

    const engine::Vector2 onButton = At(inner), elsewhereInHolder = At(holder, 250, 250);
    Tap(onButton.x, onButton.y);
    EXPECT_EQ(innerClicks, 1);
    EXPECT_EQ(holderClicks, 1);  // the click bubbles
    EXPECT_EQ(sounds, (std::vector<std::string>{"ui_click"}));

    // Begun on the button, ended beside it: only the holder, which holds both points, is clicked.
    Stage::Touch(PointerStep::Down, 0, onButton.x, onButton.y);
    Stage::Touch(PointerStep::Up, 0, elsewhereInHolder.x, elsewhereInHolder.y);
    EXPECT_EQ(innerClicks, 1);
    EXPECT_EQ(holderClicks, 2);

    // A cancelled touch clicks nothing; the root's sound switch silences buttons.
    Stage::Touch(PointerStep::Down, 0, onButton.x, onButton.y);
    Stage::Touch(PointerStep::Cancel, 0, onButton.x, onButton.y);
    Root()->DisableSound();
    Tap(onButton.x, onButton.y);
    EXPECT_EQ(innerClicks, 2);
    // The one sound is from the first tap. The holder's own click and the last tap, made after the
    // switch-off, added none.
    EXPECT_EQ(sounds.size(), 1u);
}

TEST_F(StageTest, ButtonShowsItsPressedPageWhileHeld) {
    Controller* state = inner->GetController("button");
    ASSERT_NE(state, nullptr);
    const engine::Vector2 p = At(inner);
    Stage::Touch(PointerStep::Down, 0, p.x, p.y);
    EXPECT_TRUE(inner->IsDown());
    EXPECT_EQ(state->GetSelectedPage(), "down");
    Stage::Touch(PointerStep::Up, 0, p.x, p.y);
    EXPECT_EQ(state->GetSelectedPage(), "up");
    int clicks = 0;
    // Added after the touch above, so it counts the simulated click alone.
    inner->clicked.Add([&] { ++clicks; });
    inner->SimulateClick(false, true);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(state->GetSelectedPage(), "up");
}

TEST_F(StageTest, PointerOverTheInterface) {
    // A full-screen container that is not opaque lets the pointer through.
    Panel* layer = Show("Layer");
    ASSERT_NE(layer, nullptr);
    // The layer was shown after the holder and covers it, so the true case also proves that a
    // point passes through the layer to the button beneath.
    const engine::Vector2 onButton = At(inner);
    const struct {
        engine::Vector2 point;
        bool overUI;
    } cases[] = {{{5, 5}, false}, {onButton, true}, {{700, 1300}, false}};
    for (const auto& c : cases) {
        Stage::SetPointerPosition(c.point.x, c.point.y);
        EXPECT_EQ(Stage::IsPointerOverUi(), c.overUI) << c.point.x << "," << c.point.y;
    }
    // Objects that cannot be hit are not under the pointer.
    Stage::SetPointerPosition(onButton.x, onButton.y);
    // The unary plus turns each captureless lambda into a plain function pointer, which gives the
    // braced list the single element type the loop needs. The pointer does not move between
    // changes, so each answer must follow the holder's current state.
    for (auto hide :
         {+[](Widget*o, bool v) { o->SetVisible(v); }, +[](Widget*o, bool v) { o->SetTouchable(v); },
          +[](Widget*o, bool v) { o->SetActive(v); }}) {
        hide(holder, false);
        EXPECT_FALSE(Stage::IsPointerOverUi());
        hide(holder, true);
        EXPECT_TRUE(Stage::IsPointerOverUi());
    }
}

TEST_F(StageTest, ContentScaleMapsScreenPixelsToDesignUnits) {
    Stage::SetScreenSize(1500, 2668);
    Root()->SetUiScale(750, 1334);
    // 1500 / 750 and 2668 / 1334 both give 2.
    EXPECT_FLOAT_EQ(Root()->GetUiScale(), 2);
    EXPECT_FLOAT_EQ(Root()->GetWidth(), 750);
    // The button sits at 10,10 in the holder: 100 + 10 = 110 design units, or 220 pixels.
    // LocalToGlobal gives the pixels, LocalToUi the units.
    EXPECT_EQ(inner->LocalToGlobal({0, 0}), engine::Vector2(220, 220));
    EXPECT_EQ(inner->GlobalToLocal({220, 220}), engine::Vector2(0, 0));
    EXPECT_EQ(inner->LocalToUi({0, 0}), engine::Vector2(110, 110));
    int clicks = 0;
    inner->clicked.Add([&] { ++clicks; });
    // 230 / 2 = 115 design units, which is 5 units inside the button's corner.
    Tap(230, 230);
    EXPECT_EQ(clicks, 1);
    // Pivot and rotation take part in hit tests and conversions.
    holder->SetPivot(0.5f, 0.5f, true);
    holder->SetRotation(180);
    // With the pivot as anchor, the holder's centre stands at 100,100. The button's corner lies
    // 150 - 10 = 140 units before the centre, and half a turn puts it as far beyond: 240 on both
    // axes.
    const engine::Vector2 p = inner->LocalToUi({0, 0});
    EXPECT_NEAR(p.x, 100 + 150 - 10, 1e-3);
    EXPECT_NEAR(p.y, 100 + 150 - 10, 1e-3);
}

TEST_F(StageTest, SizeRelationKeepsAPageOnTheScreenSize) {
    Panel* page = Show("Window");
    page->FillRoot();
    // The page already has the root's size when the relation is added, so following the root's
    // change keeps the two equal.
    page->AddRelation(Root(), Pin::Size);
    Widget* bg = page->GetChild("bg");  // follows its parent's size
    Stage::SetScreenSize(800, 1600);
    EXPECT_EQ(page->GetSize(), engine::Vector2(800, 1600));
    EXPECT_EQ(bg->GetSize(), engine::Vector2(800, 1600));
    // A page as large as the root leaves no margin to share out, so centring puts it at 0,0.
    page->Center();
    EXPECT_EQ(page->GetXY(), engine::Vector2(0, 0));
}

TEST_F(StageTest, DraggingAScrollAreaScrollsAndTakesTheClick) {
    auto* scroller = Show("Scroller");
    ScrollArea* pane = scroller->GetScrollArea();
    ASSERT_NE(pane, nullptr);
    EXPECT_FLOAT_EQ(pane->GetContentHeight(), 540);
    int clicks = 0;
    scroller->GetChild("a")->clicked.Add([&] { ++clicks; });
    Stage::Touch(PointerStep::Down, 0, 20, 30);
    Stage::Touch(PointerStep::Move, 0, 20, 10);
    Stage::Touch(PointerStep::Move, 0, 20, -70);
    Stage::Touch(PointerStep::Up, 0, 20, -70);
    // The finger went from 30 to -70 and the content follows all 100 units, the first short move
    // included.
    EXPECT_FLOAT_EQ(pane->GetPosY(), 100);
    EXPECT_EQ(clicks, 0);
    pane->SetPosY(10000);
    // A limit of 340 with 540 of content means a view 200 high.
    EXPECT_FLOAT_EQ(pane->GetPosY(), 340);  // clamped to content - view
    EXPECT_TRUE(pane->AtBottom());
    // The second button is now in view and hit where it shows.
    int bClicks = 0;
    scroller->GetChild("b")->clicked.Add([&] { ++bClicks; });
    // After scrolling by 340, y 170 shows what stood at 510 before.
    Tap(20, 170);
    EXPECT_EQ(bClicks, 1);
}
