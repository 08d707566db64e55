#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Sequence.h"
#include "engine/tween/Spline.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenDriver.h"

namespace engine {

class Object;
class Transform;

struct PathOptions {
    PathType type = PathType::CatmullRom;
    bool local = false;         // the points are in the parent's space; moves the local position
    bool orientToPath = false;  // turns the transform to face along the path as it goes
};

// The tween library's calls. Every tween belongs to an owner (a transform's tweens to its scene
// object) and ends silently when the owner or the moved transform is destroyed; a destroyed owner
// or target gives an inactive descriptor. Tweens run on the running engine's TweenSystem.
class Tweens {
public:
    // Room for this many simultaneous tweens, made at once (the game asks for 2000 at start-up).
    static void SetCapacity(int maxTweens);

    // `callback` after `seconds`; with Repeat(n), every `seconds`, n times.
    static Tween DelayedCall(const Object* owner, float seconds, std::function<void()> callback);

    // A value going from `from` to `to`; read it with Tween::Value<T> or take it in `onValue`.
    template <class T>
    static Tween Value(const Object* owner, T from, T to, float duration,
                       std::function<void(const T&)> onValue = {}) {
        return Run(owner, std::make_unique<ValueDriver<T>>(from, to, std::move(onValue)), duration);
    }
    static Tween Float(const Object* owner, float from, float to, float duration,
                       std::function<void(const float&)> onValue = {}) {
        return Value<float>(owner, from, to, duration, std::move(onValue));
    }
    // The hook for anything with a getter and a setter: starts at what `getter` says when the
    // tween starts and ends at `to`.
    template <class T>
    static Tween To(const Object* owner, std::function<T()> getter, std::function<void(const T&)> setter,
                    T to, float duration) {
        return Run(owner, std::make_unique<ValueDriver<T>>(std::move(getter), std::move(setter), to),
                   duration);
    }
    // Any driver of the caller's own; `target` is an object the driver touches (none for none).
    static Tween Run(const Object* owner, std::unique_ptr<TweenDriver> driver, float duration,
                     const Object* target = nullptr);

    // Transforms (world or local position, rotation to Euler degrees or a quaternion, local scale).
    static Tween Move(Transform* transform, Vector3 to, float duration);
    static Tween MoveLocal(Transform* transform, Vector3 to, float duration);
    static Tween Rotate(Transform* transform, Vector3 eulerDegrees, float duration);
    static Tween RotateLocal(Transform* transform, Vector3 eulerDegrees, float duration);
    static Tween Rotate(Transform* transform, Quaternion to, float duration);
    static Tween RotateLocal(Transform* transform, Quaternion to, float duration);
    static Tween Scale(Transform* transform, Vector3 to, float duration);
    // Along a path from where the transform stands when the tween starts through `waypoints`.
    static Tween Path(Transform* transform, std::vector<Vector3> waypoints, float duration,
                      PathOptions options = {});

    static Sequence NewSequence(const Object* owner = nullptr);

    // Ends tweens without callbacks: all of an owner's (answers how many), one by id, or all.
    static int Kill(const Object* owner);
    static bool Kill(std::uint64_t id);
    static int KillAll();
    static bool IsTweening(const Object* owner);
    static int ActiveCount();
};

}  // namespace engine
