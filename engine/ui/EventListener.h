#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Math.h"

namespace engine::ui {

class Widget;

// The pointer facts of a touch event, in stage (screen pixel) coordinates.
struct InputEvent {
    int touchId = 0;
    Vector2 position{0, 0};
};

// What a listener receives: who sent it, where it started, the touch and a payload.
class UiEvent {
public:
    Widget* sender = nullptr;  // the object whose listener runs now
    Widget* origin = nullptr;  // the object the event started at
    InputEvent pointer;
    std::any data;

    void StopPropagation() { propagationStopped = true; }
    bool IsPropagationStopped() const { return propagationStopped; }
    void PreventDefault() { defaultPrevented = true; }
    bool IsDefaultPrevented() const { return defaultPrevented; }

    // The payload as T, or none when it holds something else.
    template <class T>
    T* DataAs() {
        return std::any_cast<T>(&data);
    }

private:
    bool propagationStopped = false;
    bool defaultPrevented = false;
};

using EventCallback = std::function<void(UiEvent&)>;
using PlainCallback = std::function<void()>;
using ListenerId = std::uint64_t;

// One event of one object: listeners in order of adding, capture listeners apart. Listeners may add
// or remove listeners while it dispatches; removed ones are not called any more.
class EventListener {
public:
    explicit EventListener(Widget* owner) : owner(owner) {}
    EventListener(const EventListener&) = delete;
    EventListener& operator=(const EventListener&) = delete;

    ListenerId Add(EventCallback callback);
    ListenerId Add(PlainCallback callback);
    // Capture listeners run on the way down, before any normal listener of the event's path.
    ListenerId AddCapture(EventCallback callback);
    void Remove(ListenerId id);
    // Replaces every normal listener by this one.
    void Set(EventCallback callback);
    void Set(PlainCallback callback);
    void Clear();
    // The object's own handling of the event: runs before the normal listeners and is not touched
    // by Set or Clear.
    void SetInternal(EventCallback callback);
    bool IsEmpty() const;
    bool HasCapture() const;

    // Calls this object's listeners only; true when a listener prevented the default.
    bool Call(std::any data = {});

    Widget* Owner() const { return owner; }

    // Internal: runs this object's listeners of one phase inside a dispatch.
    void Invoke(UiEvent& context, bool capture);

private:
    struct Entry {
        ListenerId id;
        bool capture;
        EventCallback callback;
        bool removed = false;
    };
    ListenerId AddEntry(bool capture, EventCallback callback);

    Widget* owner;
    std::unique_ptr<EventCallback> internal;
    // Made on the first listener: most objects never get one.
    std::unique_ptr<std::vector<std::shared_ptr<Entry>>> entries;
};

// Dispatches along a path of objects (target first): capture phase from the top down, then the
// normal phase from the target up, stopping when a listener stops propagation.
bool DispatchAlongPath(EventListener Widget::*event, const std::vector<Widget*>& path, UiEvent& context);
// The same event from `target` up through its parents; true when a listener prevented the default.
bool BubbleEvent(Widget* target, EventListener Widget::*event, std::any data = {},
                 const InputEvent& input = {});

}  // namespace engine::ui
