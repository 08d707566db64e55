#pragma once

#include <functional>
#include <utility>

#include "engine/math/Math.h"

namespace engine {

// What a tween moves. The tween library calls Start once when the tween first runs (after its
// delay), then Apply with the eased progress each update. Other modules drive their own objects by
// handing the library a driver, or a getter and setter through Tweens::To.
class TweenDriver {
public:
    virtual ~TweenDriver() = default;
    // Takes the start value (a tween without an explicit start begins where its target stands).
    virtual void Start() {}
    // `t` is the eased progress: 0 at the start, 1 at the end, beyond either for overshooting eases.
    virtual void Apply(float t) = 0;
    // An incremental loop ended: the next loop starts where this one ended and goes as far again.
    virtual void Increment() {}
};

// How the tween library interpolates and steps a value kind.
template <class T>
struct TweenTraits {
    static T Lerp(const T& a, const T& b, float t) { return a + (b - a) * t; }
    static T Next(const T& from, const T& to) { return to + (to - from); }
};

template <>
struct TweenTraits<Color> {
    static Color Lerp(const Color& a, const Color& b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    static Color Next(const Color& from, const Color& to) {
        return {to.r * 2 - from.r, to.g * 2 - from.g, to.b * 2 - from.b, to.a * 2 - from.a};
    }
};

// Rotations take the shorter way round.
template <>
struct TweenTraits<Quaternion> {
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) { return Quat::Slerp(a, b, t); }
    static Quaternion Next(const Quaternion& from, const Quaternion& to) {
        return (to * Quat::Inverse(from)) * to;
    }
};

// A value going from a start to an end, handed to a setter at each update.
template <class T>
class ValueDriver : public TweenDriver {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    // Starts where `getter` says when the tween starts.
    ValueDriver(Getter getter, Setter setter, T to)
        : getter(std::move(getter)), setter(std::move(setter)), from(to), to(to), current(to) {}
    // Starts at `from`.
    ValueDriver(T from, T to, Setter setter) : setter(std::move(setter)), from(from), to(to), current(from) {}

    void Start() override {
        if (getter) from = getter();
        current = from;
    }
    void Apply(float t) override {
        current = TweenTraits<T>::Lerp(from, to, t);
        if (setter) setter(current);
    }
    void Increment() override {
        const T next = TweenTraits<T>::Next(from, to);
        from = to;
        to = next;
    }

    const T& Current() const { return current; }
    const T& From() const { return from; }
    const T& To() const { return to; }

private:
    Getter getter;
    Setter setter;
    T from;
    T to;
    T current;
};

}  // namespace engine
