#pragma once

#include <cstdint>

namespace engine {

// Grows on every change to what a walk of the scenes finds: an object or component made, freed or
// asked to be destroyed, enabled or disabled, activated or deactivated, moved to another parent or
// place among its siblings, a scene made or unloaded. Whatever was gathered by such a walk stays
// good (pointers included) while the stamp it was taken at holds.
class SceneTreeStamp {
public:
    static std::uint64_t Now() { return count; }
    static void Bump() { ++count; }

private:
    static inline std::uint64_t count = 0;
};

}  // namespace engine
