/*
 * Sets an absolute rotation worked out from the two positions alone, so repeated calls build up no
 * error and a moved target takes effect at the next call.
 */
#include "foundation/render/LookAtPosition.h"

#include "engine/core/SceneObject.h"
#include "engine/scene/FieldReader.h"

void LookAtPosition::LookAt() {
    engine::Transform* t = GetSceneObject()->GetTransform();
    const engine::Vector3 to = targetPos - t->GetPosition();
    if (glm::length(to) < 1e-6f) return;  // standing on the target: no direction to face
    t->SetRotation(engine::Quat::Facing(to, engine::Vec3::up));
}

void LookAtPosition::ReadFields(const engine::FieldReader& fields) {
    targetPos = fields.ReadVector3("targetPos", targetPos);
}
