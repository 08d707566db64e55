/*
 * Ties a gesture recogniser's life to the input system. Waking may move its root object into the
 * persistent scene, activation enrols it for the per-frame fingers, and deactivation withdraws it
 * and drops a half-made gesture. The field that controls the move is looked at only on waking, so
 * a later change to it moves nothing.
 */
#include "engine/input/GestureRecognizer.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Gesture.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/FieldReader.h"

namespace engine {

const char* SwipeDirectionName(SwipeDirection direction) {
    switch (direction) {
        case SwipeDirection::None:
            return "None";
        case SwipeDirection::Left:
            return "Left";
        case SwipeDirection::Right:
            return "Right";
        case SwipeDirection::Up:
            return "Up";
        case SwipeDirection::Down:
            return "Down";
        case SwipeDirection::UpperLeft:
            return "UpperLeft";
        case SwipeDirection::UpperRight:
            return "UpperRight";
        case SwipeDirection::LowerLeft:
            return "LowerLeft";
        case SwipeDirection::LowerRight:
            return "LowerRight";
    }
    return "None";
}

void GestureRecognizer::ReadFields(const FieldReader& fields) {
    keepAcrossScenes = fields.ReadBool("keepAcrossScenes", keepAcrossScenes);
}

void GestureRecognizer::Wake() {
    if (!keepAcrossScenes) return;
    SceneObject* root = GetSceneObject();
    while (root->GetParent()) root = root->GetParent();
    Engine& engine = Engine::Instance();
    // The root is what gets kept, so parents and siblings come along; one already in the
    // persistent scene is left alone.
    if (root->GetScene() != engine.PersistentScene()) engine.KeepAcrossLoads(root);
}

void GestureRecognizer::OnActivated() {
    InputSystem::Get().AddRecognizer(this);
}

void GestureRecognizer::OnDeactivated() {
    // Get() would add an input system where there is none; leaving needs only one that already
    // exists.
    if (auto* system = Engine::Instance().FindSystem<InputSystem>()) system->RemoveRecognizer(this);
    Reset();
}

}  // namespace engine
