/*
 * Checks the layout scan from both sides on a small dialog built from package JSON: left as it is,
 * the dialog must give no finding, and each of a table of single changes must give the expected
 * kind on the expected control. A new dialog is made for every test and again before every case,
 * so one change cannot carry over into the next.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Package.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RootPanel.h"
#include "engine/ui/Stage.h"
#include "engine/ui/TextField.h"
#include "tests/game_support/FingerTap.h"
#include "tests/game_support/LayoutSweep.h"
#include "tests/support/EngineFixture.h"

using namespace engine::ui;
using testing_support::LayoutFinding;
using testing_support::LayoutSweep;
using Kind = LayoutFinding::Kind;

namespace {

// A dialog with a labelled button and a note, laid out clean.
constexpr const char* kBench = R"({
  "name": "SweepBench",
  "images": [{"name": "button_bg", "size": [10, 10]}, {"name": "star", "size": [40, 40]}],
  "components": [
    {"name": "Btn", "size": [200, 80], "extension": "button", "children": [
      {"name": "bg", "kind": "image", "src": "button_bg", "size": [200, 80]},
      {"name": "title", "kind": "text", "position": [0, 20], "size": [200, 40], "align": "center", "fontSize": 26}]},
    {"name": "Dialog", "size": [750, 1334], "children": [
      {"name": "okBtn", "kind": "button", "src": "Btn", "position": [100, 600], "title": "OK"},
      {"name": "note", "kind": "text", "text": "Ready to race", "position": [100, 300], "size": [300, 40], "fontSize": 24}]}
  ]})";

// The three pointers refer to parts of the dialog on the stage and are set anew by Fresh; a
// pointer copied before that call refers to a disposed dialog.
class LayoutSweepTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_NE(Package::AddPackageFromJson(kBench, "bench"), nullptr);
        // The screen has the size of the dialog, so the button and the note start well inside it.
        // This has to come before Fresh puts the dialog on the stage.
        Stage::SetScreenSize(750, 1334);
        ASSERT_TRUE(LayoutSweep::CanMeasureTexts()) << "the font files are not installed";
        // A fatal assertion inside Fresh ends just Fresh; this wrapper makes the set-up stop as
        // well, before null pointers are used.
        ASSERT_NO_FATAL_FAILURE(Fresh());
    }
    // A new dialog in place of the last one.
    void Fresh() {
        if (dialog) dialog->Dispose();
        Widget* added = RootPanel::Get()->AddChild(Package::CreateObject("SweepBench", "Dialog"));
        dialog = added ? added->As<Panel>() : nullptr;
        ASSERT_NE(dialog, nullptr);
        // The name is the first part of the paths the cases expect, as in "Dialog/okBtn".
        dialog->SetName("Dialog");
        ok = dialog->GetChild<Button>("okBtn");
        note = dialog->GetChild<TextField>("note");
        ASSERT_TRUE(ok && note);
    }

    Panel* dialog = nullptr;
    Button* ok = nullptr;
    TextField* note = nullptr;
};

TEST_F(LayoutSweepTest, ACleanDialogHasNoFindings) {
    for (const LayoutFinding& f : LayoutSweep::Scan(dialog)) ADD_FAILURE() << f.Text();
}

TEST_F(LayoutSweepTest, EachFaultIsFoundOnTheControlOrTextThatHasIt) {
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        Kind kind;
        const char* control;
    };
    // The lambdas reach the dialog, button and note through the fixture when they run, so they
    // change the one Fresh has just made, not the one present when the table was built.
    const Case cases[] = {
        {"a box over the button",
         [&] {
             // The cover spans x 150 to 350 and y 620 to 700, and so takes in the button's middle
             // at (200, 640), where the tap is tried.
             Widget* cover = dialog->AddChild(Package::CreateObject("SweepBench", "Btn"));
             cover->SetName("cover");
             cover->SetXY(150, 620);
         },
         Kind::Unreachable, "Dialog/okBtn"},
        {"the button half off the top", [&] { ok->SetXY(100, -40); }, Kind::OutsideSafeArea, "Dialog/okBtn"},
        {"a button without its title", [&] { ok->SetTitle(""); }, Kind::Blank, "Dialog/okBtn"},
        {"a note too long for its field",
         [&] { note->SetText("Ready to race against the whole field today"); }, Kind::TextCut, "Dialog/note"},
        {"a note too small to read", [&] { note->SetFontSize(12); }, Kind::TextTooSmall, "Dialog/note"},
        {"a note over the button", [&] { note->SetXY(100, 620); }, Kind::TextOverlaps, "Dialog/note"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Fresh());
        c.breakIt();
        const std::vector<LayoutFinding> findings = LayoutSweep::Scan(dialog);
        ASSERT_FALSE(findings.empty());
        bool found = false;
        // One match is enough, since a change may bring other findings with it.
        for (const LayoutFinding& f : findings) found = found || (f.kind == c.kind && f.control == c.control);
        EXPECT_TRUE(found) << findings.front().Text();
    }
}

}  // namespace
