/*
 * Answers polling questions from the input system's state for the current frame. State reads go
 * through Current(), which syncs first, so the first read of a frame takes the waiting events and
 * later ones see the same snapshot. Settings, the UI query and event listeners are handed on to
 * the system; nothing is stored here.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {

const InputSystem::State& S() {
    return InputSystem::Get().Current();
}

bool ValidButton(int button) {
    // Callers test this before indexing, so a button of -1 or 7 reads false instead of running
    // outside the seven-entry arrays.
    return button >= 0 && button < InputSystem::MouseButtonCount;
}

}  // namespace

InputSource& Input::Source() {
    return InputSystem::Get().Source();
}

bool Input::ButtonHeld(int button) {
    return ValidButton(button) && S().held[button];
}
bool Input::ButtonPressed(int button) {
    return ValidButton(button) && S().down[button];
}
bool Input::ButtonReleased(int button) {
    return ValidButton(button) && S().up[button];
}

Vector3 Input::MousePosition() {
    const Vector2 p = S().mousePosition;
    return {p.x, p.y, 0.0f};
}

Vector2 Input::MouseDelta() {
    return S().mouseDelta;
}
Vector2 Input::MouseScrollDelta() {
    return S().scroll;
}

float Input::GetAxis(const std::string& axisName) {
    // With the scale of 0.1, a pointer move of 25 pixels to the right in this frame reads 2.5.
    if (axisName == "Mouse X") return S().mouseDelta.x * MouseAxisScale;
    if (axisName == "Mouse Y") return S().mouseDelta.y * MouseAxisScale;
    if (axisName == "Scroll") return S().scroll.y * MouseAxisScale;
    Log::Warning("Input: no axis named '" + axisName + "'");
    return 0.0f;
}

int Input::TouchCount() {
    return static_cast<int>(S().touches.size());
}

Touch Input::GetTouch(int index) {
    const auto& touches = S().touches;
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        Log::Error("Input: no touch " + std::to_string(index) + " (there are " +
                   std::to_string(touches.size()) + ")");
        return {};
    }
    // A copy, so the caller's touch stays as it was when the next sync changes the list.
    return touches[index];
}

std::vector<Touch> Input::Touches() {
    return S().touches;
}

bool Input::KeyHeld(int code) {
    return S().keysHeld.count(code) > 0;
}

bool Input::KeyPressed(int code) {
    return S().keysDown.count(code) > 0;
}

bool Input::KeyReleased(int code) {
    return S().keysUp.count(code) > 0;
}

bool Input::AnyKeyHeld() {
    const auto& s = S();
    if (!s.keysHeld.empty()) return true;
    // Button 0 may be held by a touch that drives the mouse, so a finger on the screen can count
    // here too.
    for (bool h : s.held)
        if (h) return true;
    return false;
}

bool Input::AnyKeyPressed() {
    const auto& s = S();
    if (!s.keysDown.empty()) return true;
    for (bool d : s.down)
        if (d) return true;
    return false;
}

bool Input::TouchActsAsMouse() {
    return InputSystem::Get().touchActsAsMouse;
}
void Input::SetTouchActsAsMouse(bool value) {
    InputSystem::Get().touchActsAsMouse = value;
}

void Input::SetPointerOverUiQuery(std::function<bool(const Vector2&)> query) {
    // An empty function removes the query, and every point then counts as off the interface.
    InputSystem::Get().overUiQuery = std::move(query);
}

bool Input::IsPointerOverUi(const Vector2& point) {
    return InputSystem::Get().IsOverUi(point);
}

bool Input::IsPointerOverUi() {
    InputSystem& system = InputSystem::Get();
    const auto& s = system.Current();
    if (!system.overUiQuery) return false;
    // A finger that lifted or was cancelled is still listed in its last frame, so its phase has to
    // be checked.
    for (const Touch& t : s.touches)
        if (t.phase != TouchStep::Up && t.phase != TouchStep::Cancel && system.IsOverUi(t.position))
            return true;
    // The pointer counts even with no button held. After a touch that drove it, it rests where
    // that finger left the screen.
    return system.IsOverUi(s.mousePosition);
}

int Input::AddEventListener(std::function<void(const InputEvent&)> listener) {
    return InputSystem::Get().AddEventListener(std::move(listener));
}

void Input::RemoveEventListener(int id) {
    InputSystem::Get().RemoveEventListener(id);
}

}  // namespace engine
