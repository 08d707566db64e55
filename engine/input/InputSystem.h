#pragma once

#include <array>
#include <functional>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/GestureRecognizer.h"
#include "engine/input/InputSource.h"
#include "engine/input/Touch.h"

namespace engine {

// The input of one engine. The state of a frame is taken from the source once per frame, before
// any behaviour reads it (on the first read of the frame, or at the frame's first fixed step), so
// behaviours see this frame's presses in Update. In the frame step (after Update, before
// LateFrame) it hands the frame's events to the event listeners and the fingers to the
// gesture recognisers.
class InputSystem final : public EngineSystem {
public:
    static constexpr int MouseButtonCount = 7;
    // The finger id under which a mouse held without touches reaches the recognisers.
    static constexpr int MouseFingerId = -1;

    static InputSystem& Get();

    FramePhase Phase() const override { return FramePhase::Input; }
    void FixedStep(float fixedDeltaTime) override;
    void Frame(float deltaTime) override;
    void FrameEnd() override;
    void Shutdown() override;

    InputSource& Source() { return source; }
    // Brings the state up to the current frame; later calls in the same frame do nothing. Between
    // two frames (after one has ended, before the next has begun) the ended frame's state holds,
    // and events pushed meanwhile wait for the next frame. `inFrame`: the caller runs inside a frame.
    void Sync(bool inFrame = false);

    // The state of the current frame.
    struct State {
        std::array<bool, MouseButtonCount> held{}, down{}, up{};
        Vector2 mousePosition{0, 0};
        Vector2 mouseDelta{0, 0};
        Vector2 scroll{0, 0};
        std::vector<Touch> touches;
        std::set<int> keysHeld, keysDown, keysUp;
    };
    const State& Current() { return (Sync(), state); }

    // A touch drives mouse button 0 and the pointer (on by default).
    bool touchActsAsMouse = true;

    // The UI layer answers whether a screen point is over the interface; false without one.
    std::function<bool(const Vector2&)> overUiQuery;
    bool IsOverUi(const Vector2& point) const { return overUiQuery && overUiQuery(point); }

    // Called with each event in the frame step of the frame that took it.
    int AddEventListener(std::function<void(const InputEvent&)> listener);
    void RemoveEventListener(int id);

    // The fingers the recognisers see this frame: the touches, or the mouse as one finger while
    // the mouse is used without touches.
    FingerFrame Fingers();

private:
    friend class GestureRecognizer;
    void AddRecognizer(GestureRecognizer* recognizer);
    void RemoveRecognizer(GestureRecognizer* recognizer);

    void BeginFrame();
    // False when the event must wait for the next frame.
    bool Apply(const InputEvent& event);
    bool ApplyMouseDown(int button, const Vector2& position);
    bool ApplyMouseUp(int button, const Vector2& position);
    Touch* FindTouch(int fingerId);

    InputSource source;
    State state;
    long syncedFrame = -1;
    long endedFrame = -1;  // the last frame that ran to its end, and the real time it ended at
    float endedAt = 0;
    float lastSyncTime = 0;
    float frameDeltaTime = 0;
    Vector2 lastMousePosition{0, 0};
    std::optional<int> mouseFinger;  // the touch that drives the mouse
    bool mouseFromTouch = false;     // the mouse state came from touches
    std::vector<InputEvent> frameEvents;
    std::vector<std::pair<int, std::function<void(const InputEvent&)>>> listeners;
    int lastListenerId = 0;
    std::vector<Handle<GestureRecognizer>> recognizers;
    // The mouse as a finger: its start, and whether it was released this frame.
    std::optional<Touch> mouseAsFinger;
};

}  // namespace engine
