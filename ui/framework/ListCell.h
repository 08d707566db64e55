#pragma once

#include <string_view>

namespace engine::ui {
class Panel;
class Widget;
}  // namespace engine::ui

// The rows a list hands out, read as the panels their item template makes.
class ListCell {
public:
    ListCell() = delete;

    // The list item as a panel; none (with an error line naming `what`) when the list gave none or
    // its item template is not a panel.
    static engine::ui::Panel* AsPanel(engine::ui::Widget* item, std::string_view what);
};
