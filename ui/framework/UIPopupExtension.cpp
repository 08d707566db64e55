#include "ui/framework/UIPopupExtension.h"

#include "engine/ui/RootPanel.h"
#include "engine/ui/Widget.h"

using engine::ui::RootPanel;
using engine::ui::Widget;

Widget* UIPopupExtension::ShowPopup(engine::ui::WidgetPtr<Widget> popup, Widget* target) {
    RootPanel* root = RootPanel::Get();
    if (!root || !popup) return nullptr;
    Widget* shown = popup.get();
    root->ShowPopup(std::move(popup), target, true);
    if (!target) return shown;

    // The popup is a child of the root, so its position is in root units already. The root keeps a
    // popup inside itself, so whether it would start above the root is judged from the target.
    const engine::Vector2 targetTop = target->LocalToUi({0, 0});
    if (targetTop.y - shown->GetHeight() < 0) shown->SetY(target->LocalToUi({0, target->GetHeight()}).y + 1);
    if (shown->GetX() < targetTop.x - maxLeftShift) shown->SetX(root->GetWidth() - shown->GetWidth());
    return shown;
}
