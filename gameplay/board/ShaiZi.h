#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class RigidBody;
}

// The physical die of the board: thrown with a random tumble, it reads the face on top once its
// body has slept long enough, moves the player's robot by that count, sends the candy of the throw
// to the board window and removes itself. A chosen-count die names every face with that count.
class ShaiZi : public engine::Behaviour {
public:
    static constexpr int SleepFrames = 10;

    engine::Handle<engine::RigidBody> rigid;
    int sleepFrameCount = SleepFrames;  // sleeping frames still to wait

    void Wake() override;
    // Throws the die; once, right after the component is added.
    void Use();
    void Update() override;

    // The count of the face child standing highest; 0 when the die has no readable face.
    static int TopFace(const engine::Transform* die);
};
