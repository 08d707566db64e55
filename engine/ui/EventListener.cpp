/*
 * Keeps the listeners of one widget event and runs them, either on that widget alone or along a
 * path of widgets. Every listener added lands in a list of shared entries, while the widget's own
 * handler is held apart. A dispatch goes over a copy of that list, and the entries' shared removed
 * flag tells a running dispatch what was taken out meanwhile. BubbleEvent builds the path from the
 * display parents, and DispatchAlongPath calls Invoke on it once per phase with one shared
 * context.
 */
#include "engine/ui/EventListener.h"

#include <algorithm>

#include "engine/ui/UISystem.h"
#include "engine/ui/Widget.h"

namespace engine::ui {
namespace {
ListenerId nextListenerId = 0;
}

// Ids are incremented before use, so the first is 1 and 0 can mean that an empty callback was not
// added.
ListenerId EventListener::AddEntry(bool capture, EventCallback callback) {
    if (!callback) return 0;
    if (!entries) entries = std::make_unique<std::vector<std::shared_ptr<Entry>>>();
    auto entry = std::make_shared<Entry>(Entry{++nextListenerId, capture, std::move(callback)});
    entries->push_back(entry);
    return entry->id;
}

ListenerId EventListener::Add(EventCallback callback) {
    return AddEntry(false, std::move(callback));
}

ListenerId EventListener::Add(PlainCallback callback) {
    // Checked before wrapping: the lambda around an empty callback would itself count as non-empty
    // and throw when called.
    if (!callback) return 0;
    return AddEntry(false, [cb = std::move(callback)](UiEvent&) { cb(); });
}

ListenerId EventListener::AddCapture(EventCallback callback) {
    return AddEntry(true, std::move(callback));
}

void EventListener::Remove(ListenerId id) {
    if (!entries) return;
    // Erasing alone would not reach a snapshot that Invoke is going through; the flag on the
    // shared entry does.
    for (auto& e : *entries)
        if (e->id == id) e->removed = true;
    std::erase_if(*entries, [](const std::shared_ptr<Entry>& e) { return e->removed; });
}

void EventListener::Set(EventCallback callback) {
    if (entries) {
        for (auto& e : *entries)
            if (!e->capture) e->removed = true;
        std::erase_if(*entries, [](const std::shared_ptr<Entry>& e) { return e->removed; });
    }
    // An empty callback adds nothing here, so Set with one just drops the normal listeners and
    // leaves capture ones.
    Add(std::move(callback));
}

void EventListener::Set(PlainCallback callback) {
    if (!callback) {
        Set(EventCallback{});
        return;
    }
    Set(EventCallback([cb = std::move(callback)](UiEvent&) { cb(); }));
}

void EventListener::Clear() {
    if (!entries) return;
    for (auto& e : *entries) e->removed = true;
    entries->clear();
}

// Capture listeners do not count: with only those, this still returns true.
bool EventListener::IsEmpty() const {
    return !internal && (!entries || std::none_of(entries->begin(), entries->end(),
                                                  [](const auto& e) { return !e->capture; }));
}

bool EventListener::HasCapture() const {
    return entries && std::any_of(entries->begin(), entries->end(), [](const auto& e) { return e->capture; });
}

void EventListener::SetInternal(EventCallback callback) {
    if (callback)
        internal = std::make_unique<EventCallback>(std::move(callback));
    else
        internal.reset();
}

void EventListener::Invoke(UiEvent& context, bool capture) {
    if (!capture && internal) {
        if (owner && owner->IsDisposed()) return;
        context.sender = owner;
        // A copy: the handler may replace itself.
        const EventCallback own = *internal;
        InvokeSafely("event", [&] { own(context); });
    }
    if (!entries || entries->empty()) return;
    // A copy: listeners may change the list while it runs.
    const auto snapshot = *entries;
    for (const auto& e : snapshot) {
        // Listeners added during this run are not in the snapshot and wait for the next one.
        // Stopping propagation does not end this loop; it only keeps the event from further
        // widgets.
        if (e->removed || e->capture != capture) continue;
        if (owner && owner->IsDisposed()) return;
        context.sender = owner;
        InvokeSafely("event", [&] { e->callback(context); });
    }
}

bool EventListener::Call(std::any data) {
    if ((!entries || entries->empty()) && !internal) return false;
    UiEvent context;
    context.origin = owner;
    context.data = std::move(data);
    Invoke(context, false);
    return context.IsDefaultPrevented();
}

bool DispatchAlongPath(EventListener Widget::*event, const std::vector<Widget*>& path, UiEvent& context) {
    // Handles notice widgets destroyed by a listener, so the raw pointer in path is used only
    // after its handle is checked.
    std::vector<Handle<Widget>> alive(path.begin(), path.end());
    // For a path of button, panel, root, capture visits root, panel, button; the loop below goes
    // the other way.
    for (std::size_t i = path.size(); i-- > 0;) {
        if (!alive[i]) continue;
        EventListener& l = path[i]->*event;
        if (l.HasCapture()) l.Invoke(context, true);
        if (context.IsPropagationStopped()) return context.IsDefaultPrevented();
    }
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (!alive[i]) continue;
        (path[i]->*event).Invoke(context, false);
        if (context.IsPropagationStopped()) break;
    }
    return context.IsDefaultPrevented();
}

bool BubbleEvent(Widget* target, EventListener Widget::*event, std::any data, const InputEvent& input) {
    if (!target) return false;
    std::vector<Widget*> path;
    // The path is fixed before any listener runs, so reparenting during the dispatch does not
    // change it.
    for (Widget* o = target; o; o = o->GetDisplayParent()) path.push_back(o);
    UiEvent context;
    context.origin = target;
    context.data = std::move(data);
    context.pointer = input;
    return DispatchAlongPath(event, path, context);
}

}  // namespace engine::ui
