#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/TextMesh.h"
#include "engine/math/Math.h"
#include "engine/render/Bounds.h"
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

// Whether a camera with `cullingMask` draws what lies on `layer`; a layer no mask can name always shows.
inline bool LayerShows(int cullingMask, int layer) {
    return layer < 0 || layer > 31 || (cullingMask & (1 << layer)) != 0;
}

// A mesh placed in the world with one flat colour.
struct SceneSolid {
    std::shared_ptr<Mesh> mesh;
    Matrix4 model{1.0f};
    Color color;
    bool lit = true;
    int layer = 0;
    // The mesh's box in the world, for skipping solids no camera can see; none: always drawn.
    std::optional<Bounds> bounds;
    // The instance id of the renderer it comes from, the same from frame to frame, so a solid that
    // stays as it is can be drawn together with its like; 0: none, always drawn alone.
    std::uint64_t source = 0;
};

// A camera-facing square, for one particle: its place, edge length and colour.
struct SceneSprite {
    Vector3 center{0, 0, 0};
    float size = 0.5f;
    Color color;
    int layer = 0;
};

// A 3D text at its world place, drawn facing the camera with the window's glyphs.
struct SceneText {
    std::string text;
    Vector3 position{0, 0, 0};
    float lineHeight = 1.0f;  // world units from one line to the next
    Color color{1, 1, 1, 1};
    TextPivot anchor = TextPivot::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;
    int layer = 0;
};

// A soft dark patch lying on the ground under a car: a rectangle given by its centre and two
// half-axes along the ground, darkest in the middle.
struct SceneShadow {
    Vector3 center{0, 0, 0};
    Vector3 halfRight{1, 0, 0}, halfForward{0, 0, 1};
    float darkness = 0.5f;  // alpha at the centre
    int layer = 0;
};

// The sun the frame is shaded from: the way towards it and its colour times intensity. Without
// one, lit surfaces take the ambient light alone.
struct SceneLight {
    bool present = false;
    Vector3 towardsLight{0, 1, 0};
    Vector3 radiance{0, 0, 0};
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
    std::vector<SceneText> texts;
    std::vector<SceneShadow> shadows;
    SceneLight light;
    RenderSettings::State settings;
    Color skyColor{0.19f, 0.3f, 0.47f, 1.0f};
    WorldCurve curve;
};

}  // namespace engine
