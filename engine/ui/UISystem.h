#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/EventListener.h"
#include "engine/ui/UITypes.h"
#include "engine/ui/WidgetFactory.h"
#include "engine/ui/WidgetTweens.h"

namespace engine::ui {

class Widget;
class RootPanel;
class Transition;
class Package;

// The UI toolkit's frame service: owns the root, the packages, the factory hooks, the stage's
// touch state, and runs the UI tweens, timers and transitions once a frame (scaled or unscaled
// time). Objects disposed during a frame are freed at its end.
class UISystem final : public EngineSystem {
public:
    UISystem();
    ~UISystem() override;
    FramePhase Phase() const override { return FramePhase::Ui; }
    void Frame(float deltaTime) override;
    void FrameEnd() override;
    void Shutdown() override;

    // The running UI system, made on first use while an engine runs; none without an engine.
    static UISystem* Get();
    RootPanel* Root();
    // Frees the objects disposed so far.
    void CollectDisposed();

    // Internal state shared by the toolkit's classes.
    struct TimerEntry {
        std::uint64_t id;
        float interval, elapsed = 0;
        int repeat, count = 0;
        bool hasOwner, ignoreTimeScale, nextFrame, removed = false;
        long addedFrame;
        Handle<engine::Object> owner;
        std::function<void()> callback;
    };
    struct TouchRecord {
        Handle<Widget> target;
        Vector2 begin{0, 0}, last{0, 0};
        bool clickCancelled = false;
    };

    std::uint64_t NextId() { return ++lastId; }
    void Bury(Widget* object);
    WidgetTween& AddTween(Vector4 start, Vector4 end, float duration);
    void RegisterTransition(Transition* transition);
    void UnregisterTransition(Transition* transition);

    std::vector<std::unique_ptr<Package>> packages;
    std::map<std::string, WidgetFactory::ComponentCreator> extensions;
    WidgetFactory::LoaderCreator loaderExtension;
    std::vector<std::unique_ptr<WidgetTween>> tweens;
    std::vector<TimerEntry> timers;
    std::map<int, TouchRecord> touches;
    Vector2 screenSize{750, 1334};
    Rect safeArea{0, 0, 750, 1334};
    Vector2 pointer{0, 0};
    bool hasPointer = false;
    Handle<Widget> dragged;
    int dragTouchId = -1;
    EventListener stageTouchBegin{nullptr};
    EventListener stageTouchMove{nullptr};
    long frameCount = 0;

private:
    void AdvanceTweens(float scaled, float unscaled);
    void AdvanceTimers(float scaled, float unscaled);
    void AdvanceTransitions(float scaled, float unscaled);

    std::uint64_t lastId = 0;
    WidgetPtr<RootPanel> root;
    std::vector<Widget*> graveyard;
    std::vector<Transition*> playing;
    bool closed = false;
};

// Runs a callback of the code; an exception is logged and goes no further.
template <class F>
void InvokeSafely(const char* what, F&& callback) {
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Error(std::string("UI ") + what + " callback threw: " + e.what());
    } catch (...) {
        Log::Error(std::string("UI ") + what + " callback threw");
    }
}

}  // namespace engine::ui
