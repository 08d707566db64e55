/*
 * Exercises two helpers on a headless UI: placing a popup next to a target widget, and mapping
 * emoji numbers to tags, code points and pictures. The popup tests put targets at known
 * coordinates on the shared root panel and read back where the popup landed. The emoji tests start
 * from the same two registered numbers, 0 and 5, so number 1 can serve as an emoji without a
 * picture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Package.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RootPanel.h"
#include "engine/ui/TextField.h"
#include "tests/ui/framework/WindowFixture.h"
#include "ui/framework/UIEmojiExtension.h"
#include "ui/framework/UIPopupExtension.h"

using engine::ui::MakeObject;
using engine::ui::Panel;
using engine::ui::RootPanel;
using engine::ui::Widget;

namespace {

class PopupExtensionTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        ui->Init();
        root = RootPanel::Get();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use root
        // without checking it again.
        ASSERT_NE(root, nullptr);
    }

    Widget* AddTarget(float x, float y, float width, float height) {
        auto target = MakeObject<Panel>();
        target->SetSize(width, height);
        target->SetXY(x, y);
        return root->AddChild(std::move(target));
    }
    static engine::ui::WidgetPtr<Widget> MakePopup(float width, float height) {
        auto popup = MakeObject<Panel>();
        popup->SetSize(width, height);
        return popup;
    }

    RootPanel* root = nullptr;
};

TEST_F(PopupExtensionTest, ShowsAboveTargetAndFallsBackBelowOrToTheRightEdge) {
    Widget* target = AddTarget(100, 500, 200, 50);
    Widget* above = UIPopupExtension::ShowPopup(MakePopup(150, 100), target);
    ASSERT_NE(above, nullptr);
    EXPECT_EQ(above->GetParent(), root);
    EXPECT_TRUE(root->HasPopup());
    // The left edges line up, and the popup's bottom meets the target's top: 500 - 100 = 400.
    EXPECT_FLOAT_EQ(above->GetX(), 100);
    EXPECT_FLOAT_EQ(above->GetY(), 400);

    // No room above: just below the target's bottom.
    Widget* nearTop = AddTarget(100, 30, 200, 50);
    // Above would start at 30 - 100 = -70, off the root, so the popup goes below with a gap of
    // one: 30 + 50 + 1 = 81.
    Widget* below = UIPopupExtension::ShowPopup(MakePopup(150, 100), nearTop);
    EXPECT_FLOAT_EQ(below->GetY(), 81);

    // Pushed well left of the target: against the right edge.
    Widget* nearRight = AddTarget(root->GetWidth() - 40, 500, 40, 40);
    // Lined up with the target's left edge, the popup would end 260 past the root's width (-40 +
    // 300).
    Widget* right = UIPopupExtension::ShowPopup(MakePopup(300, 100), nearRight);
    EXPECT_FLOAT_EQ(right->GetX(), root->GetWidth() - 300);
}

TEST_F(PopupExtensionTest, NoPopupShowsNothing) {
    EXPECT_EQ(UIPopupExtension::ShowPopup(nullptr, AddTarget(0, 0, 10, 10)), nullptr);
    EXPECT_FALSE(root->HasPopup());
}

class EmojiExtensionTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        const int numbers[] = {0, 5};
        UIEmojiExtension::RegisterEmojis(numbers);
    }
};

TEST_F(EmojiExtensionTest, RegistersTagsAndBothSizedMaps) {
    // This is a reference to the live map, so the removals at the end show through it without
    // fetching it again.
    const auto& tags = UIEmojiExtension::GetTagHandlers();
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_TRUE(tags.contains(":0"));
    ASSERT_TRUE(tags.contains(":5"));
    // The game ships no "Chat" package, so the pictures have no URL.
    EXPECT_EQ(tags.at(":5"), engine::ui::Package::AddressOf("Chat", "5"));

    const auto& rich = UIEmojiExtension::GetRichTextEmojis();
    const auto& input = UIEmojiExtension::GetInputEmojis();
    ASSERT_TRUE(rich.contains(0x1F605));
    ASSERT_TRUE(input.contains(0x1F605));
    EXPECT_FALSE(rich.contains(0x1F601));
    EXPECT_FLOAT_EQ(rich.at(0x1F605).width, UIEmojiExtension::richTextEmojiSize);
    EXPECT_FLOAT_EQ(input.at(0x1F605).height, UIEmojiExtension::inputEmojiSize);

    UIEmojiExtension::RemoveTagHandler(":0");
    UIEmojiExtension::RemoveTagHandler(":99");
    EXPECT_FALSE(tags.contains(":0"));
    EXPECT_EQ(tags.size(), 1u);
}

TEST_F(EmojiExtensionTest, EmojiCharIsUtf8OfTheShiftedCodePoint) {
    // The number is added to 0x1F600, so 5 gives 0x1F605. A negative number gives an empty string
    // even though 0x1F5FF is a valid code point; with 0x200000 the sum lies past 0x10FFFF, the
    // last one in Unicode.
    EXPECT_EQ(UIEmojiExtension::GetEmojiChar(5), "\xF0\x9F\x98\x85");
    EXPECT_EQ(UIEmojiExtension::GetEmojiChar(-1), "");
    EXPECT_EQ(UIEmojiExtension::GetEmojiChar(0x200000), "");
}

TEST_F(EmojiExtensionTest, ClassifiesTexts) {
    const std::string e0 = UIEmojiExtension::GetEmojiChar(0);
    const std::string e5 = UIEmojiExtension::GetEmojiChar(5);
    const std::string unmapped = UIEmojiExtension::GetEmojiChar(1);
    struct Case {
        std::string text;
        bool allEmoji, otherChar;
    };
    // The two answers are not opposites. Spaces, digits, punctuation and unmapped emoji make
    // IsAllEmoji false without counting as other characters, while letters and broken UTF-8 make
    // HasOtherChar true. Empty text gives false for both.
    const Case cases[] = {
        {"", false, false},
        {e0 + e5, true, false},
        {e0 + " ", false, false},
        {unmapped, false, false},  // still a symbol
        {"12 ,.!?+$", false, false},
        {"\xEF\xBC\x8C\xE3\x80\x82", false, false},  // full-width comma, ideographic full stop
        {e0 + "a", false, true},
        {"\xE4\xBD\xA0\xE5\xA5\xBD", false, true},  // CJK letters
        {std::string("\xF0\x9F", 2), false, true},  // broken bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UIEmojiExtension::IsAllEmoji(c.text), c.allEmoji);
        EXPECT_EQ(UIEmojiExtension::HasOtherChar(c.text), c.otherChar);
    }
}

TEST_F(EmojiExtensionTest, AttachesMapsByField) {
    auto rich = MakeObject<engine::ui::RichTextField>();
    auto input = MakeObject<engine::ui::TextInput>();
    auto plain = MakeObject<engine::ui::TextField>();
    UIEmojiExtension::AttachToRichText(*rich);
    UIEmojiExtension::AttachToInput(*input);
    // Comparing addresses shows that the field refers to the shared map and not to a copy.
    EXPECT_EQ(UIEmojiExtension::GetAttachedEmojis(*rich), &UIEmojiExtension::GetRichTextEmojis());
    EXPECT_EQ(UIEmojiExtension::GetAttachedEmojis(*input), &UIEmojiExtension::GetInputEmojis());
    EXPECT_EQ(UIEmojiExtension::GetAttachedEmojis(*plain), nullptr);
}

}  // namespace
