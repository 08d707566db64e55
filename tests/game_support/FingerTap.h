#pragma once

#include <functional>
#include <string>

#include "engine/math/Math.h"

namespace engine::ui {
class Widget;
}

namespace testing_support {

// A finger's tap on a control at the middle of its drawn rectangle, fed through the input source
// as the device would; refused with a test failure when a touch there would land on anything but
// the control or one of its children, so a test never presses what a player could not.
class FingerTap {
public:
    FingerTap() = delete;

    // A cover that hands a tap on to the control beneath it (a tutorial frame over its target):
    // true when a touch landing on `hit` presses `control`.
    using PassOn = std::function<bool(const engine::ui::Widget* hit, const engine::ui::Widget* control)>;

    // Empty when a touch at the control's middle reaches it or one of its children; otherwise what
    // stands in the way, naming the control and what the touch meets instead.
    static std::string Finding(const engine::ui::Widget* control, const PassOn& passOn = {});
    // Feeds the tap (touch down and up) to the input source and returns true, or adds a failure
    // with the finding and feeds nothing. The stage sees the tap in the frames that follow.
    static bool Press(const engine::ui::Widget* control, const PassOn& passOn = {});
    // The same at a point of the control's own rectangle other than its middle, in the control's
    // coordinates (a backdrop whose middle a dialog covers is tapped beside the dialog).
    static std::string FindingAt(const engine::ui::Widget* control, engine::Vector2 local,
                                 const PassOn& passOn = {});
    static bool PressAt(const engine::ui::Widget* control, engine::Vector2 local, const PassOn& passOn = {});
    // The middle of an object's rectangle in stage coordinates.
    static engine::Vector2 MiddleOf(const engine::ui::Widget* widget);
    // "Window/child/child": the names from below the root down to the object, for messages.
    static std::string PathOf(const engine::ui::Widget* widget);
    // True when `inner` is `outer` or lies inside it.
    static bool Contains(const engine::ui::Widget* outer, const engine::ui::Widget* inner);
    // What a player recognises as something to press: a button, picker or input, or anything that
    // answers a click.
    static bool IsControl(const engine::ui::Widget* widget);
};

}  // namespace testing_support
