#include "gameplay/boss/Grenade.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collision.h"
#include "gameplay/actors/Actor.h"

void Grenade::OnContactBegin(const engine::Collision& collision) {
    if (isDestroy || !collision.sceneObject) return;
    // Only the struck object itself counts, not the parents of a car's part.
    Actor* target = collision.sceneObject->GetComponent<Actor>();
    if (!target || target->isHost == isHost) return;
    Hurt(target);
    const engine::Vector3 at =
        collision.contacts.empty() ? GetTransform()->GetPosition() : collision.contacts.front().point;
    Explode(at, 3);
}
