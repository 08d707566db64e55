#pragma once

#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Rect.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class Mesh;
class RenderTexture;

// One camera's view as the window draws it: matrices for a right-handed clip space, the pixel
// rectangle it fills (bottom-left origin) and how it clears.
struct SceneCameraView {
    Matrix4 view{1.0f};
    Matrix4 projection{1.0f};
    Vector3 position{0, 0, 0};
    Vector3 right{1, 0, 0}, up{0, 1, 0};  // world axes of the view, for camera-facing sprites
    Rect pixelRect;
    Backdrop backdrop = Backdrop::Sky;
    Color clearColor;
    bool fog = false;  // whether fog was on while the engine drew this camera
    int cullingMask = ~0;
    std::shared_ptr<RenderTexture> target;  // none: the window itself
};

// A mesh placed in the world with one flat colour.
struct SceneSolid {
    std::shared_ptr<Mesh> mesh;
    Matrix4 model{1.0f};
    Color color;
    bool lit = true;
    int layer = 0;
};

// A camera-facing square, for particles.
struct SceneSprite {
    Vector3 center{0, 0, 0};
    float size = 0.5f;
    Color color;
    int layer = 0;
};

// Trails and lines as a triangle strip already widened in the world: two vertices per point.
struct SceneStrip {
    std::vector<Vector3> vertices;
    std::vector<Color> colors;
    int layer = 0;
};

// The world bend the game's shaders apply around the camera, from the shader globals.
struct WorldCurve {
    float x = 0, y = 0, z = 0;
};

// Everything of the running engine that one frame draws of the 3D world.
struct SceneFrame {
    std::vector<SceneCameraView> cameras;  // in drawing order
    std::vector<SceneSolid> solids;
    std::vector<SceneSprite> sprites;
    std::vector<SceneStrip> strips;
    RenderSettings::State settings;
    Color skyColor{0.19f, 0.3f, 0.47f, 1.0f};
    WorldCurve curve;
};

}  // namespace engine
