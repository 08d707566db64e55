#pragma once

#include <string>
#include <vector>

#include "tests/game_support/FingerTap.h"

namespace testing_support {

// One fault of a shown window that a player meets: a control a finger cannot reach, or a text that
// is cut, shrunk past reading or drawn over another text or control.
struct LayoutFinding {
    enum class Kind { Unreachable, OutsideSafeArea, Blank, TextCut, TextTooSmall, TextOverlaps };
    Kind kind;
    std::string control;  // FingerTap::PathOf of the control or text
    std::string detail;
    static const char* KindName(Kind kind);
    std::string Text() const;
};

// Looks over what one window shows, as a player would see and touch it. Controls (buttons, pickers,
// inputs and anything with a click listener) that take touches must lie inside the screen's safe
// area, be reachable by a tap at their middle, and a button must show a label or an icon (more
// than a plain button background: a package picture named "..._bg"); texts must be drawn whole inside their
// field and inside every clipping panel, at a readable size, and clear of other texts and controls. What a
// scroll pane has partly scrolled out of view is left alone: the player scrolls to it; so is a
// control that covers the whole screen (a backdrop).
class LayoutSweep {
public:
    LayoutSweep() = delete;

    // The smallest drawn font size in design units. The packages' smallest labels are 18; at 16 a
    // text on the 750-unit-wide design is still about 1.4 mm high on a phone, below that it is read
    // only with effort.
    static constexpr float kMinFontSize = 16;

    // The findings under `top` (usually a window), in tree order; none when `top` is none.
    // The font files texts are measured with are there; without them no text can be checked.
    static bool CanMeasureTexts();
    // `passOn` names covers that hand taps on (FingerTap).
    static std::vector<LayoutFinding> Scan(const engine::ui::Widget* top,
                                           const FingerTap::PassOn& passOn = {});
};

}  // namespace testing_support
