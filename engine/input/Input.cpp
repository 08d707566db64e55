#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {

const InputSystem::State& S() {
    return InputSystem::Get().Current();
}

bool ValidButton(int button) {
    return button >= 0 && button < InputSystem::MouseButtonCount;
}

// Mouse0..Mouse6 as a button index, or -1.
int MouseButtonOf(int code) {
    const int b = code - static_cast<int>(KeyCode::Mouse0);
    return ValidButton(b) ? b : -1;
}

}  // namespace

InputSource& Input::Source() {
    return InputSystem::Get().Source();
}

bool Input::GetMouseButton(int button) {
    return ValidButton(button) && S().held[button];
}
bool Input::GetMouseButtonDown(int button) {
    return ValidButton(button) && S().down[button];
}
bool Input::GetMouseButtonUp(int button) {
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
    if (axisName == "Mouse X") return S().mouseDelta.x * MouseAxisScale;
    if (axisName == "Mouse Y") return S().mouseDelta.y * MouseAxisScale;
    if (axisName == "Mouse ScrollWheel") return S().scroll.y * MouseAxisScale;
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
    return touches[index];
}

std::vector<Touch> Input::Touches() {
    return S().touches;
}

bool Input::GetKey(int code) {
    if (const int b = MouseButtonOf(code); b >= 0) return GetMouseButton(b);
    return S().keysHeld.count(code) > 0;
}

bool Input::GetKeyDown(int code) {
    if (const int b = MouseButtonOf(code); b >= 0) return GetMouseButtonDown(b);
    return S().keysDown.count(code) > 0;
}

bool Input::GetKeyUp(int code) {
    if (const int b = MouseButtonOf(code); b >= 0) return GetMouseButtonUp(b);
    return S().keysUp.count(code) > 0;
}

bool Input::AnyKey() {
    const auto& s = S();
    if (!s.keysHeld.empty()) return true;
    for (bool h : s.held)
        if (h) return true;
    return false;
}

bool Input::AnyKeyDown() {
    const auto& s = S();
    if (!s.keysDown.empty()) return true;
    for (bool d : s.down)
        if (d) return true;
    return false;
}

bool Input::GetSimulateMouseWithTouches() {
    return InputSystem::Get().simulateMouseWithTouches;
}
void Input::SetSimulateMouseWithTouches(bool value) {
    InputSystem::Get().simulateMouseWithTouches = value;
}

void Input::SetPointerOverUiQuery(std::function<bool(const Vector2&)> query) {
    InputSystem::Get().overUiQuery = std::move(query);
}

bool Input::IsPointerOverUi(const Vector2& point) {
    return InputSystem::Get().IsOverUi(point);
}

bool Input::IsPointerOverUi() {
    InputSystem& system = InputSystem::Get();
    const auto& s = system.Current();
    if (!system.overUiQuery) return false;
    for (const Touch& t : s.touches)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled && system.IsOverUi(t.position))
            return true;
    return system.IsOverUi(s.mousePosition);
}

int Input::AddEventListener(std::function<void(const InputEvent&)> listener) {
    return InputSystem::Get().AddEventListener(std::move(listener));
}

void Input::RemoveEventListener(int id) {
    InputSystem::Get().RemoveEventListener(id);
}

}  // namespace engine
