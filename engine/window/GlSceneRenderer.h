#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "engine/window/GlGlyphPages.h"
#include "engine/window/GlProgram.h"
#include "engine/window/SceneFrame.h"
#include "engine/window/StillSolids.h"

namespace engine {

class Mesh;
class RenderTexture;

// Draws a scene frame with OpenGL 3.3: solids lit by the frame's sun and the ambient light, soft
// ground shadows under the cars, camera-facing particle squares, ribbons and 3D texts, each camera
// into its viewport (or its render texture) with its clear, fog and the world bend. Needs a
// current GL context for its whole life.
class GlSceneRenderer {
public:
    // What the last Draw handed to GL for solids, every camera together: the software renderer's
    // cost follows the triangles, before its back faces are dropped.
    struct SolidsSent {
        int draws = 0;
        std::size_t triangles = 0;
    };

    // Glyph pages come from `glyphPages`, which the UI renderer may share.
    explicit GlSceneRenderer(std::shared_ptr<GlGlyphPages> glyphPages = std::make_shared<GlGlyphPages>());
    ~GlSceneRenderer();
    GlSceneRenderer(const GlSceneRenderer&) = delete;
    GlSceneRenderer& operator=(const GlSceneRenderer&) = delete;

    bool Init(std::string& problem);
    // Cameras without a render texture draw into `framebuffer`, which is width x height pixels.
    void Draw(const SceneFrame& frame, GLuint framebuffer, int width, int height);
    // The colour texture a camera drew `texture` into, rows bottom-up; 0 when no camera has drawn
    // into it since it was made.
    GLuint TargetColor(const RenderTexture* texture) const;
    const SolidsSent& LastSent() const { return sent; }

private:
    struct MeshBuffers {
        std::weak_ptr<Mesh> mesh;
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei vertexCount = 0;  // corners drawn: indices when indexed
        bool indexed = false;
        std::uint64_t signature = 0;  // the mesh's stamp when uploaded
        bool opaque = true;           // no vertex colour lets anything behind show through
        bool closed = false;          // its inner side is never seen: back faces may be skipped
    };
    // What one compiled form of a shader leaves out: fog of other modes, the light, the twist.
    struct Variant {
        int fogMode = 0;  // 0: no fog, else the render settings' fog mode
        bool trilight = false, lit = false, twist = false;
        int Key() const;
    };
    // A still group's world-space corners in one form, as built from the group's stamp.
    struct GroupBuffers {
        std::uint64_t stamp = 0;
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei indexCount = 0;
        std::vector<std::pair<std::size_t, std::size_t>> ranges;  // each member's indices
    };
    struct TargetBuffers {
        std::weak_ptr<RenderTexture> texture;
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };

    void DrawCamera(const SceneFrame& frame, std::size_t cameraIndex, GLuint framebuffer);
    const MeshBuffers* Buffers(const std::shared_ptr<Mesh>& mesh);
    const GroupBuffers& Buffers(const StillSolids::Group& group, MeshForm form);
    GLuint TargetFramebuffer(const std::shared_ptr<RenderTexture>& texture);
    void DrawStream(const std::vector<float>& vertices, GLenum mode);
    const GlProgram* BuildProgram(bool text, const Variant& variant, std::string& problem);
    const GlProgram* Program(bool text, const Variant& variant);
    void DrawShadows(const SceneFrame& frame, const SceneCameraView& camera, const GlProgram& flat);
    void DrawTexts(const SceneFrame& frame, const SceneCameraView& camera, int fogMode, bool twist);
    void SyncGlyphPages();
    void Prune();

    std::map<int, std::unique_ptr<GlProgram>> solidPrograms, textPrograms;
    GLuint streamVao = 0, streamVbo = 0;
    GLuint textVao = 0, textVbo = 0;
    std::shared_ptr<GlGlyphPages> glyphPages;
    std::map<const Mesh*, MeshBuffers> meshes;
    StillSolids still;
    std::map<std::pair<std::uint64_t, MeshForm>, GroupBuffers> groupBuffers;  // by group id and form
    std::map<const RenderTexture*, TargetBuffers> targets;
    SolidsSent sent;
};

}  // namespace engine
