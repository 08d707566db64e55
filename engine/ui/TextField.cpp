/*
 * Holds a text and sizes its widget to fit, and adds typed input with a length limit on top.
 * Changes to text, font size or fit mode end in UpdateSize, which measures the text and sets width
 * and height as the mode asks. Width is an estimate from the UTF-8 bytes; height uses the line
 * counter when one is set and counts line breaks otherwise. Typed input is cut to the limit first
 * and then takes the same path through SetText.
 */
#include "engine/ui/TextField.h"

#include <algorithm>

#include "engine/ui/PackageDesc.h"
#include "engine/ui/PackageJson.h"
#include "engine/ui/PageBindings.h"

namespace engine::ui {
namespace {

bool IsContinuation(char c) {
    // UTF-8 bytes of the form 10xxxxxx continue a character. Counting the others counts code
    // points: "é" is two bytes but counts once.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

int CodePoints(const std::string& text) {
    return static_cast<int>(
        std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuation(c); }));
}

// Set where texts are laid out with fonts (the drawing links it); none counts line breaks only.
TextField::LineCounter lineCounter = nullptr;

}  // namespace

void TextField::SetLineCounter(LineCounter counter) {
    lineCounter = counter;
}

void TextField::SetText(const std::string& value) {
    if (text == value) return;
    text = value;
    // Runs after the new text is stored and before the resize; an equal text has already returned,
    // so it triggers neither.
    UpdatePageBinding(PageBinding::Text);
    UpdateSize();
}

void TextField::SetFontSize(int value) {
    fontSize = std::max(1, value);
    UpdateSize();
}

void TextField::SetAutoSize(TextFit value) {
    autoSize = value;
    UpdateSize();
}

float TextField::GetTextWidth() const {
    float widest = 0, line = 0;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            widest = std::max(widest, line);
            line = 0;
            ++i;
            continue;
        }
        int len = 1;
        if (c >= 0xF0)
            len = 4;
        else if (c >= 0xE0)
            len = 3;
        else if (c >= 0xC0)
            len = 2;
        // ASCII counts as half the font size and other characters as the full size: "abé" at size
        // 20 is 10 + 10 + 20 = 40.
        line += c < 0x80 ? fontSize * 0.5f : static_cast<float>(fontSize);
        // The lead byte gives the length, so continuation bytes are stepped over. A sequence cut
        // off at the end just ends the loop.
        i += static_cast<std::size_t>(len);
    }
    // The last line has no line break after it, so it is compared here.
    return std::max(widest, line);
}

float TextField::GetTextHeight() const {
    int lines = singleLine ? 1 : 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    if (!singleLine && lineCounter)
        if (const int laidOut = lineCounter(*this, text); laidOut > 0) lines = laidOut;
    return lines * fontSize * 1.2f;
}

void TextField::UpdateSize() {
    const bool locked = pageBindingLocked;
    // A size that follows from the text is not a page value of its own, so the lock is held during
    // SetSize and then put back as it was.
    pageBindingLocked = true;
    if (autoSize == TextFit::Both)
        SetSize(GetTextWidth(), GetTextHeight());
    else if (autoSize == TextFit::Height)
        SetSize(GetWidth(), GetTextHeight());
    pageBindingLocked = locked;
}

void TextField::ReadOwnDesc(const ChildDesc& desc) {
    const auto& p = desc.props;
    color = pj::ColorOf(p, "color", color);
    fontSize = std::max(1, pj::Int(p, "fontSize", fontSize));
    font = pj::String(p, "font", font);
    align = pj::Align(p, "align", align);
    verticalAlign = pj::VertAlign(p, "verticalAlign", verticalAlign);
    singleLine = pj::Bool(p, "singleLine", singleLine);
    bold = pj::Bool(p, "bold", bold);
    autoSize = pj::AutoSize(p, "autoSize", autoSize);
    // Assigned directly instead of through SetText, so loading updates no page binding. The one
    // UpdateSize at the end sees all the new values and has the last word on the size.
    text = pj::String(p, "text", text);
    Widget::ReadOwnDesc(desc);
    UpdateSize();
}

void TextInput::InputText(const std::string& typed) {
    if (!editable || typed.empty()) return;
    std::string next = text + typed;
    if (maxLength > 0) {
        if (CodePoints(next) > maxLength) {
            // Cut after maxLength code points.
            int seen = 0;
            // Stops at the start byte of the first character too many, so no character is split.
            // With maxLength 3, "aé" plus "bc" stops at byte 4 and leaves "aéb".
            std::size_t i = 0;
            for (; i < next.size(); ++i) {
                if (IsContinuation(next[i])) continue;
                if (seen == maxLength) break;
                ++seen;
            }
            next.resize(i);
        }
    }
    // When the field is already full the cut gives back the old text, and `changed` stays silent.
    if (next == text) return;
    SetText(next);
    changed.Call();
}

void TextInput::ReadOwnDesc(const ChildDesc& desc) {
    const auto& p = desc.props;
    promptText = pj::String(p, "prompt", promptText);
    editable = pj::Bool(p, "editable", editable);
    password = pj::Bool(p, "password", password);
    // Negative limits become 0, which InputText takes as no limit.
    maxLength = std::max(0, pj::Int(p, "maxLength", maxLength));
    TextField::ReadOwnDesc(desc);
}

}  // namespace engine::ui
