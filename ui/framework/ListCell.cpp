/*
 * Casts a list item to a panel; a null item and a wrong type give the same result.
 */
#include "ui/framework/ListCell.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Panel.h"

engine::ui::Panel* ListCell::AsPanel(engine::ui::Widget* item, std::string_view what) {
    auto* cell = item ? item->As<engine::ui::Panel>() : nullptr;
    if (!cell) engine::Log::Error("列表没有给出格子: " + std::string(what));
    return cell;
}
