#include "ui/framework/UIPopupExtension.h"

#include "engine/ui/GObject.h"
#include "engine/ui/GRoot.h"

using engine::ui::GObject;
using engine::ui::GRoot;

GObject* UIPopupExtension::ShowPopup(engine::ui::GPtr<GObject> popup, GObject* target) {
    GRoot* root = GRoot::Inst();
    if (!root || !popup) return nullptr;
    GObject* shown = popup.get();
    root->ShowPopup(std::move(popup), target, true);
    if (!target) return shown;

    // The popup is a child of the root, so its position is in root units already. The root keeps a
    // popup inside itself, so whether it would start above the root is judged from the target.
    const engine::Vector2 targetTop = target->LocalToRoot({0, 0});
    if (targetTop.y - shown->GetHeight() < 0)
        shown->SetY(target->LocalToRoot({0, target->GetHeight()}).y + 1);
    if (shown->GetX() < targetTop.x - maxLeftShift) shown->SetX(root->GetWidth() - shown->GetWidth());
    return shown;
}
