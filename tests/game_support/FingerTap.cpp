/*
 * Decides whether a real touch would reach a control and, if so, feeds that touch to the input
 * source. The finding methods run the checks and return the first obstacle as text, with an empty
 * string meaning the way is clear; the press methods turn that text into a test failure or send
 * the touch. Paths and containment are worked out by climbing display parents.
 */
#include "tests/game_support/FingerTap.h"

#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/InputStageFeed.h"
#include "engine/input/Input.h"
#include "engine/ui/Stage.h"
#include "engine/ui/Widget.h"

namespace testing_support {
namespace {

// Why no touch can reach the control because of its own flags or an ancestor's; empty when none.
std::string BlockedByFlags(const engine::ui::Widget* control) {
    // Climbs from the control to the root, since a flag on an ancestor blocks the control as well.
    // The nearest blocked object is reported, and on it the first flag in this order.
    for (const engine::ui::Widget* o = control; o; o = o->GetDisplayParent()) {
        const std::string who = o == control ? "itself" : "its parent " + FingerTap::PathOf(o);
        if (o->IsDisposed()) return "is disposed (" + who + ")";
        if (!o->IsVisible()) return "is hidden (" + who + " is not visible)";
        if (!o->IsShownByPages())
            return "is hidden by its page (" + who + " is not shown on the current page)";
        if (!o->IsActive()) return "is hidden (" + who + " is not active)";
        if (!o->IsTouchable()) return "takes no touches (" + who + " is not touchable)";
    }
    return {};
}

}  // namespace

engine::Vector2 FingerTap::MiddleOf(const engine::ui::Widget* widget) {
    return widget->LocalToGlobal({widget->GetWidth() / 2, widget->GetHeight() / 2});
}

// Collects names upwards and joins them in reverse: inner, then under, becomes "under/inner". The
// topmost object is left out, so a widget without a display parent reads as "(the root)".
std::string FingerTap::PathOf(const engine::ui::Widget* widget) {
    std::vector<std::string> names;
    for (const engine::ui::Widget* o = widget; o && o->GetDisplayParent(); o = o->GetDisplayParent())
        names.push_back(o->GetName().empty() ? "(unnamed)" : o->GetName());
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) path += (path.empty() ? "" : "/") + *it;
    return path.empty() ? "(the root)" : path;
}

// Climbs from the inner widget, so the cost is its depth and not the size of the outer one; a null
// inner gives false.
bool FingerTap::Contains(const engine::ui::Widget* outer, const engine::ui::Widget* inner) {
    for (const engine::ui::Widget* o = inner; o; o = o->GetDisplayParent())
        if (o == outer) return true;
    return false;
}

std::string FingerTap::Finding(const engine::ui::Widget* control, const PassOn& passOn) {
    if (!control) return "there is no control to tap";
    return FindingAt(control, {control->GetWidth() / 2, control->GetHeight() / 2}, passOn);
}

std::string FingerTap::FindingAt(const engine::ui::Widget* control, engine::Vector2 local,
                                 const PassOn& passOn) {
    if (!control) return "there is no control to tap";
    const std::string name = PathOf(control);
    // The order matters: stage, flags and screen bounds come before the hit test, so the message
    // names the direct cause and passOn can never excuse a hidden or off-screen control.
    if (!control->IsOnStage()) return name + " is not on the stage";
    if (const std::string blocked = BlockedByFlags(control); !blocked.empty()) return name + " " + blocked;
    const engine::Vector2 at = control->LocalToGlobal(local);
    const float width = engine::ui::Stage::ScreenWidth(), height = engine::ui::Stage::ScreenHeight();
    // The right and bottom edges are outside: on a 750 wide screen x = 750 is refused. Written as
    // a negation so that a NaN coordinate is refused too.
    if (!(at.x >= 0 && at.y >= 0 && at.x < width && at.y < height))
        return fmt::format("{} is off-screen: its middle ({}, {}) lies outside the {} x {} screen", name,
                           at.x, at.y, width, height);
    const engine::ui::Widget* hit = engine::ui::Stage::HitTest(at);
    // A hit on a child counts as a hit on the control. passOn is asked only about a widget that
    // was really hit, never about null.
    if (hit && (Contains(control, hit) || (passOn && passOn(hit, control)))) return {};
    // Exact comparison works because Finding and Press compute the middle with these same
    // expressions.
    const bool middle = local.x == control->GetWidth() / 2 && local.y == control->GetHeight() / 2;
    return fmt::format("{} is covered: a touch at {}({}, {}) lands on {}", name, middle ? "its middle " : "",
                       at.x, at.y, hit ? PathOf(hit) : "nothing but the bare root");
}

bool FingerTap::Press(const engine::ui::Widget* control, const PassOn& passOn) {
    // Checked here because the width and height are read before PressAt can look at the control.
    if (!control) {
        ADD_FAILURE() << "tap refused: there is no control to tap";
        return false;
    }
    return PressAt(control, {control->GetWidth() / 2, control->GetHeight() / 2}, passOn);
}

bool FingerTap::PressAt(const engine::ui::Widget* control, engine::Vector2 local, const PassOn& passOn) {
    if (const std::string finding = FindingAt(control, local, passOn); !finding.empty()) {
        ADD_FAILURE() << "tap refused: " << finding;
        return false;
    }
    // The game's own feed hands the input source's touches to the stage, as on a device.
    InputStageFeed::Install();
    const engine::Vector2 at = control->LocalToGlobal(local);
    // Stage y grows downwards while the input source counts from the bottom: on a 1334 high
    // screen, stage y 900 becomes 434.
    const engine::Vector2 finger{at.x, engine::ui::Stage::ScreenHeight() - at.y};
    engine::Input::Source().TouchBegin(0, finger);
    engine::Input::Source().TouchEnd(0, finger);
    return true;
}

bool FingerTap::IsControl(const engine::ui::Widget* widget) {
    switch (widget->GetWidgetKind()) {
        // These kinds count even with no click listener; other widgets count only once something
        // listens to their click.
        case engine::ui::WidgetKind::Button:
        case engine::ui::WidgetKind::Picker:
        case engine::ui::WidgetKind::Input:
            return true;
        default:
            return !widget->clicked.IsEmpty();
    }
}

}  // namespace testing_support
