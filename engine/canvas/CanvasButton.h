#pragma once

#include "engine/core/Behaviour.h"
#include "engine/render/Rect.h"

namespace engine {

// An on-screen button of the canvas UI: a rectangle of the screen, in fractions of its width and
// height from the bottom-left, that takes the primary pointer (the first finger on touch screens).
// A press that begins and ends inside it is a click, handed to every TapReceiver on its
// object in component order. A hidden or disabled button takes nothing.
class CanvasButton final : public Behaviour {
public:
    const Rect& GetArea() const { return area; }
    void SetArea(const Rect& value) { area = value; }
    // The area in screen pixels now.
    Rect ScreenArea() const;
    // Hands a click to the handlers, as a press would.
    void Click();

    void ReadFields(const FieldReader& fields) override;

protected:
    void Update() override;
    void OnDeactivated() override { pressed = false; }

private:
    Rect area{0, 0, 0.1f, 0.1f};
    bool pressed = false;
};

}  // namespace engine
