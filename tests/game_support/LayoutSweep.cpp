/*
 * Flattens the widget tree under a window into a list of shown objects, each with the stage
 * rectangle, clip, scale and touchability it gets from its parents, and then judges that list. One
 * pass checks the controls and measures the texts, keeping both; a second pass compares the kept
 * texts with one another and with the kept controls. Parents stand before their children in the
 * list, so what belongs to a button follows right after it. Texts are measured with a font atlas
 * that is kept from scan to scan while the font paths stay the same.
 */
#include "tests/game_support/LayoutSweep.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <regex>

#include <fmt/format.h>

#include "engine/ui/FontAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RootPanel.h"
#include "engine/ui/Stage.h"
#include "engine/ui/TextField.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSettings.h"
#include "engine/ui/Widget.h"
#include "tests/game_support/FingerTap.h"

namespace testing_support {
namespace {

using engine::ui::Rect;
using engine::ui::Widget;
using Kind = LayoutFinding::Kind;

// Half a stage pixel of rounding is not a fault.
constexpr float kSlack = 0.5f;

// Rectangles that merely touch have nothing in common: {0, 0, 10, 10} and {10, 0, 5, 5} give x0 =
// 10 and x1 = 10, so the result is the empty Rect{}.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
    return x1 > x0 && y1 > y0 ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

// The slack applies to every edge on its own: against an outer rectangle starting at 0, an inner
// one starting at -0.5 passes and one at -0.6 does not.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.XMax() <= outer.XMax() + kSlack && inner.YMax() <= outer.YMax() + kSlack;
}

bool Empty(const Rect& r) {
    return r.width <= 0 || r.height <= 0;
}

// A local rectangle of a widget as the stage draws it (the bounds of its turned corners).
Rect StageRect(const Widget* w, const Rect& local) {
    // Starting from the infinities lets the first corner set all four bounds, wherever on the
    // stage it lies.
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const engine::Vector2 corner :
         {engine::Vector2{local.x, local.y}, engine::Vector2{local.XMax(), local.y},
          engine::Vector2{local.x, local.YMax()}, engine::Vector2{local.XMax(), local.YMax()}}) {
        // Corners are mapped one by one because a turned widget needs a larger upright box: a 100
        // x 100 square turned by 45 degrees takes about 141 x 141.
        const engine::Vector2 p = w->LocalToGlobal(corner);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// One shown object with the clip its panels put around it.
struct Shown {
    const Widget* widget;
    Rect rect;       // stage rectangle
    Rect clip;       // stage rectangle of what the enclosing clipping panels let through
    bool scrolled;   // inside a scroll pane
    float scale;     // product of the scales from the window down
    bool touchable;  // this object and every parent take touches
};

// The inherited state comes in by value, so what one child changes for its own subtree does not
// reach its siblings. An object is added before its children, which ShowsSomething needs.
void Collect(const Widget* w, Rect clip, bool scrolled, float alpha, float scale, bool touchable,
             std::vector<Shown>& out) {
    // Returning here drops the whole subtree, as the children of a hidden object are not drawn
    // either.
    if (!w->IsShownByPages() || !w->IsActive() || w->IsDisposed()) return;
    // Alpha multiplies on the way down: 0.1 inside a parent of 0.05 is 0.005, which counts as
    // invisible.
    alpha *= w->GetAlpha();
    if (alpha <= 0.01f) return;
    // The vertical scale is the one taken, since the scale is later applied to font sizes, which
    // are heights.
    scale *= w->GetScaleY();
    touchable = touchable && w->IsTouchable();
    const Rect rect = StageRect(w, {0, 0, w->GetWidth(), w->GetHeight()});
    out.push_back({w, rect, clip, scrolled, scale, touchable});
    const auto* panel = dynamic_cast<const engine::ui::Panel*>(w);
    if (panel) {
        // The panel is already recorded with the clip from outside; its own rectangle narrows the
        // clip just for what it contains. The same holds for the scroll flag below.
        if (panel->GetOverflow() != engine::ui::OverflowType::Visible) clip = Intersect(clip, rect);
        scrolled = scrolled || panel->GetScrollArea() != nullptr;
        for (int i = 0; i < panel->NumChildren(); ++i)
            Collect(panel->GetChildAt(i), clip, scrolled, alpha, scale, touchable, out);
    }
    // The component a loader shows inherits the state as a child would. Without this step the
    // texts and buttons inside loaders would go unchecked.
    if (const auto* loader = dynamic_cast<const engine::ui::Loader*>(w))
        if (const engine::ui::Panel* content = loader->GetComponent())
            Collect(content, clip, scrolled, alpha, scale, touchable, out);
}

// The text a field draws: rich text without its markup tags; blank when it draws nothing.
std::string DrawnText(const engine::ui::TextField& field) {
    std::string text = field.GetText();
    // With the tags taken out, "Win [color=#ff0000]now[/color]" is measured as "Win now". A
    // bracket around digits, such as "[12]", is no tag here and stays.
    if (field.GetWidgetKind() == engine::ui::WidgetKind::RichText)
        text = std::regex_replace(text, std::regex(R"(\[/?[a-zA-Z]+(=[^\]]*)?\])"), "");
    return text.find_first_not_of(" \t\r\n") == std::string::npos ? std::string() : text;
}

// A button shows what it does by a text, a loaded picture or a picture other than a plain
// button background.
bool ShowsSomething(const std::vector<Shown>& shown, std::size_t button) {
    const Widget* w = shown[button].widget;
    if (!w->GetText().empty() || !w->GetIcon().empty()) return true;
    // The parts of the button directly follow it in the list, so the walk can end at the first
    // object outside it. Hidden parts are not in the list and cannot count as a label.
    for (std::size_t i = button + 1; i < shown.size() && FingerTap::Contains(w, shown[i].widget); ++i) {
        const Widget* part = shown[i].widget;
        if (const auto* field = dynamic_cast<const engine::ui::TextField*>(part);
            field && !DrawnText(*field).empty())
            return true;
        if (const auto* loader = dynamic_cast<const engine::ui::Loader*>(part);
            loader && (!loader->GetIcon().empty() || loader->GetTexture() || loader->GetComponent()))
            return true;
        // "_bg" anywhere in the picture's address makes it a background, not just at the end.
        if (const auto* image = dynamic_cast<const engine::ui::Image*>(part);
            image && !image->GetUrl().empty() && image->GetUrl().find("_bg") == std::string::npos)
            return true;
    }
    return false;
}

// The atlas is replaced when either font path has changed, so a returned reference must not be
// kept across a change of the settings.
engine::ui::FontAtlas& Atlas() {
    static std::unique_ptr<engine::ui::FontAtlas> atlas;
    const std::vector<std::string> paths{engine::ui::UiSettings::textFontPath,
                                         engine::ui::UiSettings::fallbackFontPath};
    if (!atlas || atlas->FontPaths() != paths) atlas = std::make_unique<engine::ui::FontAtlas>(paths);
    return *atlas;
}

// Points into the list that Scan collected, so it must not outlive that list.
struct TextExtent {
    const Shown* shown;
    Rect extent;  // stage rectangle of the glyphs
};

std::string RectText(const Rect& r) {
    return fmt::format("({:.0f}, {:.0f}, {:.0f} x {:.0f})", r.x, r.y, r.width, r.height);
}

}  // namespace

// The switch has no default, which lets a compiler warn when a new kind has no name; the "?" is
// for a value outside the enum.
const char* LayoutFinding::KindName(Kind kind) {
    switch (kind) {
        case Kind::Unreachable:
            return "unreachable";
        case Kind::OutsideSafeArea:
            return "outside the safe area";
        case Kind::Blank:
            return "no label or icon";
        case Kind::TextCut:
            return "text cut";
        case Kind::TextTooSmall:
            return "text too small";
        case Kind::TextOverlaps:
            return "text overlaps";
    }
    return "?";
}

// Reads, for example, "Dialog/okBtn: no label or icon: a button that shows nothing of what it
// does".
std::string LayoutFinding::Text() const {
    return control + ": " + KindName(kind) + ": " + detail;
}

// Asks the same atlas that Scan measures with, so the answer holds for a following Scan as long as
// the font paths stay.
bool LayoutSweep::CanMeasureTexts() {
    return Atlas().HasFont();
}

std::vector<LayoutFinding> LayoutSweep::Scan(const Widget* top, const FingerTap::PassOn& passOn) {
    std::vector<LayoutFinding> findings;
    if (!top) return findings;
    const Rect screen{0, 0, engine::ui::Stage::ScreenWidth(), engine::ui::Stage::ScreenHeight()};
    Rect safe = engine::ui::Stage::GetSafeArea();
    // An empty safe area is taken as none set. Kept as it is, it would put every control outside
    // it.
    if (Empty(safe)) safe = screen;
    std::vector<Shown> shown;
    Collect(top, screen, false, 1, 1, true, shown);
    // These pointers stay valid because the list of shown objects no longer grows after Collect.
    std::vector<const Shown*> controls;
    std::vector<TextExtent> texts;
    for (std::size_t index = 0; index < shown.size(); ++index) {
        const Shown& s = shown[index];
        const Rect seen = Intersect(s.rect, s.clip);
        // What is wholly clipped away or off the screen takes no part in any check below.
        if (Empty(seen)) continue;
        const bool partlyScrolledOut = s.scrolled && !Inside(s.rect, s.clip);
        // A control over the whole screen is a backdrop (a tap beside a dialog closes it): the page
        // lies on it by design.
        const bool backdrop = Inside(screen, s.rect);
        if (FingerTap::IsControl(s.widget) && s.touchable && !Empty(s.rect) && !backdrop) {
            // Kept before the scroll test, so a text drawn over the visible part of a
            // half-scrolled control is still found.
            controls.push_back(&s);
            if (partlyScrolledOut) continue;
            if (const std::string why = FingerTap::Finding(s.widget, passOn); !why.empty())
                findings.push_back({Kind::Unreachable, FingerTap::PathOf(s.widget), why});
            // Takes the whole rectangle, not the seen part, which the screen has already cut.
            if (!Inside(s.rect, safe))
                findings.push_back({Kind::OutsideSafeArea, FingerTap::PathOf(s.widget),
                                    RectText(s.rect) + " reaches past the safe area " + RectText(safe)});
            if (s.widget->GetWidgetKind() == engine::ui::WidgetKind::Button && !ShowsSomething(shown, index))
                findings.push_back({Kind::Blank, FingerTap::PathOf(s.widget),
                                    "a button that shows nothing of what it does"});
        }
        const auto* field = dynamic_cast<const engine::ui::TextField*>(s.widget);
        if (!field) continue;
        const std::string text = DrawnText(*field);
        if (text.empty()) continue;
        const engine::ui::TextLayout layout = engine::ui::TextLayout::Build(Atlas(), text, *field, 1);
        if (layout.quads.empty()) continue;
        // The near edges gather in local and the far ones in x1 and y1; the size can be set when
        // all glyphs have been seen.
        Rect local{INFINITY, INFINITY, 0, 0};
        float x1 = -INFINITY, y1 = -INFINITY;
        for (const auto& q : layout.quads) {
            local.x = std::min(local.x, q.rect.x), local.y = std::min(local.y, q.rect.y);
            x1 = std::max(x1, q.rect.XMax()), y1 = std::max(y1, q.rect.YMax());
        }
        local.width = x1 - local.x, local.height = y1 - local.y;
        // Glyph bounds stand a little past the line box (accents, descenders); a tenth of the size is
        // that, more is a cut.
        const float tolerance = std::max(1.0f, 0.1f * layout.fontSize);
        // Widened by the tolerance on both sides, hence twice in the size. At font size 26 that is
        // 2.6 units a side; below size 10 the floor of 1 applies.
        const Rect box{-tolerance, -tolerance, field->GetWidth() + 2 * tolerance,
                       field->GetHeight() + 2 * tolerance};
        const std::string path = FingerTap::PathOf(field);
        const std::string quoted = "\"" + text.substr(0, 40) + "\"";
        // The line count is tested beside the glyph bounds, with 1.2 times the font size for a
        // line. Two lines at size 24 need 57.6, so a field 40 high (42.4 with tolerance) cuts
        // them, while one line needs 28.8 and fits.
        if (!Inside(local, box) || layout.lines * layout.fontSize * 1.2f > field->GetHeight() + tolerance)
            findings.push_back(
                {Kind::TextCut, path,
                 fmt::format("{} needs {:.0f} x {:.0f} in its {:.0f} x {:.0f} field", quoted, local.width,
                             std::max(local.height, layout.lines * layout.fontSize * 1.2f), field->GetWidth(),
                             field->GetHeight())});
        const Rect extent = StageRect(field, local);
        // A separate test from the one above: a text may fit its field and still be cut by a panel
        // around it.
        if (!partlyScrolledOut && !Inside(extent, Intersect(s.clip, screen)))
            findings.push_back({Kind::TextCut, path,
                                quoted + " " + RectText(extent) +
                                    " is clipped by its panels or the screen to " +
                                    RectText(Intersect(s.clip, screen))});
        // The size as drawn counts: 20 in a panel scaled to 0.75 comes out at 15 and is reported.
        // The 0.01 keeps rounding from failing a text at exactly the limit.
        if (layout.fontSize * s.scale < kMinFontSize - 0.01f)
            findings.push_back({Kind::TextTooSmall, path,
                                fmt::format("{} is drawn at {:.1f} (set {}), below {}", quoted,
                                            layout.fontSize * s.scale, field->GetFontSize(), kMinFontSize)});
        texts.push_back({&s, Intersect(extent, s.clip)});
    }
    // Overlaps: only what is drawn counts; a control's own label lies on it by design.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const Widget* a = texts[i].shown->widget;
        // Starting after i reports a pair once, under the text that comes first in the tree.
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            const Rect both = Intersect(texts[i].extent, texts[j].extent);
            // More than one pixel must be shared in both directions, so texts that just meet at an
            // edge pass.
            if (both.width > 1 && both.height > 1)
                findings.push_back({Kind::TextOverlaps, FingerTap::PathOf(a),
                                    "drawn over the text " + FingerTap::PathOf(texts[j].shown->widget) +
                                        " at " + RectText(both)});
        }
        for (const Shown* control : controls) {
            if (FingerTap::Contains(control->widget, a)) continue;
            // The control is cut to its visible part too, or a text beside a scroll pane would
            // seem to lie on a control scrolled out under it.
            const Rect both = Intersect(texts[i].extent, Intersect(control->rect, control->clip));
            if (both.width > 1 && both.height > 1)
                findings.push_back({Kind::TextOverlaps, FingerTap::PathOf(a),
                                    "drawn over the control " + FingerTap::PathOf(control->widget) + " at " +
                                        RectText(both)});
        }
    }
    return findings;
}

}  // namespace testing_support
