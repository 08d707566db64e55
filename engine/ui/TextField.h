#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

// A text display. Lines are 1.2 times the font size apart; with a font, a field that grows in height
// counts the lines the drawing wraps its text onto. Without one, text is measured at half the font
// size per single-byte character and the full font size per other character, one line per break.
class TextField : public Widget {
public:
    WidgetKind GetWidgetKind() const override { return WidgetKind::Text; }

    std::string GetText() const override { return text; }
    void SetText(const std::string& value) override;
    Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }
    int GetFontSize() const { return fontSize; }
    void SetFontSize(int value);
    // Font name; empty means the configured default font.
    const std::string& GetFont() const { return font; }
    void SetFont(std::string value) { font = std::move(value); }
    HAlign GetAlign() const { return align; }
    void SetAlign(HAlign value) { align = value; }
    VAlign GetVerticalAlign() const { return verticalAlign; }
    void SetVerticalAlign(VAlign value) { verticalAlign = value; }
    TextFit GetAutoSize() const { return autoSize; }
    void SetAutoSize(TextFit value);
    bool IsSingleLine() const { return singleLine; }
    void SetSingleLine(bool value) { singleLine = value; }
    bool IsBold() const { return bold; }
    void SetBold(bool value) { bold = value; }

    float GetTextWidth() const;
    float GetTextHeight() const;

    // How many lines the text is laid out on at the field's width; 0 when it cannot tell.
    using LineCounter = int (*)(const TextField& field, const std::string& text);
    // The text drawing sets it where it is linked, so sizes follow the drawn lines.
    static void SetLineCounter(LineCounter counter);

    void ReadOwnDesc(const ChildDesc& desc) override;

protected:
    void UpdateSize();

    std::string text;
    Color color{0, 0, 0, 1};
    int fontSize = 12;
    std::string font;
    HAlign align = HAlign::Left;
    VAlign verticalAlign = VAlign::Top;
    TextFit autoSize = TextFit::None;
    bool singleLine = false;
    bool bold = false;
};

// A text display whose text carries markup; kept as written, headless.
class RichTextField final : public TextField {
public:
    WidgetKind GetWidgetKind() const override { return WidgetKind::RichText; }
};

// An editable text field. Typing comes through InputText (the input feed or a test).
class TextInput final : public TextField {
public:
    WidgetKind GetWidgetKind() const override { return WidgetKind::Input; }

    const std::string& GetPromptText() const { return promptText; }
    void SetPromptText(std::string value) { promptText = std::move(value); }
    bool IsEditable() const { return editable; }
    void SetEditable(bool value) { editable = value; }
    // Characters (code points); 0 for no limit.
    int GetMaxLength() const { return maxLength; }
    void SetMaxLength(int value) { maxLength = value; }
    bool IsPassword() const { return password; }
    void SetPassword(bool value) { password = value; }

    // Appends typed text, cut at the length limit; fires changed when the text changed.
    void InputText(const std::string& typed);

    void ReadOwnDesc(const ChildDesc& desc) override;

    EventListener changed{this};

private:
    std::string promptText;
    bool editable = true;
    bool password = false;
    int maxLength = 0;
};

}  // namespace engine::ui
