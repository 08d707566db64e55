/*
 * Keeps tweens, delayed calls and sequences as Core records in reusable slots and moves them on
 * with Update. Advance waits out the delay, counts loops and runs callbacks; ApplyAt turns
 * progress into an eased value for the driver, or into a time for SequenceGoto, which calls
 * Advance in turn for the parts. Ending a tween only marks it, and Compact frees its slot once no
 * update is running. Handles reach a record by id through Find.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

struct TweenSystem::SequenceData {
    struct Part {
        std::uint64_t id;
        double at;
        double clock = 0;  // seconds of the sequence that this part has been given
    };
    struct Callback {
        double at;
        std::function<void()> call;
        bool fired = false;
    };
    std::vector<Part> parts;
    std::vector<Callback> callbacks;
    // With starts a tween here; a wait moves this value too, a callback does not.
    double lastStart = 0;
};

namespace {

// Float frame times summed in double still miss an exact end by a hair; this much is "there".
double Tolerance(double span) {
    return 1e-6 * std::max(1.0, span);
}

double PartLength(double delay, double duration, long long loops) {
    // The delay counts once, not per loop: delay 0.5, duration 2 and 3 loops make 6.5 seconds.
    return delay + duration * static_cast<double>(std::max(1LL, loops));
}

}  // namespace

const Object* TweenSystem::OwnerOf(const Object* object) {
    if (const auto* t = dynamic_cast<const Transform*>(object); t && t->GetSceneObject())
        return t->GetSceneObject();
    return object;
}

TweenSystem::Core* TweenSystem::FindCurrent(std::uint64_t id) {
    TweenSystem* system = Current();
    return system ? system->Find(id) : nullptr;
}

TweenSystem::TweenSystem() {
    SetCapacity(kDefaultCapacity);
}

TweenSystem::~TweenSystem() = default;

TweenSystem& TweenSystem::Get() {
    return Engine::Instance().GetOrAddSystem<TweenSystem>();
}

TweenSystem* TweenSystem::Current() {
    return Engine::Exists() ? Engine::Instance().FindSystem<TweenSystem>() : nullptr;
}

void TweenSystem::SetCapacity(int maxTweens) {
    if (maxTweens <= capacity) return;
    capacity = maxTweens;
    // Growing moves the pointers and not the cores, so a Core& held by a running Advance stays
    // valid when a callback makes tweens.
    slots.reserve(static_cast<std::size_t>(capacity));
    active.reserve(static_cast<std::size_t>(capacity));
    freeSlots.reserve(static_cast<std::size_t>(capacity));
    // Cores are made up front so that starting a tween in play allocates nothing but its callbacks.
    while (slots.size() < static_cast<std::size_t>(capacity)) {
        slots.push_back(std::make_unique<Core>());
        freeSlots.push_back(static_cast<std::uint32_t>(slots.size() - 1));
    }
    std::reverse(freeSlots.begin(), freeSlots.end());
}

void TweenSystem::Grow() {
    const int next = std::max(capacity * 2, 16);
    Log::Warning("Tween capacity of " + std::to_string(capacity) + " reached; growing it to " +
                 std::to_string(next));
    SetCapacity(next);
}

TweenSystem::Core& TweenSystem::Allocate() {
    if (live >= capacity) Grow();
    // live leaves out killed cores, but their slots come back only in Compact, so this list can
    // run empty below capacity during an update.
    if (freeSlots.empty()) {
        slots.push_back(std::make_unique<Core>());
        freeSlots.push_back(static_cast<std::uint32_t>(slots.size() - 1));
    }
    const std::uint32_t slot = freeSlots.back();
    freeSlots.pop_back();
    Core& c = *slots[slot];
    assert(!c.inUse);
    // Raised before the id is built: the first use of slot 3 gives 0x100000003, the next
    // 0x200000003, so a kept handle fails the id check in Find.
    ++c.generation;
    c.id = (static_cast<std::uint64_t>(c.generation) << 32) | slot;
    c.inUse = true;
    c.ease = defaultEase;
    active.push_back(slot);
    ++live;
    return c;
}

Tween TweenSystem::Register(Core& core) {
    return Tween(core.id);
}

TweenSystem::Core* TweenSystem::Find(std::uint64_t id) const {
    const std::uint64_t slot = id & 0xffffffffu;
    if (id == 0 || slot >= slots.size()) return nullptr;
    Core* c = slots[slot].get();
    if (!c->inUse || c->killed || c->id != id) return nullptr;
    return c;
}

Tween TweenSystem::Create(const Object* owner, std::unique_ptr<TweenDriver> driver, float duration,
                          const Object* target) {
    if ((owner && !Object::IsAlive(owner)) || (target && !Object::IsAlive(target))) {
        Log::Warning("No tween started: its owner or target is already destroyed");
        return {};
    }
    if (!std::isfinite(duration)) {
        Log::Warning("Tween duration " + std::to_string(duration) +
                     " is not a number; the tween takes no time");
        duration = 0;
    }
    Core& c = Allocate();
    if (owner) c.owner = OwnerOf(owner)->Life();
    if (target) c.target = target->Life();
    c.driver = std::move(driver);
    c.duration = std::max(0.0f, duration);
    return Register(c);
}

Tween TweenSystem::CreateDelayedCall(const Object* owner, float delay, std::function<void()> callback) {
    Tween t = Create(owner, nullptr, delay);
    if (Core* c = Find(t.Id())) {
        c->ease = Ease::Linear;
        // The wait is the duration and the call is the step callback, so a 2-second delay with 3
        // loops fires at 2, 4 and 6 seconds. OnEachRound on this handle replaces the call.
        c->onStepComplete = std::move(callback);
    }
    return t;
}

Tween TweenSystem::CreateSequence(const Object* owner) {
    Tween t = Create(owner, nullptr, 0);
    if (Core* c = Find(t.Id())) {
        c->ease = Ease::Linear;
        c->sequence = std::make_unique<SequenceData>();
    }
    return t;
}

bool TweenSystem::SequenceAdd(std::uint64_t sequenceId, Place place, double at, std::uint64_t childId) {
    Core* seq = Find(sequenceId);
    Core* child = Find(childId);
    if (!seq || !seq->sequence || !child) return false;
    bool cycle = false;
    // Climbs from the sequence through its parents; meeting the child on the way means it would
    // contain itself. Find(0) is null and ends the climb.
    for (Core* up = seq; up && !cycle; up = Find(up->parent)) cycle = up == child;
    if (seq->started || child->started || child->parent || cycle) {
        Log::Warning("A tween can join a sequence only before either has started, and only one sequence");
        return false;
    }
    if (child->remaining < 0) {
        Log::Warning("An endless tween inside a sequence plays one loop");
        child->remaining = 1;
    }
    SequenceData& data = *seq->sequence;
    const double start = place == Place::End        ? seq->duration
                         : place == Place::WithLast ? data.lastStart
                                                    : std::max(0.0, at);
    child->parent = seq->id;
    child->loopsAtStart = child->remaining;
    data.parts.push_back({child->id, start});
    data.lastStart = start;
    // The end moves only if this part ends later: a 3-second sequence given a part at 1 with delay
    // 0.5 and two 1-second loops becomes 3.5 seconds long.
    seq->duration =
        std::max(seq->duration, start + PartLength(child->delay, child->duration, child->remaining));
    return true;
}

void TweenSystem::SequenceAddCallback(std::uint64_t sequenceId, Place place, double at,
                                      std::function<void()> callback) {
    Core* seq = Find(sequenceId);
    if (!seq || !seq->sequence || seq->started) return;
    const double when = place == Place::End ? seq->duration : std::max(0.0, at);
    seq->sequence->callbacks.push_back({when, std::move(callback)});
    seq->duration = std::max(seq->duration, when);
}

void TweenSystem::SequenceAddWait(std::uint64_t sequenceId, double seconds) {
    Core* seq = Find(sequenceId);
    // The negated test also turns away NaN, which would spoil later start times.
    if (!seq || !seq->sequence || seq->started || !(seconds > 0)) return;
    seq->sequence->lastStart = seq->duration;
    seq->duration += seconds;
}

// Only sets marks, on a sequence's parts too; payload and slot stay until Compact, so callers may
// keep their reference and go on looping over active. The first test keeps live from dropping
// twice for one core.
void TweenSystem::KillCore(Core& c) {
    if (c.killed || !c.inUse) return;
    c.killed = true;
    --live;
    if (c.sequence)
        for (const auto& part : c.sequence->parts)
            if (Core* p = Find(part.id)) KillCore(*p);
}

void TweenSystem::Compact() {
    // Update indexes active and holds references to cores, so freeing waits for the Compact at its
    // end.
    if (updating) return;
    ++updating;
    // Dead payloads are freed after the lists are whole again: their captures may start or end tweens.
    std::vector<Core> graveyard = std::move(deadCores);
    graveyard.clear();
    std::size_t w = 0;
    for (std::size_t r = 0; r < active.size(); ++r) {
        const std::uint32_t slot = active[r];
        Core& c = *slots[slot];
        if (!c.killed) {
            active[w++] = slot;
            continue;
        }
        const std::uint32_t generation = c.generation;  // kept, so the slot's next id differs
        graveyard.push_back(std::move(c));
        c = Core{};
        c.generation = generation;
        freeSlots.push_back(slot);
    }
    active.resize(w);
    --updating;
    graveyard.clear();
    deadCores = std::move(graveyard);
}

int TweenSystem::Kill(const Object* owner) {
    if (!owner) return 0;
    const ObjectLife* key = OwnerOf(owner)->Life().get();
    int count = 0;
    for (const std::uint32_t slot : active) {
        Core& c = *slots[slot];
        if (!c.killed && c.owner.get() == key) {
            KillCore(c);
            ++count;
        }
    }
    Compact();
    return count;
}

bool TweenSystem::Kill(std::uint64_t id) {
    Core* c = Find(id);
    if (!c) return false;
    KillCore(*c);
    Compact();
    return true;
}

int TweenSystem::KillAll() {
    int count = 0;
    for (const std::uint32_t slot : active) {
        Core& c = *slots[slot];
        // Parts fall with their sequence and are not counted themselves.
        if (!c.killed && !c.parent) {
            KillCore(c);
            ++count;
        }
    }
    Compact();
    return count;
}

bool TweenSystem::IsTweening(const Object* owner) const {
    if (!owner) return false;
    const ObjectLife* key = OwnerOf(owner)->Life().get();
    return std::any_of(active.begin(), active.end(), [&](std::uint32_t slot) {
        const Core& c = *slots[slot];
        return !c.killed && c.owner.get() == key && c.owner->alive;
    });
}

bool TweenSystem::Alive(const Core& c) const {
    return !c.killed && !c.finished && (!c.owner || c.owner->alive) && (!c.target || c.target->alive);
}

// Exceptions stop here, so one failing callback, getter or setter does not keep other tweens from
// moving. The result is also false when the work killed its own tween.
template <class F>
bool TweenSystem::Guard(Core& c, F&& work) {
    try {
        work();
    } catch (const std::exception& e) {
        Log::Error(std::string("A tween callback failed and its tween ends: ") + e.what());
        KillCore(c);
    } catch (...) {
        Log::Error("A tween callback failed and its tween ends");
        KillCore(c);
    }
    return !c.killed;
}

void TweenSystem::Call(Core& c, std::function<void()> Core::*slot) {
    if (!(c.*slot) || !Alive(c)) return;
    // Moved out while it runs, so a callback may replace itself or kill its tween safely.
    std::function<void()> call = std::move(c.*slot);
    c.*slot = nullptr;
    Guard(c, call);
    if (!(c.*slot) && c.inUse) c.*slot = std::move(call);
}

bool TweenSystem::ApplyAt(Core& c, double progress) {
    if (!c.driver && !c.sequence) return Alive(c);
    // completed is odd in the second, fourth and later even rounds: progress 0.25 there becomes
    // 0.75, and the round ends at 0.
    const bool backward = c.repeatStyle == RepeatStyle::Back && c.completed % 2 == 1;
    const double p = backward ? 1.0 - progress : progress;
    // Linear progress stays in double: a sequence's parts must meet their ends exactly.
    const double eased =
        c.ease == Ease::Linear ? p : static_cast<double>(EaseEvaluate(c.ease, static_cast<float>(p)));
    if (c.sequence)
        SequenceGoto(c, eased * c.duration);
    else
        Guard(c, [&] { c.driver->Apply(static_cast<float>(eased)); });
    return Alive(c);
}

void TweenSystem::Finish(Core& c) {
    // Goes first because Call refuses a finished or killed core. A part is then only marked
    // finished, so that Rewind can replay it.
    Call(c, &Core::onComplete);
    if (c.parent)
        c.finished = true;
    else
        KillCore(c);
}

void TweenSystem::Advance(Core& c, double dt) {
    if (!Alive(c)) {
        KillCore(c);
        return;
    }
    if (!c.started) {
        c.delayElapsed += dt;
        if (c.delayElapsed + Tolerance(c.delay) < c.delay) return;
        // Time beyond the delay is kept: a delay of 1 with 1.02 elapsed starts the tween 0.02
        // seconds in.
        dt = std::max(0.0, c.delayElapsed - c.delay);
        c.delayElapsed = c.delay;
        c.started = true;
        if (c.driver && !Guard(c, [&] { c.driver->Start(); })) return;
    }
    c.position += dt;
    // Each pass ends one loop or applies the rest: with loops left, duration 1, position 0.9 and a
    // step of 0.3, the first pass applies the end and leaves 0.2 for the second.
    for (;;) {
        const double d = c.duration;
        if (d > 0 && c.position + Tolerance(d) < d) {
            if (ApplyAt(c, c.position / d)) Call(c, &Core::onUpdate);
            return;
        }
        // The current loop ends in this update.
        if (!ApplyAt(c, 1.0)) return;
        // Raised before the callbacks, so RoundsDone includes this round, but after ApplyAt, which
        // reads the direction of a Back round from it.
        ++c.completed;
        if (c.remaining > 0) --c.remaining;
        // The tolerance can end a loop a hair early, which would leave a negative position.
        c.position = d > 0 ? std::max(0.0, c.position - d) : 0.0;
        // No further pass follows the last loop, so its final value is reported here.
        if (c.remaining == 0) Call(c, &Core::onUpdate);
        Call(c, &Core::onStepComplete);
        if (!Alive(c)) return;
        // The step callback may have given it more loops.
        if (c.remaining == 0) {
            Finish(c);
            return;
        }
        if (c.repeatStyle == RepeatStyle::Onward && c.driver) Guard(c, [&] { c.driver->Increment(); });
        if (c.sequence) Rewind(c);
        // A loop that takes no time ends once per update, never endlessly within one.
        if (d <= 0) return;
    }
}

// Gives each part the time it has not yet had: for a part at 1 with clock 1.2, time 2.5 makes
// local 1.5 and step 0.3.
void TweenSystem::SequenceGoto(Core& seq, double time) {
    SequenceData& data = *seq.sequence;
    for (std::size_t i = 0; i < data.parts.size() && Alive(seq); ++i) {
        Core* part = Find(data.parts[i].id);
        if (!part || part->finished || time < data.parts[i].at) continue;
        if (!Alive(*part)) {
            KillCore(*part);
            continue;
        }
        const double length = PartLength(part->delay, part->duration, part->loopsAtStart);
        const double local = std::min(time - data.parts[i].at, length);
        const double step = local - data.parts[i].clock;
        // A step of 0 still goes through for a part not yet started, so an undelayed one reached
        // exactly at its start takes its start value.
        if (step > 0 || !part->started || local >= length) {
            data.parts[i].clock = std::max(local, data.parts[i].clock);
            Advance(*part, std::max(0.0, step));
        }
    }
    for (std::size_t i = 0; i < data.callbacks.size() && Alive(seq); ++i) {
        // Callbacks follow the parts and so see moved values. When one update passes several, they
        // run in the order added, not by time.
        auto& cb = data.callbacks[i];
        if (cb.fired || time + Tolerance(seq.duration) < cb.at) continue;
        cb.fired = true;
        if (cb.call) {
            // A copy, so the stored call remains for the next round. If it throws, the whole
            // sequence ends.
            auto call = cb.call;
            Guard(seq, call);
        }
    }
}

void TweenSystem::Rewind(Core& seq) {
    SequenceData& data = *seq.sequence;
    // Backwards, so the part added first has the last word on a shared target: with x going 0 to
    // 5, then 5 to 9, x is set to 5 and then to 0.
    for (auto it = data.parts.rbegin(); it != data.parts.rend(); ++it) {
        it->clock = 0;
        Core* part = Find(it->id);
        if (!part) continue;
        part->finished = false;
        part->position = 0;
        part->delayElapsed = 0;
        part->completed = 0;
        part->remaining = part->loopsAtStart;
        // completed is 0 by now, so a Back part goes to its start; an odd count would put it at
        // its end.
        if (part->started && part->driver) ApplyAt(*part, 0.0);
    }
    for (auto& cb : data.callbacks) cb.fired = false;
}

void TweenSystem::Update(float deltaTime, float realDeltaTime) {
    ++updating;
    // Tweens made during this pass are left for the next one.
    const std::size_t count = active.size();
    // Indexed because a callback may add tweens and make active move its storage.
    for (std::size_t i = 0; i < count; ++i) {
        Core& c = *slots[active[i]];
        if (c.killed || c.parent) continue;
        if (!Alive(c)) {
            KillCore(c);
            continue;
        }
        const double dt = c.unscaled ? realDeltaTime : deltaTime;
        // A step of 0 neither starts a tween nor calls back, yet the check above still ends
        // orphans while time stands still.
        if (dt > 0) Advance(c, dt);
    }
    --updating;
    Compact();
}

void TweenSystem::Frame(float deltaTime) {
    Update(deltaTime, Time::RealDeltaTime());
}

void TweenSystem::Shutdown() {
    // active lists parts as well, so sequences need no walk of their own.
    for (const std::uint32_t slot : active) slots[slot]->killed = true;
    live = 0;
    Compact();
}

}  // namespace engine
