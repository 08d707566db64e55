#pragma once

#include "engine/ui/UITypes.h"

namespace engine::ui {
class Widget;
}  // namespace engine::ui

// Popups over a target object through the UI root, kept on screen: one that would start above the
// root goes below the target instead, and one pushed far left of the target hugs the right edge.
class UIPopupExtension {
public:
    UIPopupExtension() = delete;

    // How far left of the target a popup may start before it is moved to the right edge.
    static constexpr float maxLeftShift = 20;

    // Shows `popup` above `target` (at the pointer when none); hands back the shown popup.
    static engine::ui::Widget* ShowPopup(engine::ui::WidgetPtr<engine::ui::Widget> popup,
                                         engine::ui::Widget* target);
};
