#pragma once

#include <vector>

#include "engine/render/Mesh.h"
#include "engine/window/SceneFrame.h"

namespace engine {

class Camera;

// Reads what the running engine keeps of the 3D world (cameras, renderers, particles, trails,
// lines, 3D texts, the sun and the cars' ground shadows) into a frame a window can draw, without
// touching any graphics device.
class SceneWalk {
public:
    // The cameras the engine drew in its last frame, in that order, and everything visible.
    static SceneFrame Collect();

    static SceneCameraView ViewOf(const Camera& camera, bool fog);

    // Whether anything inside `bounds` (a world box) can show in `camera`'s picture: false when the
    // box, bent as the frame's world curve bends it, lies wholly outside the view, or wholly past a
    // linear fog's end in front of a backdrop of the fog's own colour. Errs towards true.
    static bool CanSee(const SceneFrame& frame, const SceneCameraView& camera, const Bounds& bounds);

    // The form of `solid`'s mesh that `camera` draws: its far form where the mesh's finest details
    // (Mesh::FarDetail wide) would cover under a pixel of the camera's picture at the solid's
    // nearest point, else the mesh itself. Orthographic cameras show everything at one size and
    // keep the full form.
    static const std::shared_ptr<Mesh>& DrawnForm(const SceneSolid& solid, const SceneCameraView& camera);
    // The form `camera` draws of models whose nearest point is `nearest`, by the same rule.
    static MeshForm FormAt(const Vector3& nearest, const SceneCameraView& camera);

    // A flat ribbon through `points`, `widths` and `colors` (one each per point), turned to face up
    // where it can, so skid marks lie on the road. Fewer than two points make no strip.
    static SceneStrip Ribbon(const std::vector<Vector3>& points, const std::vector<float>& widths,
                             const std::vector<Color>& colors, int layer);
};

}  // namespace engine
