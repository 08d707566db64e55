/*
 * Tests how the input manager follows a touch across interface objects and reports objects whose
 * names contain a registered fragment. Three named boxes lie on the root panel, and the tests send
 * pointer steps to the stage to move one touch over them. The handlers write down which of them
 * was called and for which object, so a test can check order and repeats. The last tests attach a
 * widget that moves along with the touch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/RootPanel.h"
#include "engine/ui/Stage.h"
#include "foundation/input/InputManager.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::ui::PointerStep;
using engine::ui::Stage;
using engine::ui::Widget;

struct Seen {
    std::vector<std::string> calls;
    // The prefix tells which handler ran, since one object can reach several of them.
    void Card(Widget* o) { calls.push_back("card:" + o->GetName()); }
    void Slot(Widget* o) { calls.push_back("slot:" + o->GetName()); }
    void Other(Widget* o) { calls.push_back("other:" + o->GetName()); }
};

// Three named boxes side by side on the root, 100 px wide each.
class UITouchTrackingTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Stage::SetScreenSize(750, 1334);
        root = engine::ui::RootPanel::Get();
        ASSERT_NE(root, nullptr);
        const char* names[] = {"card_slot_1", "card_2", "button"};
        for (int i = 0; i < 3; ++i) {
            auto box = engine::ui::MakeObject<engine::ui::Graph>();
            box->SetName(names[i]);
            box->DrawRect(100, 100, 0, {0, 0, 0, 1}, {1, 1, 1, 1});
            // Box i covers x from i * 100 to i * 100 + 100 and y from 0 to 100. At y 50, x 50, 150
            // and 250 therefore hit the three boxes in turn, while 350 and 400 hit none.
            box->SetXY(static_cast<float>(i) * 100, 0);
            root->AddChild(std::move(box));
        }
        // Scale 1: stage pixels and root units agree.
        root->SetScale({1, 1});
        im = std::make_unique<InputManager>();
    }
    void TearDown() override {
        // The manager is released before the fixture takes the engine and its stage down.
        im.reset();
        EngineFixture::TearDown();
    }
    // Uses the same pointer id, 0, as the Down steps in the tests, so the moves continue that
    // touch.
    static void Move(float x, float y) { Stage::Touch(PointerStep::Move, 0, x, y); }

    engine::ui::RootPanel* root = nullptr;
    std::unique_ptr<InputManager> im;
    Seen seen;
};

TEST_F(UITouchTrackingTest, EveryMatchingFragmentIsCalledOncePerNewObject) {
    im->RegisterUITouchMoveHandle("card", {&seen, &Seen::Card});
    im->RegisterUITouchMoveHandle("slot", {&seen, &Seen::Slot});
    EXPECT_TRUE(im->IsUITouchRegistered());

    Stage::Touch(PointerStep::Down, 0, 350, 50);  // nothing under it
    Move(50, 50);
    Move(60, 50);  // still the same object: nothing new
    Move(150, 50);
    Move(250, 50);  // "button" matches no fragment
    // Passing over "button" called nobody but still replaced the object last seen, so coming back
    // to card_2 reports it a second time.
    Move(150, 50);
    // "card_slot_1" contains both fragments and so reaches both handlers from a single move;
    // "card_2" contains only "card".
    EXPECT_EQ(seen.calls, (std::vector<std::string>{"card:card_slot_1", "slot:card_slot_1", "card:card_2",
                                                    "card:card_2"}));
}

TEST_F(UITouchTrackingTest, RepeatedTouchBeginsNeverDoubleTheMoveListener) {
    im->RegisterUITouchMoveHandle("card", {&seen, &Seen::Card});
    // Three begins with no end between them; if each added its own move listener, the single move
    // below would be reported three times.
    for (int i = 0; i < 3; ++i) Stage::Touch(PointerStep::Down, 0, 400, 50);
    Move(50, 50);
    EXPECT_EQ(seen.calls, (std::vector<std::string>{"card:card_slot_1"}));
}

TEST_F(UITouchTrackingTest, UnregisteringTheLastFragmentStopsTheTracking) {
    im->RegisterUITouchMoveHandle("card", {&seen, &Seen::Card});
    // A second handler under the same fragment. Removing the first must leave this one working and
    // the tracking on.
    im->RegisterUITouchMoveHandle("card", {&seen, &Seen::Other});
    im->UnRegisterUITouchMoveHandle("card", {&seen, &Seen::Card});
    Stage::Touch(PointerStep::Down, 0, 400, 50);
    Move(50, 50);
    EXPECT_EQ(seen.calls, (std::vector<std::string>{"other:card_slot_1"}));
    EXPECT_TRUE(im->IsUITouchRegistered());

    im->UnRegisterUITouchMoveHandle("card", {&seen, &Seen::Other});
    EXPECT_FALSE(im->IsUITouchRegistered());
    seen.calls.clear();
    Move(150, 50);
    EXPECT_TRUE(seen.calls.empty());

    // Tracking again starts afresh: the object last reported was forgotten.
    im->RegisterUITouchMoveHandle("card", {&seen, &Seen::Card});
    // No new touch begins here; the one started above is still down. Box 1 was also the last
    // object reported before tracking stopped, so its second report shows that the memory was
    // cleared.
    Move(50, 50);
    Move(150, 50);
    EXPECT_EQ(seen.calls, (std::vector<std::string>{"card:card_slot_1", "card:card_2"}));
}

TEST_F(UITouchTrackingTest, UnregisteringBeforeAnyRegistrationDoesNothing) {
    im->UnRegisterUITouchMoveHandle("card", {&seen, &Seen::Card});
    EXPECT_FALSE(im->IsUITouchRegistered());
}

TEST_F(UITouchTrackingTest, TheFollowObjectMovesUnderTheRootWithTheTouch) {
    auto holder = engine::ui::MakeObject<engine::ui::Panel>();
    // The offset makes the two coordinate spaces differ: a touch at x 420 would be 120 inside this
    // panel but is 420 under the root.
    holder->SetXY(300, 300);
    auto* holderRaw = root->AddChild(std::move(holder))->As<engine::ui::Panel>();
    Widget* follower = holderRaw->AddChild(engine::ui::MakeObject<engine::ui::Graph>());
    im->RegisterTouchFollow(follower);
    EXPECT_EQ(follower->GetParent(), root);

    im->RegisterUITouchMoveHandle("card", {&seen, &Seen::Card});
    Stage::Touch(PointerStep::Down, 0, 400, 500);
    Move(420, 510);
    EXPECT_FLOAT_EQ(follower->GetX(), 420);
    EXPECT_FLOAT_EQ(follower->GetY(), 510);

    // Ends the following only: the widget keeps its last position and stays under the root instead
    // of returning to its former panel.
    im->UnRegisterTouchFollow();
    Move(430, 520);
    EXPECT_FLOAT_EQ(follower->GetX(), 420);
    EXPECT_EQ(follower->GetParent(), root);
}

TEST_F(UITouchTrackingTest, AFollowObjectWithoutAParentIsRefused) {
    auto loose = engine::ui::MakeObject<engine::ui::Graph>();
    im->RegisterTouchFollow(loose.get());
    EXPECT_TRUE(log.Contains("touch-follow object must belong to a UI parent"));
    EXPECT_EQ(loose->GetParent(), nullptr);
    // Nothing was registered, so this checks that unregistering after a refusal is tolerated.
    im->UnRegisterTouchFollow();
}

}  // namespace
