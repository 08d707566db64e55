/*
 * Starts, ends and counts tweens by handing requests to the TweenSystem. The calls that move, turn
 * or scale a transform first wrap it in a driver, either a ValueDriver over a getter and setter
 * pair or a PathDriver over a spline, and both reach the transform through a handle. Starting a
 * tween goes through TweenSystem::Get, while ending or counting goes through TweenSystem::Current,
 * which may be null and then answers false or zero. A transform that is already destroyed gives a
 * warning and an inactive tween.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {

// Transform tweens reach their transform through a handle, so a destroyed one is never touched.
template <class T>
Tween TransformValue(Transform* transform, T to, float duration, T (Transform::*get)() const,
                     void (Transform::*set)(const T&)) {
    if (!Object::IsAlive(transform)) {
        Log::Warning("No transform tween started: the transform is already destroyed");
        return {};
    }
    // The lambdas copy this handle and test it on each call, because the transform can be
    // destroyed between the check above and a later step. The getter then answers a default T and
    // the setter does nothing.
    Handle<Transform> h(transform);
    auto getter = [h, get]() { return h ? ((*h).*get)() : T{}; };
    auto setter = [h, set](const T& v) {
        if (h) ((*h).*set)(v);
    };
    return Tweens::Run(transform, std::make_unique<ValueDriver<T>>(getter, setter, to), duration, transform);
}

// Walks a spline made when the tween starts, from the transform's position then.
class PathDriver final : public TweenDriver {
public:
    PathDriver(Handle<Transform> transform, std::vector<Vector3> waypoints, PathOptions options)
        : transform(std::move(transform)), waypoints(std::move(waypoints)), options(options) {}

    // Must run before Apply, which reads the spline built here. The transform's current position
    // becomes the first point, so three waypoints make a spline of four points. The waypoints are
    // copied, not moved, so a second Start can build the path again from a new position.
    void Start() override {
        if (!transform) return;
        std::vector<Vector3> points;
        points.reserve(waypoints.size() + 1);
        points.push_back(options.local ? transform->GetLocalPosition() : transform->GetPosition());
        points.insert(points.end(), waypoints.begin(), waypoints.end());
        spline = Spline(std::move(points), options.type);
    }

    void Apply(float t) override {
        if (!transform) return;
        // The point is in the parent's space or the world's according to options.local, the same
        // choice Start made for the first point. The two must agree or the transform would jump.
        const Vector3 at = spline.PointAt(t);
        options.local ? transform->SetLocalPosition(at) : transform->SetPosition(at);
        if (!options.orientToPath) return;
        const Vector3 along = spline.TangentAt(t);
        // The limit is on the squared length, so it stands for a length of 1e-6. Normalizing a
        // shorter tangent would give a meaningless direction.
        if (Vec3::LengthSquared(along) < 1e-12f) return;  // standing still: keep the last facing
        const Quaternion facing = Quat::Facing(Vec3::Normalized(along));
        options.local ? transform->SetLocalRotation(facing) : transform->SetRotation(facing);
    }

private:
    Handle<Transform> transform;
    std::vector<Vector3> waypoints;
    PathOptions options;
    Spline spline;
};

}  // namespace

void Tweens::SetCapacity(int maxTweens) {
    TweenSystem::Get().SetCapacity(maxTweens);
}

Tween Tweens::DelayedCall(const Object* owner, float seconds, std::function<void()> callback) {
    return TweenSystem::Get().CreateDelayedCall(owner, seconds, std::move(callback));
}

Tween Tweens::Run(const Object* owner, std::unique_ptr<TweenDriver> driver, float duration,
                  const Object* target) {
    return TweenSystem::Get().Create(owner, std::move(driver), duration, target);
}

Tween Tweens::Move(Transform* transform, Vector3 to, float duration) {
    return TransformValue<Vector3>(transform, to, duration, &Transform::GetPosition, &Transform::SetPosition);
}

Tween Tweens::MoveLocal(Transform* transform, Vector3 to, float duration) {
    return TransformValue<Vector3>(transform, to, duration, &Transform::GetLocalPosition,
                                   &Transform::SetLocalPosition);
}

// The angles become a quaternion before the tween starts, so whole turns are lost: 360 degrees
// about one axis is the same orientation as 0.
Tween Tweens::Rotate(Transform* transform, Vector3 eulerDegrees, float duration) {
    return Rotate(transform, Quat::Euler(eulerDegrees), duration);
}

Tween Tweens::RotateLocal(Transform* transform, Vector3 eulerDegrees, float duration) {
    return RotateLocal(transform, Quat::Euler(eulerDegrees), duration);
}

Tween Tweens::Rotate(Transform* transform, Quaternion to, float duration) {
    return TransformValue<Quaternion>(transform, to, duration, &Transform::GetRotation,
                                      &Transform::SetRotation);
}

Tween Tweens::RotateLocal(Transform* transform, Quaternion to, float duration) {
    return TransformValue<Quaternion>(transform, to, duration, &Transform::GetLocalRotation,
                                      &Transform::SetLocalRotation);
}

Tween Tweens::Scale(Transform* transform, Vector3 to, float duration) {
    return TransformValue<Vector3>(transform, to, duration, &Transform::GetLocalScale,
                                   &Transform::SetLocalScale);
}

Tween Tweens::Path(Transform* transform, std::vector<Vector3> waypoints, float duration,
                   PathOptions options) {
    // Checked here because this call builds its own driver and does not pass through
    // TransformValue.
    if (!Object::IsAlive(transform)) {
        Log::Warning("No path tween started: the transform is already destroyed");
        return {};
    }
    return Run(transform,
               std::make_unique<PathDriver>(Handle<Transform>(transform), std::move(waypoints), options),
               duration, transform);
}

Sequence Tweens::NewSequence(const Object* owner) {
    return Sequence(TweenSystem::Get().CreateSequence(owner));
}

// With no current system there is nothing to end, so the answer is 0.
int Tweens::Kill(const Object* owner) {
    TweenSystem* s = TweenSystem::Current();
    return s ? s->Kill(owner) : 0;
}

bool Tweens::Kill(std::uint64_t id) {
    TweenSystem* s = TweenSystem::Current();
    return s && s->Kill(id);
}

int Tweens::KillAll() {
    TweenSystem* s = TweenSystem::Current();
    return s ? s->KillAll() : 0;
}

bool Tweens::IsTweening(const Object* owner) {
    TweenSystem* s = TweenSystem::Current();
    return s && s->IsTweening(owner);
}

int Tweens::ActiveCount() {
    TweenSystem* s = TweenSystem::Current();
    return s ? s->ActiveCount() : 0;
}

}  // namespace engine
