/*
 * Turns pointer presses into clicks on a screen rectangle. Update remembers whether the press
 * began inside and calls Click if the release is inside too; Click then runs OnTap on the object's
 * live receivers.
 */
#include "engine/canvas/CanvasButton.h"

#include <vector>

#include "engine/canvas/TapReceiver.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/FieldReader.h"

namespace engine {

Rect CanvasButton::ScreenArea() const {
    const auto w = static_cast<float>(Screen::Width());
    const auto h = static_cast<float>(Screen::Height());
    // On an 800 by 600 screen the default area is 80 by 60 pixels.
    return {area.x * w, area.y * h, area.width * w, area.height * h};
}

void CanvasButton::Click() {
    // Handlers may hide or destroy the button, so they are found before any runs.
    std::vector<Handle<Component>> handlers;
    for (const auto& c : GetSceneObject()->Components())
        if (dynamic_cast<TapReceiver*>(c.get()) && !c->IsDestroyRequested()) handlers.emplace_back(c.get());
    // Checked again just before each call, as an earlier handler may have destroyed or disabled
    // this one.
    for (const auto& h : handlers)
        if (Component* c = h.Get(); c && c->IsLive()) dynamic_cast<TapReceiver*>(c)->OnTap();
}

void CanvasButton::Update() {
    const Vector3 p = Input::MousePosition();
    const bool inside = ScreenArea().Contains({p.x, p.y});
    // A press outside clears the flag, so dragging in and letting go is no click.
    if (Input::ButtonPressed(0)) pressed = inside;
    if (!Input::ButtonReleased(0)) return;
    const bool click = pressed && inside;
    pressed = false;
    if (click) Click();
}

void CanvasButton::ReadFields(const FieldReader& fields) {
    area.x = fields.ReadFloat("x", area.x);
    area.y = fields.ReadFloat("y", area.y);
    area.width = fields.ReadFloat("width", area.width);
    area.height = fields.ReadFloat("height", area.height);
}

}  // namespace engine
