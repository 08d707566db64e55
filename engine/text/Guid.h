#pragma once

#include <string>

namespace engine {

// Random identifiers for things that must not collide across devices and runs.
class Guid {
public:
    // A new random (version 4) GUID: 36 lowercase characters "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx".
    static std::string NewText();
};

}  // namespace engine
