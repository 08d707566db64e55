/*
 * Turns the stacking position of a model's window into the model's local z. A new parent object,
 * waking up and the window open and close events do no more than set a flag; the late frame step
 * clears it and does the work, so several changes in one frame cost one recomputation. The
 * position and the number of shown windows come from UIManager.
 */
#include "ui/framework/UIModelDepthSort.h"

#include "engine/core/ProcessState.h"
#include "engine/core/Transform.h"
#include "engine/scene/FieldReader.h"
#include "engine/ui/RootPanel.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/EventID.h"
#include "ui/framework/BaseWindow.h"
#include "ui/framework/UIManager.h"

void UIModelDepthSort::SetParentUIObj(engine::ui::Widget* value) {
    parentUIObj = engine::Handle<engine::ui::Widget>(value);
    baseOrderChange = true;
}

// The event's id and data do not matter, because opening or closing any window can shift this
// one's position.
void UIModelDepthSort::MarkSortOrdeChange(int eid, const std::any& para) {
    (void)eid;
    (void)para;
    baseOrderChange = true;
}

void UIModelDepthSort::ReadFields(const engine::FieldReader& fields) {
    // Does not set the flag, so a changed offset takes effect at the next recomputation.
    offset = fields.ReadFloat("offset", offset);
}

void UIModelDepthSort::Wake() {
    EventDispatcher& bus = SingletonBase<EventDispatcher>::Singleton();
    bus.AddListener(EventID::WindowOpen, this, &UIModelDepthSort::MarkSortOrdeChange);
    bus.AddListener(EventID::WindowClose, this, &UIModelDepthSort::MarkSortOrdeChange);
    baseOrderChange = true;
}

void UIModelDepthSort::OnTornDown() {
    // Mirrors Wake: each listener added there is removed here with the same event and method, and
    // the two lists must stay in step.
    EventDispatcher& bus = SingletonBase<EventDispatcher>::Singleton();
    bus.RemoveListener(EventID::WindowOpen, this, &UIModelDepthSort::MarkSortOrdeChange);
    bus.RemoveListener(EventID::WindowClose, this, &UIModelDepthSort::MarkSortOrdeChange);
}

void UIModelDepthSort::LateFrame() {
    if (!baseOrderChange) return;
    // Cleared before the search, so when no window is found among the parents the depth stays as
    // it is until the next event or new parent.
    baseOrderChange = false;
    const engine::ui::RootPanel* root = engine::ui::RootPanel::Get();
    const engine::ui::Widget* o = parentUIObj.Get();
    // Looks at up to 11 objects, the parent UI object included, and stops at the first window.
    for (int examined = 0; o && o != root && examined < 11; ++examined, o = o->GetDisplayParent()) {
        if (!dynamic_cast<const BaseWindow*>(o)) continue;
        const UIManager& manager = UIManager::Singleton();
        const int count = manager.GetOpenWindowCount();
        const int position = manager.GetOpenWindowIndexInAllLayer(o->GetName());
        // The front window gets the smallest depth. With three shown windows and offset 0,
        // position 3 gives 0.5 and z = 900 * 0.5 = 450, while position 1 gives 2.5 and z = 2250.
        // The offset counts in stacking steps, so 1 adds 900.
        baseOrder = offset + (static_cast<float>(count - position) + 0.5f);
        engine::Transform* transform = GetTransform();
        engine::Vector3 local = transform->GetLocalPosition();
        local.z = defaultOffset * baseOrder;
        transform->SetLocalPosition(local);
        return;
    }
}

namespace {
// defaultOffset is a changeable static, so a process reset has to put its starting value back. The
// constant exists only for the registration its initializer performs.
[[maybe_unused]] const bool resetRegistered =
    engine::ProcessState::OnReset([] { UIModelDepthSort::defaultOffset = 900; });
}  // namespace
