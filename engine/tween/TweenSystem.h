#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

namespace engine {

struct ObjectLife;

// Runs every tween and delayed call of the running engine. It advances them right after the
// Update pass, by the scaled frame time (or the real one for unscaled tweens), so scaled tweens
// stand still while the time scale is 0. A tween first moves at the next update after it was made
// (one made by a tween callback waits for the update after the running one).
//
// Tweens belong to an owner object (optional): destroying the owner, or the transform a tween
// moves, ends the tween at the next update without any further callback.
class TweenSystem final : public EngineSystem {
public:
    static constexpr int kDefaultCapacity = 500;

    TweenSystem();
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The running engine's tween system, added on first use.
    static TweenSystem& Get();
    // The running engine's tween system, or none when it has none yet.
    static TweenSystem* Current();

    // Makes room for this many simultaneous tweens now. More still run: the storage then grows,
    // with a warning, so that no tween is ever dropped.
    void SetCapacity(int maxTweens);
    int Capacity() const { return capacity; }
    // The ease of tweens that don't set one (quadratic ease-out unless changed).
    void SetDefaultEase(Ease ease) { defaultEase = ease; }
    Ease DefaultEase() const { return defaultEase; }

    // A tween of `duration` seconds moving `driver`. `target` is the object the driver touches: its
    // destruction ends the tween too. A destroyed owner or target gives no tween.
    Tween Create(const Object* owner, std::unique_ptr<TweenDriver> driver, float duration,
                 const Object* target = nullptr);
    // Calls `callback` after `delay` seconds; with loops set, every `delay` seconds that many times.
    Tween CreateDelayedCall(const Object* owner, float delay, std::function<void()> callback);
    // An empty sequence (see Sequence).
    Tween CreateSequence(const Object* owner);

    // Ends tweens without callbacks. By owner: every tween the object owns (a transform stands for
    // its scene object). Answers how many ended.
    int Kill(const Object* owner);
    bool Kill(std::uint64_t id);
    int KillAll();
    int ActiveCount() const { return live; }
    bool IsTweening(const Object* owner) const;

    // Moves every tween on. The engine calls it once a frame; callers may also drive it by hand.
    void Update(float deltaTime, float realDeltaTime);

    FramePhase Phase() const override { return FramePhase::Tweens; }
    void Frame(float deltaTime) override;
    void Shutdown() override;

private:
    friend class Tween;
    friend class Sequence;

    struct SequenceData;
    struct Core {
        std::uint64_t id = 0;
        std::uint32_t generation = 0;
        bool inUse = false;
        bool killed = false;
        bool finished = false;  // a sequence part that played to its end
        bool started = false;
        bool unscaled = false;
        std::shared_ptr<ObjectLife> owner;
        std::shared_ptr<ObjectLife> target;
        std::unique_ptr<TweenDriver> driver;
        std::unique_ptr<SequenceData> sequence;
        std::uint64_t parent = 0;  // the sequence that plays this tween
        double delay = 0;
        double delayElapsed = 0;
        double duration = 0;
        double position = 0;         // seconds into the current loop
        long long remaining = 1;     // loops still to come, -1 endless
        long long loopsAtStart = 1;  // for replaying inside a sequence
        long long completed = 0;
        RepeatStyle repeatStyle = RepeatStyle::Again;
        Ease ease = Ease::OutQuad;
        std::function<void()> onUpdate;
        std::function<void()> onStepComplete;
        std::function<void()> onComplete;
    };

    enum class Place { End, WithLast, At };
    // Puts `child` (a tween not yet started and in no sequence) into `sequence`.
    bool SequenceAdd(std::uint64_t sequence, Place place, double at, std::uint64_t child);
    void SequenceAddCallback(std::uint64_t sequence, Place place, double at, std::function<void()> callback);
    void SequenceAddWait(std::uint64_t sequence, double seconds);

    Core& Allocate();
    Core* Find(std::uint64_t id) const;  // live or finished, not killed
    // The tween of that id in the running engine's system.
    static Core* FindCurrent(std::uint64_t id);
    // A transform's tweens belong to its scene object, so cancelling either cancels both.
    static const Object* OwnerOf(const Object* object);
    Tween Register(Core& core);
    void KillCore(Core& core);
    void Compact();
    void Grow();

    void Advance(Core& core, double dt);
    bool ApplyAt(Core& core, double progress);
    void Finish(Core& core);
    void SequenceGoto(Core& sequence, double time);
    void Rewind(Core& sequence);
    bool Alive(const Core& core) const;
    // Runs one callback slot; a callback that throws is logged and ends its tween.
    void Call(Core& core, std::function<void()> Core::*slot);
    template <class F>
    bool Guard(Core& core, F&& work);

    std::vector<std::unique_ptr<Core>> slots;
    std::vector<std::uint32_t> freeSlots;
    std::vector<std::uint32_t> active;  // in creation order
    std::vector<Core> deadCores;        // Compact's room, kept between frames
    int capacity = 0;
    int live = 0;
    int updating = 0;
    Ease defaultEase = Ease::OutQuad;
};

}  // namespace engine
