/*
 * Finds a child or controller by name and writes to it. A null panel takes the same logged path as
 * a missing part, so callers may pass the result of an unchecked lookup.
 */
#include "ui/framework/PanelParts.h"

#include "engine/core/Log.h"
#include "engine/ui/Controller.h"
#include "engine/ui/Panel.h"

void PanelParts::SetChildText(engine::ui::Panel* parent, std::string_view child, const std::string& text) {
    engine::ui::Widget* object = parent ? parent->GetChild(child) : nullptr;
    if (!object) {
        engine::Log::Error("界面缺少子对象: " + std::string(child));
        return;
    }
    object->SetText(text);
}

void PanelParts::SelectPage(engine::ui::Panel* owner, std::string_view controller, const std::string& page) {
    engine::ui::Controller* ctr = owner ? owner->GetController(controller) : nullptr;
    if (!ctr) {
        engine::Log::Error("界面缺少控制器: " + std::string(controller));
        return;
    }
    ctr->SetSelectedPage(page);
}
