/*
 * Drives the settings window, and the three switches it shares with the pause window, in a booted
 * game. A test opens its window through the fixture, which also lets the open animation finish,
 * then taps widgets or calls their handlers and compares what the widgets show with the ResHelper
 * flags, the open windows or the log. The first four tests use SettingWindow alone. The
 * SwitchTogglesTest ones run once per window and reach the buttons through a Toggles struct, so
 * the same checks fit both.
 */
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "channel/sdk/AppConfig.h"
#include "engine/ui/Controller.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/TextField.h"
#include "engine/ui/TextLayout.h"
#include "foundation/assets/ResHelper.h"
#include "foundation/design_tables/TableExtension.h"
#include "tests/ui/screens/settings/SettingsFixture.h"
#include "ui/screens/settings/PauseWindow.h"
#include "ui/screens/settings/SettingWindow.h"

namespace {

using SettingWindowTest = SettingsFixture;

// The button must have a controller named toggle, as the result is used without a null check.
std::string Page(const engine::Handle<engine::ui::Button>& toggle) {
    return toggle->GetController("toggle")->GetSelectedPage();
}

TEST_F(SettingWindowTest, ShowsTheVersionTheTestIdAndOnlyTheSwitches) {
    auto* window = Open<SettingWindow>("SettingWindow");
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->uis, nullptr);
    const auto& uis = *window->uis;

    std::string version = TableExtension::GetLanguageText(UI().curLanguage, 302);
    // The replace below would throw std::out_of_range on npos, so the placeholder has to be found
    // first. The 3 is the length of {0}.
    ASSERT_NE(version.find("{0}"), std::string::npos);
    version.replace(version.find("{0}"), 3, AppConfig::VERSION());
    EXPECT_EQ(uis.versionTxt->GetText(), version);
    EXPECT_EQ(uis.ABTTxt->GetText(), "ABT:default");

    EXPECT_EQ(uis.EnableIapCtr->GetSelectedPage(), "true");
    EXPECT_FALSE(uis.restoreBtn->IsVisible());
    EXPECT_FALSE(uis.jiankangBtn->IsVisible());
    EXPECT_FALSE(uis.ysBtn->IsVisible());
    // Checked before the refill below, which puts language text 2101 in its place.
    EXPECT_EQ(uis.restoreText->GetText(), "分享游戏");
    // A later fill gives the restore button and its title the same language text again.
    uis.SetText(UI().curLanguage);
    EXPECT_EQ(uis.restoreText->GetText(), TableExtension::GetLanguageText(UI().curLanguage, 2101));
    EXPECT_EQ(uis.restoreBtn->GetTitle(), uis.restoreText->GetText());
}

TEST_F(SettingWindowTest, EachSwitchSaysWhichSwitchItIs) {
    auto* window = Open<SettingWindow>("SettingWindow");
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->uis, nullptr);
    const auto& uis = *window->uis;
    std::set<std::string> titles;
    for (const auto* toggle :
         {uis.soundToggleBtn.Get(), uis.musicToggleBtn.Get(), uis.vibrationToggleBtn.Get()}) {
        ASSERT_NE(toggle, nullptr);
        SCOPED_TRACE(toggle->GetName());
        ASSERT_TRUE(toggle->IsVisible());
        const auto* shown = dynamic_cast<const engine::ui::TextField*>(toggle->GetTitleObject());
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->IsVisible());
        EXPECT_FALSE(shown->GetText().empty());
        titles.insert(shown->GetText());
    }
    // The set drops duplicates, so two switches with the same title would leave 2 here.
    EXPECT_EQ(titles.size(), 3u);
}

TEST_F(SettingWindowTest, ClosesWithItsButtonItsBackgroundOrTheBackKey) {
    // Each pass opens the window afresh and closes it one way; the trace gives the number: 0 the
    // button, 1 the background, 2 the back key.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        auto* window = Open<SettingWindow>("SettingWindow");
        ASSERT_NE(window, nullptr);
        if (way == 0) Click(window->uis->closeBtn);
        if (way == 1) TapMask(window);
        if (way == 2) BackKey();
        EXPECT_FALSE(UI().IsOpen("SettingWindow"));
        // Lets the close animation end before the next pass opens the window again.
        Settle();
    }
}

TEST_F(SettingWindowTest, HiddenEntriesOpenTheirWindowsAndShare) {
    auto* window = Open<SettingWindow>("SettingWindow");
    ASSERT_NE(window, nullptr);
    // The handler itself: the entry is hidden in this build, and its handler still opens its window.
    window->uis->jiankangBtn->clicked.Call();
    EXPECT_TRUE(UI().IsOpen("JianKangWindow"));
    EXPECT_EQ(UI().GetWindowInfo("JianKangWindow")->layer, UILayer::HUD1);
    EXPECT_TRUE(UI().GetWindowInfo("JianKangWindow")->isCloseOnCloseAll);

    window->OpenYinSiWindow();
    EXPECT_TRUE(UI().IsOpen("YinSiWindow"));
    EXPECT_EQ(UI().GetWindowInfo("YinSiWindow")->layer, UILayer::HUD1);

    // Drops earlier lines, so the matches below must come from the share handler.
    log.Clear();
    // The handler itself, as above: the share entry is hidden too.
    window->uis->restoreBtn->clicked.Call();
    EXPECT_TRUE(log.Contains("分享游戏"));
    EXPECT_TRUE(log.Contains("[TolvoTestSdk] ShareApp"));
}

// Both windows drive the same three switches.
class SwitchTogglesTest : public SettingsFixture, public testing::WithParamInterface<const char*> {
protected:
    // All three members have one type, so the brace lists in OpenToggles must keep this order; a
    // swap would still compile.
    struct Toggles {
        engine::Handle<engine::ui::Button> music, sound, vibration;
    };
    Toggles OpenToggles() {
        // A std::string makes the comparison below go by characters; a bare const char* would
        // compare addresses.
        const std::string name = GetParam();
        if (name == "PauseWindow") {
            auto* w = OpenWithMsg<PauseWindow>(name, 2);
            return {w->uis->musicToggleBtn, w->uis->soundToggleBtn, w->uis->vibrationToggleBtn};
        }
        auto* w = Open<SettingWindow>(name);
        return {w->uis->musicToggleBtn, w->uis->soundToggleBtn, w->uis->vibrationToggleBtn};
    }
};

TEST_P(SwitchTogglesTest, EachToggleFlipsItsOwnSwitchAndShowsIt) {
    // A new install has every switch on.
    ASSERT_TRUE(ResHelper::MusicFlag() && ResHelper::SoundFlag() && ResHelper::VibrationFlag());
    const Toggles t = OpenToggles();
    EXPECT_EQ(Page(t.music), "on");
    EXPECT_EQ(Page(t.sound), "on");
    EXPECT_EQ(Page(t.vibration), "on");

    Click(t.music);
    EXPECT_FALSE(ResHelper::MusicFlag());
    EXPECT_EQ(Page(t.music), "off");
    EXPECT_TRUE(ResHelper::SoundFlag());
    EXPECT_EQ(Page(t.sound), "on");
    Click(t.music);
    EXPECT_TRUE(ResHelper::MusicFlag());
    EXPECT_EQ(Page(t.music), "on");

    // Music is on again here, so its flag at the end shows that neither of the next two clicks
    // touched it.
    Click(t.sound);
    EXPECT_FALSE(ResHelper::SoundFlag());
    EXPECT_EQ(Page(t.sound), "off");
    Click(t.vibration);
    EXPECT_FALSE(ResHelper::VibrationFlag());
    EXPECT_EQ(Page(t.vibration), "off");
    EXPECT_TRUE(ResHelper::MusicFlag());
}

TEST_P(SwitchTogglesTest, ShowingAgainReadsTheStoredSwitches) {
    // Set before the window opens, so the off pages must come from the stored flags, while sound
    // stays on as the contrast.
    ResHelper::MusicFlag(false);
    ResHelper::VibrationFlag(false);
    const Toggles t = OpenToggles();
    EXPECT_EQ(Page(t.music), "off");
    EXPECT_EQ(Page(t.sound), "on");
    EXPECT_EQ(Page(t.vibration), "off");
}

// What a toggle's child shows the player: its text when it is on the stage, shown and drawn with
// glyphs; empty otherwise.
std::string DrawnText(const engine::Handle<engine::ui::Button>& toggle, const char* child) {
    const auto* field = dynamic_cast<const engine::ui::TextField*>(toggle->GetChild(child));
    if (!field || !field->IsOnStage()) return {};
    // Starts at the field itself and climbs through its display parents, as one hidden or fully
    // transparent ancestor is enough to hide the text.
    for (const engine::ui::Widget* w = field; w; w = w->GetDisplayParent())
        if (!w->IsVisible() || !w->IsShownByPages() || w->GetAlpha() <= 0) return {};
    engine::ui::FontAtlas& atlas = engine::ui::CurrentFontAtlas();
    // Text that lays out to no quads, such as an empty string, counts as not drawn.
    if (engine::ui::TextLayout::Build(atlas, field->GetText(), *field, 1).quads.empty()) return {};
    return field->GetText();
}

TEST_P(SwitchTogglesTest, EachToggleShowsItsNameAndWhetherItsSwitchIsOn) {
    // DrawnText depends on laid-out glyphs, so a missing font stops the test here with its reason.
    ASSERT_TRUE(engine::ui::CurrentFontAtlas().HasFont()) << "the font files are not installed";
    const Toggles t = OpenToggles();
    const std::pair<const engine::Handle<engine::ui::Button>*, const char*> names[] = {
        {&t.sound, "音效"}, {&t.music, "音乐"}, {&t.vibration, "震动"}};
    for (const auto& [toggle, name] : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(DrawnText(*toggle, "title"), name);
        EXPECT_EQ(DrawnText(*toggle, "stateTxt"), "开");
    }
    Click(t.sound);
    EXPECT_EQ(DrawnText(t.sound, "stateTxt"), "关");
    EXPECT_EQ(DrawnText(t.music, "stateTxt"), "开");
    Click(t.sound);
    EXPECT_EQ(DrawnText(t.sound, "stateTxt"), "开");
    Click(t.vibration);
    EXPECT_EQ(DrawnText(t.vibration, "stateTxt"), "关");
}

// Three TEST_P bodies times two windows give six tests. A new name here also needs a branch in
// OpenToggles, which opens anything but PauseWindow as a SettingWindow.
INSTANTIATE_TEST_SUITE_P(Windows, SwitchTogglesTest, testing::Values("PauseWindow", "SettingWindow"));

}  // namespace
