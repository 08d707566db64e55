/*
 * Judges a swipe only when the followed finger lifts: SoloFinger supplies the start, end and time,
 * Process checks length, duration and speed, and DirectionOf picks the nearest allowed direction.
 * A move that fits no direction raises nothing.
 */
#include "engine/input/SwipeRecognizer.h"

#include <cmath>
#include <limits>

#include "engine/scene/FieldReader.h"

namespace engine {

SwipeDirection SwipeRecognizer::DirectionOf(const Vector2& move) const {
    if (move == Vector2(0, 0)) return SwipeDirection::None;
    const float angle = std::atan2(move.y, move.x) * Maths::kDegPerRad;  // -180..180, 0 = right, 90 = up
    struct Axis {
        float degrees;
        SwipeDirection direction;
        bool diagonal;
    };
    static constexpr Axis axes[] = {
        {0, SwipeDirection::Right, false},       {90, SwipeDirection::Up, false},
        {180, SwipeDirection::Left, false},      {-90, SwipeDirection::Down, false},
        {45, SwipeDirection::UpperRight, true},  {135, SwipeDirection::UpperLeft, true},
        {-45, SwipeDirection::LowerRight, true}, {-135, SwipeDirection::LowerLeft, true},
    };
    SwipeDirection best = SwipeDirection::None;
    float bestDeviation = std::numeric_limits<float>::max();
    for (const Axis& a : axes) {
        if (a.diagonal && !allowDiagonals) continue;
        // The gap is taken around the circle: a move at -179 degrees is 1 degree from Left at 180,
        // not 359.
        const float deviation = std::fabs(Maths::AngleGap(angle, a.degrees));
        if (deviation < bestDeviation) {
            bestDeviation = deviation;
            best = a.direction;
        }
    }
    // The small slack keeps rounding from rejecting a move right on the limit, such as 45 degrees
    // with the default deviation and no diagonals. On an exact tie the direction listed first
    // wins.
    return bestDeviation <= maxAngleDeviation + 1e-4f ? best : SwipeDirection::None;
}

void SwipeRecognizer::Process(const FingerFrame& frame) {
    const SoloFinger::Step step = finger.Update(frame);
    // Once cancelled, the finger's later lift gives Idle instead of Released.
    if (step == SoloFinger::Step::Held && frame.now - finger.StartTime() > maxDuration) {
        finger.Cancel();
        return;
    }
    if (step != SoloFinger::Step::Released) return;
    const float duration = frame.now - finger.StartTime();
    const Vector2 move = finger.Position() - finger.Start();
    const float distance = glm::length(move);
    // A touch and lift at the same time value count as infinitely fast, which avoids a division by
    // zero and passes `minVelocity`.
    const float velocity = duration > 0 ? distance / duration : std::numeric_limits<float>::infinity();
    if (distance < minDistance || duration > maxDuration || velocity < minVelocity) return;
    const SwipeDirection direction = DirectionOf(move);
    if (direction == SwipeDirection::None) return;
    SwipeGesture g;
    finger.Fill(g, frame.now);
    g.duration = duration;
    g.move = move;
    g.direction = direction;
    g.velocity = velocity;
    Raise(g);
}

void SwipeRecognizer::ReadFields(const FieldReader& fields) {
    GestureRecognizer::ReadFields(fields);
    minDistance = fields.ReadFloat("minDistance", minDistance);
    maxDuration = fields.ReadFloat("maxDuration", maxDuration);
    minVelocity = fields.ReadFloat("minVelocity", minVelocity);
    maxAngleDeviation = fields.ReadFloat("maxAngleDeviation", maxAngleDeviation);
    allowDiagonals = fields.ReadBool("allowDiagonals", allowDiagonals);
}

}  // namespace engine
