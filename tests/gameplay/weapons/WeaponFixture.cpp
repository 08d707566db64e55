/*
 * Counts live shots by walking the object tree down from the level runtime's own object, so a
 * projectile parented elsewhere is not counted.
 */
#include "tests/gameplay/weapons/WeaponFixture.h"

#include <functional>

#include "gameplay/weapons/Bullet.h"

namespace weapons_test {

int WeaponFixture::CountBullets() const {
    int n = 0;
    std::function<void(engine::SceneObject*)> walk = [&](engine::SceneObject* go) {
        if (go->GetComponent<Bullet>()) ++n;
        for (const auto& child : go->Children()) walk(child.get());
    };
    walk(runtime->GetSceneObject());
    return n;
}

}  // namespace weapons_test
