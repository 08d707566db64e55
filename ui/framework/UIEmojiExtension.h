#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>

namespace engine::ui {
class RichTextField;
class TextField;
class TextInput;
}  // namespace engine::ui

// Chat emoji: tag handlers ":<number>" and character maps from U+1F600 + number to the picture of
// that number in package "Chat", one sized for rich text and one for input fields. The toolkit's
// fields have no slot for either, so the maps live here and fields are attached by handle.
class UIEmojiExtension {
public:
    UIEmojiExtension() = delete;

    static constexpr char32_t emojiBase = 0x1F600;
    static constexpr const char* emojiPackage = "Chat";
    static constexpr float richTextEmojiSize = 40;
    static constexpr float inputEmojiSize = 30;

    // One picture shown for a tag or a character; the URL is empty while package "Chat" is missing.
    struct Emoji {
        std::string url;
        float width = 0;
        float height = 0;
    };
    using EmojiMap = std::map<char32_t, Emoji>;
    // Tag name (":" + number) to the picture URL.
    using TagHandlers = std::map<std::string, std::string>;

    // Adds (or refreshes) the tag handler and both character maps of each number.
    static void RegisterEmojis(std::span<const int> numbers);
    static void RemoveTagHandler(const std::string& tagName);
    static const TagHandlers& GetTagHandlers() { return tagHandlers; }
    static const EmojiMap& GetRichTextEmojis() { return richTextEmojis; }
    static const EmojiMap& GetInputEmojis() { return inputEmojis; }

    // True for a non-empty text made only of mapped emoji characters.
    static bool IsAllEmoji(std::string_view text);
    // True when the text holds a character that is neither a mapped emoji nor a digit, symbol, blank
    // or punctuation mark (a letter, say); broken bytes count as such a character.
    static bool HasOtherChar(std::string_view text);
    // The character of an emoji number as UTF-8; empty for a number outside Unicode.
    static std::string GetEmojiChar(int number);

    static void AttachToInput(engine::ui::TextInput& field);
    static void AttachToRichText(engine::ui::RichTextField& field);
    // The map attached to `field`, or none.
    static const EmojiMap* GetAttachedEmojis(const engine::ui::TextField& field);
    // Drops every handler, map and attachment (tests).
    static void Reset();

private:
    static void Attach(engine::ui::TextField& field, const EmojiMap& map);

    static inline TagHandlers tagHandlers;
    static inline EmojiMap richTextEmojis;
    static inline EmojiMap inputEmojis;
};
