/*
 * Runs the UI's per-frame work: Frame counts the frame, then advances timers, tweens and
 * transitions in that order, each walk covering the entries present at its start and erasing
 * finished ones at its end. Widgets released through WidgetDeleter are disposed at once but wait
 * in the graveyard until CollectDisposed deletes them, so a callback can release the widget it
 * runs on. The file-level pointer to the live system links the deleter to that graveyard.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Time.h"
#include "engine/ui/Package.h"
#include "engine/ui/RootPanel.h"
#include "engine/ui/Transition.h"

namespace engine::ui {
namespace {
UISystem* current = nullptr;
}

void WidgetDeleter::operator()(Widget* object) const {
    if (!object) return;
    object->DisposeInternal();
    if (current)
        current->Bury(object);
    else
        delete object;
}

UISystem::UISystem() {
    assert(!current && "one UI system at a time");
    current = this;
}

UISystem::~UISystem() {
    if (!closed) Shutdown();
    // Runs while the pointer is still set, so widgets released by these destructors are buried and
    // picked up by the same loop.
    CollectDisposed();
    if (current == this) current = nullptr;
}

UISystem* UISystem::Get() {
    // A closed system answers null instead of letting the engine make a second one.
    if (current) return current->closed ? nullptr : current;
    if (!Engine::Exists()) return nullptr;
    return &Engine::Instance().GetOrAddSystem<UISystem>();
}

RootPanel* UISystem::Root() {
    if (!root && !closed) {
        root = MakeObject<RootPanel>();
        // The root is stored before these calls, so a nested Root() returns it rather than
        // building another.
        root->SetOnStage(true);
        root->ApplyScreenSize();
    }
    return root.get();
}

void UISystem::Bury(Widget* object) {
    graveyard.push_back(object);
}

void UISystem::CollectDisposed() {
    while (!graveyard.empty()) {
        std::vector<Widget*> batch;
        // Destructors may bury more widgets; they land in the emptied list and the outer loop
        // takes them next.
        batch.swap(graveyard);
        for (Widget* o : batch) delete o;
    }
}

WidgetTween& UISystem::AddTween(Vector4 start, Vector4 end, float duration) {
    tweens.push_back(std::make_unique<WidgetTween>(NextId(), start, end, duration));
    return *tweens.back();
}

void UISystem::RegisterTransition(Transition* transition) {
    if (std::find(playing.begin(), playing.end(), transition) == playing.end()) playing.push_back(transition);
}

void UISystem::UnregisterTransition(Transition* transition) {
    // Cleared in place: a transition may stop while the list is walked.
    for (auto& t : playing)
        if (t == transition) t = nullptr;
}

void UISystem::Frame(float deltaTime) {
    ++frameCount;
    const float unscaled = Time::RealDeltaTime();
    AdvanceTimers(deltaTime, unscaled);
    AdvanceTweens(deltaTime, unscaled);
    AdvanceTransitions(deltaTime, unscaled);
}

void UISystem::FrameEnd() {
    CollectDisposed();
}

void UISystem::AdvanceTweens(float scaled, float unscaled) {
    const std::size_t n = tweens.size();
    for (std::size_t i = 0; i < n; ++i) {
        WidgetTween* t = tweens[i].get();
        if (!t->Finished()) t->Advance(scaled, unscaled);
    }
    std::erase_if(tweens, [](const std::unique_ptr<WidgetTween>& t) { return t->Finished(); });
}

void UISystem::AdvanceTimers(float scaled, float unscaled) {
    const std::size_t n = timers.size();
    for (std::size_t i = 0; i < n; ++i) {
        TimerEntry& t = timers[i];
        if (t.removed) continue;
        if (t.hasOwner && !t.owner) {
            t.removed = true;
            continue;
        }
        // Frame raises the count first, so a timer added during frame 5 is skipped in frame 5 and
        // starts counting in frame 6.
        if (t.addedFrame >= frameCount) continue;
        if (t.nextFrame) {
            t.removed = true;
            auto callback = std::move(t.callback);
            InvokeSafely("timer", callback);
            continue;
        }
        t.elapsed += t.ignoreTimeScale ? unscaled : scaled;
        // A small tolerance keeps float sums of frame times from firing a frame late.
        if (t.elapsed + t.interval * 1e-4f < t.interval) continue;
        // The excess carries over: interval 0.5 and elapsed 0.6 leave 0.1. A long frame doesn't
        // catch up: elapsed 1.2 leaves 0.7, which is set to 0 after one firing.
        t.elapsed = std::max(0.0f, t.elapsed - t.interval);
        if (t.elapsed > t.interval) t.elapsed = 0;
        ++t.count;
        if (t.repeat > 0 && t.count >= t.repeat) t.removed = true;
        // The entry may move while the callback adds timers: call a copy.
        auto callback = t.callback;
        InvokeSafely("timer", callback);
    }
    std::erase_if(timers, [](const TimerEntry& t) { return t.removed; });
}

void UISystem::AdvanceTransitions(float scaled, float unscaled) {
    const std::size_t n = playing.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Transition* t = playing[i]) t->Advance(scaled, unscaled);
    std::erase(playing, nullptr);
}

void UISystem::Shutdown() {
    if (closed) return;
    touches.clear();
    dragged.Reset();
    // The root goes while Get() still answers; once closed is set, Root() can't build a new one.
    // Packages go last, after the buried widgets are deleted.
    root.reset();
    closed = true;
    tweens.clear();
    timers.clear();
    playing.clear();
    extensions.clear();
    loaderExtension = nullptr;
    CollectDisposed();
    packages.clear();
}

}  // namespace engine::ui
