/*
 * Registers emoji pictures under tags and code points, checks chat text against them and records
 * which map each text field uses. Both text checks read the rich-text map, so RegisterEmojis has
 * to run before IsAllEmoji can be true. An attachment points at one of the two static maps, so
 * emojis registered later also reach fields attached earlier. Entries of fields that are gone are
 * dropped at the next attach or lookup.
 */
#include "ui/framework/UIEmojiExtension.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Package.h"
#include "engine/ui/TextField.h"

namespace {

// The map pointer leads to a static map of the class, which lives for the whole run; only its
// contents change.
struct Attachment {
    engine::Handle<engine::ui::TextField> field;
    const UIEmojiExtension::EmojiMap* map;
};
std::vector<Attachment> attachments;

// Runs before each search, so the list does not keep growing with fields that no longer exist.
void PruneAttachments() {
    std::erase_if(attachments, [](const Attachment& a) { return !a.field; });
}

// Both ends belong to the range.
struct Range {
    char32_t first, last;
};

// Decimal digits outside ASCII that players may type: Arabic-Indic, extended Arabic-Indic,
// Devanagari and full-width.
constexpr Range digitRanges[] = {
    {U'0', U'9'}, {0x0660, 0x0669}, {0x06F0, 0x06F9}, {0x0966, 0x096F}, {0xFF10, 0xFF19}};

// Blanks are listed one by one or in short runs. The zero-width space U+200B is in none of the
// tables, so HasOtherChar reports it.
constexpr Range blankRanges[] = {{0x0009, 0x000D}, {0x0020, 0x0020}, {0x0085, 0x0085}, {0x00A0, 0x00A0},
                                 {0x1680, 0x1680}, {0x2000, 0x200A}, {0x2028, 0x2029}, {0x202F, 0x202F},
                                 {0x205F, 0x205F}, {0x3000, 0x3000}};

// Punctuation and symbol blocks, with the joiner and variation selectors that emoji sequences carry.
constexpr Range symbolRanges[] = {{0x0021, 0x002F}, {0x003A, 0x0040}, {0x005B, 0x0060}, {0x007B, 0x007E},
                                  {0x00A1, 0x00A9}, {0x00AB, 0x00B1}, {0x00B4, 0x00B4}, {0x00B6, 0x00B8},
                                  {0x00BB, 0x00BB}, {0x00BF, 0x00BF}, {0x00D7, 0x00D7}, {0x00F7, 0x00F7},
                                  {0x060C, 0x060C}, {0x061B, 0x061F}, {0x066A, 0x066D}, {0x06D4, 0x06D4},
                                  {0x200D, 0x200D}, {0x2010, 0x2027}, {0x2030, 0x205E}, {0x20A0, 0x20CF},
                                  {0x2190, 0x23FF}, {0x2460, 0x27BF}, {0x27C0, 0x2BFF}, {0x3001, 0x3003},
                                  {0x3008, 0x3020}, {0x3030, 0x3030}, {0x303D, 0x303D}, {0xFE0E, 0xFE0F},
                                  {0xFE10, 0xFE19}, {0xFE30, 0xFE6B}, {0xFF01, 0xFF0F}, {0xFF1A, 0xFF20},
                                  {0xFF3B, 0xFF40}, {0xFF5B, 0xFF65}, {0xFFE0, 0xFFEE}, {0x1F000, 0x1FAFF}};

template <std::size_t N>
bool InRanges(char32_t c, const Range (&ranges)[N]) {
    return std::any_of(std::begin(ranges), std::end(ranges),
                       [c](const Range& r) { return c >= r.first && c <= r.last; });
}

bool IsDigitSymbolBlankOrPunctuation(char32_t c) {
    return InRanges(c, digitRanges) || InRanges(c, blankRanges) || InRanges(c, symbolRanges);
}

// Calls `visit` with each code point, and with none for broken bytes, until it returns false;
// gives whether the walk went through.
template <class Visit>
bool EveryCodePoint(std::string_view text, Visit visit) {
    // The position moves on by the length of the decoded step, so a visitor that accepts broken
    // bytes still sees the text after them.
    for (std::size_t pos = 0; pos < text.size();) {
        const engine::Utf8::Step step = engine::Utf8::Next(text, pos);
        if (!visit(step.valid ? step.codePoint : std::optional<char32_t>{})) return false;
        pos += step.length;
    }
    return true;
}

}  // namespace

void UIEmojiExtension::RegisterEmojis(std::span<const int> numbers) {
    for (int number : numbers) {
        // An empty character means the number is out of range; skipping it here keeps the tag list
        // and both maps in step.
        if (GetEmojiChar(number).empty()) continue;
        const std::string name = std::to_string(number);
        const std::string url = engine::ui::Package::AddressOf(emojiPackage, name);
        // Number 5 gives the tag ":5" and the code point U+1F605.
        const char32_t code = emojiBase + static_cast<char32_t>(number);
        tagHandlers[":" + name] = url;
        richTextEmojis[code] = {url, richTextEmojiSize, richTextEmojiSize};
        inputEmojis[code] = {url, inputEmojiSize, inputEmojiSize};
    }
}

// Removes the tag only. The character stays in both maps, so IsAllEmoji still accepts it.
void UIEmojiExtension::RemoveTagHandler(const std::string& tagName) {
    tagHandlers.erase(tagName);
}

// The walk succeeds on an empty text, so emptiness has to be ruled out first. Broken bytes arrive
// without a code point and make the result false.
bool UIEmojiExtension::IsAllEmoji(std::string_view text) {
    return !text.empty() &&
           EveryCodePoint(text, [](std::optional<char32_t> c) { return c && richTextEmojis.contains(*c); });
}

// An empty text gives false. "12 a!" gives true, because the walk stops at the letter. Emojis up
// to U+1FAFF pass through symbolRanges even when they are not registered.
bool UIEmojiExtension::HasOtherChar(std::string_view text) {
    return !EveryCodePoint(text, [](std::optional<char32_t> c) {
        return c && (richTextEmojis.contains(*c) || IsDigitSymbolBlankOrPunctuation(*c));
    });
}

// The largest accepted number is 985599, which lands on U+10FFFF. Comparing against the difference
// avoids overflowing the sum, and the base already lies above the surrogates.
std::string UIEmojiExtension::GetEmojiChar(int number) {
    // Only numbers landing on a code point other than a surrogate make a character.
    if (number < 0 || number > 0x10FFFF - static_cast<int>(emojiBase)) return {};
    std::string out;
    engine::Utf8::Append(out, emojiBase + static_cast<char32_t>(number));
    return out;
}

void UIEmojiExtension::AttachToInput(engine::ui::TextInput& field) {
    Attach(field, inputEmojis);
}

void UIEmojiExtension::AttachToRichText(engine::ui::RichTextField& field) {
    Attach(field, richTextEmojis);
}

// A field has at most one map: attaching it again switches the map instead of adding a second
// entry.
void UIEmojiExtension::Attach(engine::ui::TextField& field, const EmojiMap& map) {
    PruneAttachments();
    const auto it = std::find_if(attachments.begin(), attachments.end(),
                                 [&field](const Attachment& a) { return a.field == &field; });
    if (it != attachments.end())
        it->map = &map;
    else
        attachments.push_back({&field, &map});
}

const UIEmojiExtension::EmojiMap* UIEmojiExtension::GetAttachedEmojis(const engine::ui::TextField& field) {
    PruneAttachments();
    const auto it = std::find_if(attachments.begin(), attachments.end(),
                                 [&field](const Attachment& a) { return a.field.Get() == &field; });
    return it != attachments.end() ? it->map : nullptr;
}

// The maps are emptied but stay in place. Attachments go too, so fields must be attached again
// afterwards.
void UIEmojiExtension::Reset() {
    tagHandlers.clear();
    richTextEmojis.clear();
    inputEmojis.clear();
    attachments.clear();
}

namespace {
[[maybe_unused]] const bool resetRegistered =
    engine::ProcessState::OnReset([] { UIEmojiExtension::Reset(); });
}  // namespace
