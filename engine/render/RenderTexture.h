#pragma once

#include "engine/render/Texture.h"

namespace engine {

// An off-screen picture a camera draws into; headless it is a size and a created flag.
class RenderTexture final : public Texture {
public:
    RenderTexture(int width, int height, int depth = 24) : Texture(width, height), depth(depth) {}

    int Depth() const { return depth; }
    bool Create() { return created = true; }
    void Release() { created = false; }
    bool IsCreated() const { return created; }

private:
    int depth;
    bool created = false;
};

}  // namespace engine
