/*
 * Lays out a text field's string as positioned glyph quads. Build decodes the text, lets Breaker
 * split it into lines, repeats that at smaller sizes when the field shrinks to fit, then aligns
 * the lines and adds the quads. Glyph metrics and pages come from one shared FontAtlas, held by
 * AtlasHolder and replaced when the configured font paths differ. At load time the code also
 * registers a reset for that atlas and a line counter, so a text field can measure its height with
 * the same line breaking.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include <memory>

#include "engine/core/ProcessState.h"
#include "engine/text/Utf8.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/TextField.h"
#include "engine/ui/UiSettings.h"

namespace engine::ui {
namespace {

// Lines are 1.2 font sizes apart, as the headless measure of text fields has them.
constexpr float kLineHeight = 1.2f;
// The baseline sits this many font sizes below a line's top, which centres Latin capitals and
// Chinese characters alike in the line.
constexpr float kBaseline = 0.95f;

// Chinese, Japanese and Korean text breaks between any two characters.
bool BreaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// The font atlas of the current font settings; rebuilt when they change.
struct AtlasHolder {
    // Null until Current is first called, and again after Reset.
    std::unique_ptr<FontAtlas> atlas;
    // Stays empty; GlyphPages returns a reference to it while there is no atlas.
    std::vector<GlyphPage> none;

    static AtlasHolder& Get() {
        static AtlasHolder holder;
        return holder;
    }
    static void Reset() { Get().atlas.reset(); }
    // A changed path destroys the old atlas, so a reference from an earlier call must not be kept
    // across a change of the font settings.
    FontAtlas& Current() {
        std::vector<std::string> paths{UiSettings::textFontPath, UiSettings::fallbackFontPath};
        if (!atlas || atlas->FontPaths() != paths) atlas = std::make_unique<FontAtlas>(std::move(paths));
        return *atlas;
    }
};
const bool atlasResetRegistered = ProcessState::OnReset(&AtlasHolder::Reset);

// Where texts are laid out with fonts, a field that grows in height holds the lines drawn here.
int WrappedLines(const TextField& field, const std::string& text) {
    // Without a font the answer is 0, which tells the field to use its own estimate.
    FontAtlas& atlas = AtlasHolder::Get().Current();
    return atlas.HasFont() ? TextLayout::Build(atlas, text, field, 1).lines : 0;
}
// The comma expression turns a void call into an initializer, so it runs during static
// initialization.
const bool lineCounterSet = (TextField::SetLineCounter(&WrappedLines), true);

struct Placed {
    char32_t c;
    float x;  // pen position in the line
};

struct Line {
    std::vector<Placed> glyphs;
    float width = 0;  // without trailing spaces
};

// Breaks text greedily into lines. Positions and widths are in field units: k converts the atlas's
// pixel advances. A maxWidth of 0 turns wrapping off. Use an instance for one Run only, since Run
// moves the lines out.
class Breaker {
public:
    Breaker(FontAtlas& atlas, int pixelSize, bool bold, float unitsPerPixel, float maxWidth)
        : atlas(atlas), pixelSize(pixelSize), bold(bold), k(unitsPerPixel), maxWidth(maxWidth) {}

    std::vector<Line> Run(const std::u32string& text) {
        // There is at least one line even for empty text, and "a\n" gives two.
        lines.emplace_back();
        for (std::size_t i = 0; i < text.size();) {
            const char32_t c = text[i];
            if (c == '\n') {
                lines.emplace_back();
                pen = 0;
                // Spaces that follow a written line break are kept as indentation; only those
                // after an automatic wrap are dropped.
                wrapped = false;
                ++i;
                continue;
            }
            if (c == '\r') {
                ++i;
                continue;
            }
            // A word: a run of letters that wraps as a whole; spaces and Chinese characters stand alone.
            std::size_t end = i + 1;
            if (c != ' ' && !BreaksAnywhere(c))
                while (end < text.size() && text[end] != ' ' && text[end] != '\n' && text[end] != '\r' &&
                       !BreaksAnywhere(text[end]))
                    ++end;
            PlaceWord(text, i, end);
            i = end;
        }
        // Trailing spaces are cut only now, because while a line is being filled they still
        // separate it from the next word.
        for (Line& line : lines) Trim(line);
        return std::move(lines);
    }

private:
    float Advance(char32_t c) { return atlas.GetGlyph(c, pixelSize, bold).advance * k; }

    // Spaces are placed without a width check, so they may hang past the edge until Trim removes
    // them. A word is measured whole before any of it is placed.
    void PlaceWord(const std::u32string& text, std::size_t begin, std::size_t end) {
        if (text[begin] == ' ') {
            // No leading space on a line the text wrapped onto.
            if (!(wrapped && lines.back().glyphs.empty())) Put(' ');
            return;
        }
        float width = 0;
        for (std::size_t i = begin; i < end; ++i) width += Advance(text[i]);
        // With maxWidth 100 and the pen at 80, a word 30 wide would reach 110 and moves to a new
        // line. On an empty line it stays, as another line would give it no more room.
        if (maxWidth > 0 && pen + width > maxWidth && !lines.back().glyphs.empty()) NewLine();
        for (std::size_t i = begin; i < end; ++i) {
            // A word longer than the line breaks where it must.
            if (maxWidth > 0 && pen + Advance(text[i]) > maxWidth && !lines.back().glyphs.empty()) NewLine();
            Put(text[i]);
        }
    }

    void Put(char32_t c) {
        lines.back().glyphs.push_back({c, pen});
        pen += Advance(c);
    }

    void NewLine() {
        lines.emplace_back();
        pen = 0;
        wrapped = true;
    }

    void Trim(Line& line) {
        std::size_t n = line.glyphs.size();
        while (n > 0 && line.glyphs[n - 1].c == ' ') --n;
        line.glyphs.resize(n);
        // The width runs to the last remaining glyph's pen position plus its advance; a line of
        // spaces alone has width 0.
        line.width = n == 0 ? 0 : line.glyphs[n - 1].x + Advance(line.glyphs[n - 1].c);
    }

    FontAtlas& atlas;
    int pixelSize;
    bool bold;
    float k, maxWidth;
    std::vector<Line> lines;
    float pen = 0;
    bool wrapped = false;
};

}  // namespace

TextLayout TextLayout::Build(FontAtlas& atlas, const std::string& text, const TextField& field,
                             float pixelScale) {
    TextLayout out;
    std::u32string chars = Utf8::Decode(text);
    // Together with wrapping being off, this keeps a single-line field on exactly one line.
    if (field.IsSingleLine()) std::replace(chars.begin(), chars.end(), U'\n', U' ');
    const float boxW = field.GetWidth(), boxH = field.GetHeight();
    const bool wrap = !field.IsSingleLine() && field.GetAutoSize() != TextFit::Both && boxW > 0;
    const bool bold = field.IsBold();
    pixelScale = pixelScale > 0 ? pixelScale : 1;

    float fontSize = static_cast<float>(std::max(1, field.GetFontSize()));
    std::vector<Line> lines;
    int pixelSize = 1;
    float k = 1;
    auto layOut = [&] {
        // Glyphs are rasterised at whole pixel sizes and scaled back by k: size 12 at scale 1.5
        // uses 18-pixel glyphs and k = 12 / 18. Above kMaxPixelSize, k grows instead, so the
        // layout keeps its size.
        pixelSize =
            std::clamp(static_cast<int>(std::lround(fontSize * pixelScale)), 1, FontAtlas::kMaxPixelSize);
        k = fontSize / static_cast<float>(pixelSize);
        lines = Breaker(atlas, pixelSize, bold, k, wrap ? boxW : 0).Run(chars);
    };
    layOut();
    auto widest = [&] {
        float w = 0;
        for (const Line& l : lines) w = std::max(w, l.width);
        return w;
    };
    // Glyph sizes do not scale exactly with the font size (hinting), so shrinking may take a few steps.
    for (int step = 0; step < 4 && field.GetAutoSize() == TextFit::ShrinkToFit; ++step) {
        const float w = widest(), h = static_cast<float>(lines.size()) * fontSize * kLineHeight;
        // The tighter side decides: 120 wide in a box of 100 gives 0.83, 30 high in a box of 20
        // gives 0.67, so size 24 becomes 16. The factor never exceeds 1, and a box with no room on
        // an overflowing side ends the loop.
        const float fit = std::min(w > boxW && w > 0 ? boxW / w : 1.0f, h > boxH && h > 0 ? boxH / h : 1.0f);
        if (fit >= 1 || fit <= 0) break;
        fontSize *= fit;
        layOut();
    }

    const float lineHeight = fontSize * kLineHeight;
    const float total = static_cast<float>(lines.size()) * lineHeight;
    const VAlign valign = field.GetVerticalAlign();
    // Text taller than the box gives a negative top: a total of 28.8 in a box of 20 starts at -4.4
    // when centred.
    float top = valign == VAlign::Top ? 0 : valign == VAlign::Middle ? (boxH - total) / 2 : boxH - total;
    for (const Line& line : lines) {
        const HAlign align = field.GetAlign();
        const float start = align == HAlign::Left     ? 0
                            : align == HAlign::Center ? (boxW - line.width) / 2
                                                      : boxW - line.width;
        const float baseline = top + fontSize * kBaseline;
        for (const Placed& p : line.glyphs) {
            const FontAtlas::Glyph& g = atlas.GetGlyph(p.c, pixelSize, bold);
            // A glyph without a page draws nothing, but its advance is already in the positions of
            // those after it.
            if (g.page < 0) continue;
            Quad q;
            q.page = g.page;
            // The glyph's top is measured upwards from the baseline, hence the subtraction.
            q.rect = {start + p.x + static_cast<float>(g.left) * k, baseline - static_cast<float>(g.top) * k,
                      static_cast<float>(g.width) * k, static_cast<float>(g.height) * k};
            q.u = static_cast<float>(g.x);
            q.v = static_cast<float>(g.y);
            q.uw = static_cast<float>(g.width);
            q.vh = static_cast<float>(g.height);
            out.quads.push_back(q);
        }
        top += lineHeight;
    }
    out.lines = static_cast<int>(lines.size());
    out.fontSize = fontSize;
    return out;
}

FontAtlas& CurrentFontAtlas() {
    return AtlasHolder::Get().Current();
}

// Unlike CurrentFontAtlas, this does not create an atlas.
const std::vector<GlyphPage>& GlyphPages() {
    AtlasHolder& holder = AtlasHolder::Get();
    return holder.atlas ? holder.atlas->Pages() : holder.none;
}

}  // namespace engine::ui
