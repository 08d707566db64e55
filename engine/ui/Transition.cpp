/*
 * Plays a timeline of timed sets and tweens on a panel and its children. Play resets the clock and
 * registers with the UI system; Advance then moves the time on, and ApplyUpTo writes the value of
 * each item that is due and not yet done. A play ends through Finish when its loops run out, or
 * through Stop, and both unregister it. Steps can have side effects, so the code checks again
 * afterwards whether it is still playing and whether its owner is disposed.
 */
#include "engine/ui/Transition.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Loader.h"
#include "engine/ui/PackageDesc.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RootPanel.h"
#include "engine/ui/TextField.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {
namespace {

// The tint of whatever kind the target is.
void SetObjectColor(Widget* target, Color c) {
    // The first matching kind takes the colour; a target of another kind is left unchanged.
    if (auto* image = target->As<Image>())
        image->SetColor(c);
    else if (auto* graph = target->As<Graph>())
        graph->SetFillColor(c);
    else if (auto* text = target->As<TextField>())
        text->SetColor(c);
    else if (auto* loader = target->As<Loader>())
        loader->SetColor(c);
    else if (auto* label = target->As<Label>())
        label->SetTitleColor(c);
}

}  // namespace

Transition::Transition(Panel* owner, const TransitionDesc& source)
    : owner(owner), desc(std::make_unique<TransitionDesc>(source)) {
    // The items point into the transition's own copy of the description, so desc->items must not
    // be resized or replaced later.
    for (const auto& item : desc->items) {
        // A tween with duration 0.2 and repeat 1 runs twice, so starting at 0.5 it ends at 0.9.
        // The latest end is the length of a play.
        const float length =
            item.tween ? item.duration * static_cast<float>(std::max(0, item.repeat) + 1) : 0;
        totalDuration = std::max(totalDuration, item.time + length);
        items.push_back({&item, {}});
    }
    ResolveTargets();
    for (const auto& item : items)
        if (!item.target)
            Log::Warning("UI transition " + desc->name + " of " + owner->GetName() +
                         " names a missing child \"" + item.desc->target + "\"");
}

Transition::~Transition() {
    if (registered)
        if (UISystem* system = UISystem::Get()) system->UnregisterTransition(this);
}

const std::string& Transition::GetName() const {
    return desc->name;
}

// Runs at construction and again on every Play, so a child that was missing or has since died is
// looked up anew. An empty name means the owner itself.
void Transition::ResolveTargets() {
    for (auto& item : items) {
        if (item.target) continue;
        Widget* t =
            item.desc->target.empty() ? static_cast<Widget*>(owner) : owner->GetChild(item.desc->target);
        item.target = t;
    }
}

void Transition::Play(std::function<void()> callback) {
    Play(1, 0, std::move(callback));
}

void Transition::Play(int times, float playDelay, std::function<void()> callback) {
    if (owner->IsDisposed()) return;
    // A running play first jumps to its end values, and its completion callback is dropped.
    if (playing) Stop(true, false);
    UISystem* system = UISystem::Get();
    if (!system) {
        Log::Error("UI transition played without a running engine: " + desc->name);
        return;
    }
    ResolveTargets();
    onComplete = std::move(callback);
    // Zero counts as one play; a negative count stays negative and never runs out in Advance.
    remainingTimes = times == 0 ? 1 : times;
    delay = std::max(0.0f, playDelay);
    elapsed = 0;
    loopStart = 0;
    playing = true;
    paused = false;
    StartLoop();
    if (!registered) {
        system->RegisterTransition(this);
        registered = true;
    }
    // Without a delay the first values show at once instead of a frame later. A transition of no
    // length also ends here, unless it is endless.
    if (delay <= 0) {
        ApplyUpTo(0);
        if (playing && totalDuration <= 0 && remainingTimes > 0) Finish();
    }
}

void Transition::Stop(bool setToComplete, bool processCallback) {
    if (!playing) return;
    playing = false;
    paused = false;
    Unregister();
    // Items already done keep what they set; the others get their final value.
    if (setToComplete) ApplyUpTo(totalDuration);
    // Moved out before the call, so the callback can start a new play with its own callback.
    auto callback = std::move(onComplete);
    onComplete = nullptr;
    if (processCallback && callback) InvokeSafely("transition completion", callback);
}

void Transition::SetPaused(bool value) {
    paused = value;
}

void Transition::Unregister() {
    if (!registered) return;
    registered = false;
    if (UISystem* system = UISystem::Get()) system->UnregisterTransition(this);
}

void Transition::StartLoop() {
    for (auto& item : items) item.done = false;
}

void Transition::Advance(float scaledDelta, float unscaledDelta) {
    if (!playing || paused) return;
    // Counts the delay as well, while loopStart is measured from the end of the delay.
    elapsed += (ignoreTimeScale ? unscaledDelta : scaledDelta) * timeScale;
    if (elapsed < delay) return;
    const float t = elapsed - delay;
    // One long frame may cover several loops: with length 1, t = 2.3 and loopStart 1, the running
    // loop is completed, then the next is applied at 0.3.
    while (playing) {
        const float local = t - loopStart;
        if (local < totalDuration) {
            ApplyUpTo(local);
            return;
        }
        ApplyUpTo(totalDuration);
        if (!playing || owner->IsDisposed()) return;
        if (remainingTimes > 0 && --remainingTimes == 0) {
            Finish();
            return;
        }
        // An endless transition of no length would never leave this loop, so it waits for the next
        // frame.
        if (totalDuration <= 0) return;
        loopStart += totalDuration;
        StartLoop();
    }
}

void Transition::ApplyUpTo(float t) {
    for (auto& item : items) {
        if (owner->IsDisposed()) return;
        ApplyItem(item, t);
    }
}

void Transition::ApplyItem(ItemState& item, float t) {
    if (item.done) return;
    const TransitionItemDesc& d = *item.desc;
    Widget* target = item.target.Get();
    if (!target || t < d.time) return;
    Vector4 v = d.to;
    if (d.tween) {
        const float local = t - d.time;
        const int repeat = std::max(0, d.repeat);
        const float total = d.duration * static_cast<float>(repeat + 1);
        if (d.duration <= 0 || local >= total) {
            // A yoyo with an odd repeat finishes on its way back, so it ends at its start value.
            v = d.yoyo && repeat % 2 == 1 ? d.from : d.to;
            item.done = true;
        } else {
            const int cycle = static_cast<int>(std::floor(local / d.duration));
            // With duration 1 and local 1.25, cycle is 1 and frac 0.25; a yoyo turns that into
            // 0.75, running backwards.
            float frac = (local - cycle * d.duration) / d.duration;
            if (d.yoyo && cycle % 2 == 1) frac = 1 - frac;
            v = d.from + (d.to - d.from) * Ease(d.ease, frac);
        }
    } else {
        item.done = true;
    }
    // The earlier state is put back afterwards, so a target that was already locked stays locked.
    const bool locked = target->pageBindingLocked;
    target->pageBindingLocked = true;
    switch (d.type) {
        case StepKind::Position:
            target->SetXY(v.x, v.y);
            break;
        case StepKind::Size:
            target->SetSize(v.x, v.y);
            break;
        case StepKind::Scale:
            target->SetScale(v.x, v.y);
            break;
        case StepKind::Pivot:
            target->SetPivot(v.x, v.y, target->IsPlacedAtPivot());
            break;
        case StepKind::Alpha:
            target->SetAlpha(v.x);
            break;
        case StepKind::Rotation:
            target->SetRotation(v.x);
            break;
        case StepKind::Color:
            SetObjectColor(target, Color{v.x, v.y, v.z, v.w});
            break;
        case StepKind::Visible:
            target->SetVisible(d.flag);
            break;
        case StepKind::Text:
            target->SetText(d.text);
            break;
        case StepKind::Icon:
            target->SetIcon(d.text);
            break;
        case StepKind::Sound:
            if (RootPanel* root = RootPanel::Get()) root->PlaySoundOnce(d.text);
            break;
        case StepKind::Transition:
            // A step naming its own transition is skipped, as it would restart the play it belongs
            // to.
            if (Transition* nested = owner->GetTransition(d.text); nested && nested != this)
                nested->Play(d.times, 0);
            break;
    }
    // The setter may have destroyed the target, so it is checked before being written to.
    if (Object::IsAlive(target)) target->pageBindingLocked = locked;
}

// The natural end: unlike Stop, it applies no values and runs any callback. Both callers return
// straight after it.
void Transition::Finish() {
    playing = false;
    Unregister();
    auto callback = std::move(onComplete);
    onComplete = nullptr;
    if (callback) InvokeSafely("transition completion", callback);
}

void Transition::OwnerAttached() {
    if (desc->autoPlay && !playing) Play(desc->autoRepeat, desc->autoDelay);
}

// Leaves the values where they are and drops the callback. Transitions without auto-play keep
// running.
void Transition::OwnerDetached() {
    if (desc->autoPlay && playing) Stop(false, false);
}

}  // namespace engine::ui
