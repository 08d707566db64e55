#pragma once

#include <string>
#include <string_view>

namespace engine::ui {
class Panel;
}  // namespace engine::ui

// Writes to named parts of a panel that its package may lack: a missing part is logged and
// skipped, and the screen goes on without it.
class PanelParts {
public:
    PanelParts() = delete;

    // Sets the text of a named direct child, when it is there.
    static void SetChildText(engine::ui::Panel* parent, std::string_view child, const std::string& text);
    // Selects a page of a named controller, when it is there.
    static void SelectPage(engine::ui::Panel* owner, std::string_view controller, const std::string& page);
};
