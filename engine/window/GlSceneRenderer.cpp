/*
 * Draws a SceneFrame with OpenGL, camera by camera, into the given framebuffer or a camera's own
 * render texture. Draw updates the still groups, frees buffers whose owners are gone, and then
 * DrawCamera clears, culls and draws: opaque solids, shadows, see-through solids, strips, sprites
 * and last the 3D texts. Shader variants, mesh buffers, baked groups and render targets are made
 * on first need and kept in maps between frames. Init has to succeed before Draw, since it makes
 * the vertex arrays that streamed geometry and texts go through.
 */
#include "engine/window/GlSceneRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/text/Utf8.h"
#include "engine/ui/FontAtlas.h"
#include "engine/window/SceneWalk.h"

namespace engine {
namespace {

// 3 + 3 + 4 floats, 40 bytes a vertex. PushVertex, SetUpLayout, the vertex shader's locations and
// the vertices from StillSolids::Bake all have to agree on it.
constexpr int FloatsPerVertex = 10;  // position, normal, colour

// The world bend mirrors the game's own ConvertToCurvePos, so bars and markers it places on the
// bent road stay on it.
#define SCENE_BEND                                                                     \
    "uniform vec3 uCurve;\n"                                                           \
    "uniform vec3 uCameraPosition;\n"                                                  \
    "vec3 Bend(vec3 p) {\n"                                                            \
    "    float a = (p.z - uCameraPosition.z) * 0.01;\n"                                \
    "#if TWIST\n"                                                                      \
    "    float theta = 2.0 * uCurve.z * max(a, 0.0);\n"                                \
    "    return vec3(32.0 * uCurve.x * a * a + p.x * cos(theta) - p.y * sin(theta),\n" \
    "                uCurve.y * a * a + p.y * cos(theta) + p.x * sin(theta), p.z);\n"  \
    "#else\n"                                                                          \
    "    return vec3(32.0 * uCurve.x * a * a + p.x, uCurve.y * a * a + p.y, p.z);\n"   \
    "#endif\n"                                                                         \
    "}\n"

// Linear, exponential and squared exponential fog by the eye distance, as the render settings say.
// Each mode is its own program: the software rasteriser runs every side of a branch.
#define SCENE_FOG                                                                              \
    "uniform vec3 uFogColor;\n"                                                                \
    "uniform float uFogDensity;\n"                                                             \
    "uniform float uFogStart;\n"                                                               \
    "uniform float uFogEnd;\n"                                                                 \
    "vec3 Fogged(vec3 rgb, float distance) {\n"                                                \
    "#if FOG_MODE == 0\n"                                                                      \
    "    return rgb;\n"                                                                        \
    "#else\n"                                                                                  \
    "#if FOG_MODE == 1\n"                                                                      \
    "    float f = clamp((uFogEnd - distance) / max(uFogEnd - uFogStart, 0.001), 0.0, 1.0);\n" \
    "#elif FOG_MODE == 2\n"                                                                    \
    "    float f = exp(-uFogDensity * distance);\n"                                            \
    "#else\n"                                                                                  \
    "    float f = exp(-pow(uFogDensity * distance, 2.0));\n"                                  \
    "#endif\n"                                                                                 \
    "    return mix(uFogColor, rgb, f);\n"                                                     \
    "#endif\n"                                                                                 \
    "}\n"

// Solids are shaded at their corners: the model generator's faces are flat, so a face's corners
// share its normal and the light is the same at every pixel of it; the rasteriser then only
// carries a colour (and the eye distance where there is fog) across each triangle.
const char* const VertexSource = SCENE_BEND R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec4 uColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uSky;
uniform vec3 uEquator;
uniform vec3 uGround;
out vec4 vColor;
#if FOG_MODE != 0
out float vDistance;
#endif
void main() {
    vec3 world = Bend((uModel * vec4(aPosition, 1.0)).xyz);
    vec4 eye = uView * vec4(world, 1.0);
    vec4 color = uColor * aColor;
#if LIT
    vec3 n = normalize(mat3(uModel) * aNormal);
#if TRILIGHT
    vec3 ambient = n.y >= 0.0 ? mix(uEquator, uSky, n.y) : mix(uEquator, uGround, -n.y);
#else
    vec3 ambient = uAmbient;
#endif
    color.rgb *= ambient + uLightColor * max(dot(n, uToLight), 0.0);
#endif
    vColor = color;
#if FOG_MODE != 0
    vDistance = length(eye.xyz);
#endif
    gl_Position = uProjection * eye;
}
)";

// Fog changes the colour and leaves alpha alone, so a see-through solid keeps its blend weight in
// the distance. `vDistance` exists under the same condition as in the vertex shader; the two have
// to match for the link to succeed.
const char* const FragmentSource = SCENE_FOG R"(
in vec4 vColor;
#if FOG_MODE != 0
in float vDistance;
#endif
out vec4 fragColor;
void main() {
#if FOG_MODE != 0
    fragColor = vec4(Fogged(vColor.rgb, vDistance), vColor.a);
#else
    fragColor = vColor;
#endif
}
)";

// 3D texts: glyph coverage from the window's font atlas times the text's colour, bent and fogged
// like the solids around them.
const char* const TextVertexSource = SCENE_BEND R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
out float vDistance;
void main() {
    vec4 eye = uView * vec4(Bend(aPosition), 1.0);
    vUv = aUv;
    vColor = aColor;
    vDistance = length(eye.xyz);
    gl_Position = uProjection * eye;
}
)";

// A glyph page has one channel, so coverage arrives in red; it scales alpha and not the colour,
// which keeps glyph edges from darkening.
const char* const TextFragmentSource = SCENE_FOG R"(
in vec2 vUv;
in vec4 vColor;
in float vDistance;
uniform sampler2D uGlyphs;
out vec4 fragColor;
void main() {
    vec4 color = vec4(vColor.rgb, vColor.a * texture(uGlyphs, vUv).r);
    color.rgb = Fogged(color.rgb, vDistance);
    fragColor = color;
}
)";

// 3 + 2 + 4 floats; Init sets the attributes at float offsets 0, 3 and 5 to match.
constexpr int TextFloatsPerVertex = 9;  // position, glyph page place, colour
// Glyphs are rasterised at this many pixels whatever their size in the world; sharp enough for a
// bar number filling a good part of the screen.
constexpr int TextPixelSize = 48;
// Line distance over the asked pixel size, as the UI lays out its lines.
constexpr float TextLineSpacing = 1.2f;
// Corners of a ground shadow's soft fan.
constexpr int ShadowRim = 16;

void SetColor(GLint at, const Color& c) {
    glUniform4f(at, c.r, c.g, c.b, c.a);
}
// The scaled colour is not clamped, so an intensity above 1 reaches the shader as it is.
void SetRgb(GLint at, const Color& c, float scale = 1.0f) {
    glUniform3f(at, c.r * scale, c.g * scale, c.b * scale);
}

// Appends one vertex in the order SetUpLayout describes. Unlit geometry still has to pass some
// normal, or every later vertex in the buffer would be shifted.
void PushVertex(std::vector<float>& out, const Vector3& p, const Vector3& n, const Color& c) {
    out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a});
}

// A vertex array with its vertex buffer and, unless 0, its index buffer.
void DeleteArrays(GLuint vao, GLuint vbo, GLuint ebo) {
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    if (ebo) glDeleteBuffers(1, &ebo);
}

// Records the attributes in the bound vertex array, reading from the buffer bound to
// GL_ARRAY_BUFFER, so both have to be bound before the call. The byte offsets are 0, 12 and 24.
void SetUpLayout() {
    const GLsizei stride = FloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
}

// What both programs share: the camera, the world bend and the fog.
void SetViewUniforms(const GlProgram& p, const SceneFrame& frame, const SceneCameraView& camera) {
    // The program has to be in use. A variant compiles some of these uniforms out; their location
    // is then -1, which GL ignores, so the caller need not ask which variant it has.
    const RenderSettings::State& s = frame.settings;
    glUniformMatrix4fv(p.Uniform("uView"), 1, GL_FALSE, glm::value_ptr(camera.view));
    glUniformMatrix4fv(p.Uniform("uProjection"), 1, GL_FALSE, glm::value_ptr(camera.projection));
    glUniform3f(p.Uniform("uCurve"), frame.curve.x, frame.curve.y, frame.curve.z);
    glUniform3f(p.Uniform("uCameraPosition"), camera.position.x, camera.position.y, camera.position.z);
    SetRgb(p.Uniform("uFogColor"), s.fogColor);
    glUniform1f(p.Uniform("uFogDensity"), s.fogDensity);
    glUniform1f(p.Uniform("uFogStart"), s.fogStartDistance);
    glUniform1f(p.Uniform("uFogEnd"), s.fogEndDistance);
}

// The fog program a camera draws with: none when its fog is off.
int FogModeOf(const SceneFrame& frame, const SceneCameraView& camera) {
    // Clamped because the number becomes FOG_MODE in the shader source and the two low bits of the
    // variant's key; a 4 would collide with the trilight bit.
    return camera.fog ? std::clamp(static_cast<int>(frame.settings.fogMode), 0, 3) : 0;
}

// The light uniforms of a lit solid program.
void SetLightUniforms(const GlProgram& p, const SceneFrame& frame) {
    const RenderSettings::State& s = frame.settings;
    // No sun: lit surfaces take the ambient light alone.
    const SceneLight& sun = frame.light;
    // With zero radiance the direction adds nothing to the light; `up` just fills the uniform.
    const Vector3 towards = sun.present ? sun.towardsLight : Vec3::up;
    const Vector3 radiance = sun.present ? sun.radiance : Vector3(0, 0, 0);
    glUniform3f(p.Uniform("uToLight"), towards.x, towards.y, towards.z);
    glUniform3f(p.Uniform("uLightColor"), radiance.x, radiance.y, radiance.z);
    // The intensity is multiplied in here, so the shader gets finished colours. Both the single
    // ambient colour and the three-colour set are sent, and TRILIGHT decides which the program
    // reads.
    SetRgb(p.Uniform("uAmbient"), s.ambientLight, s.ambientIntensity);
    SetRgb(p.Uniform("uSky"), s.ambientSkyColor, s.ambientIntensity);
    SetRgb(p.Uniform("uEquator"), s.ambientEquatorColor, s.ambientIntensity);
    SetRgb(p.Uniform("uGround"), s.ambientGroundColor, s.ambientIntensity);
}

}  // namespace

// Without shared pages the renderer makes its own, so later code uses `glyphPages` without a null
// test.
GlSceneRenderer::GlSceneRenderer(std::shared_ptr<GlGlyphPages> pages) : glyphPages(std::move(pages)) {
    if (!glyphPages) glyphPages = std::make_shared<GlGlyphPages>();
}

// The GL context that made these objects has to be current still. The stream and text handles are
// 0 when Init failed or did not run.
GlSceneRenderer::~GlSceneRenderer() {
    for (auto& [key, m] : meshes) DeleteArrays(m.vao, m.vbo, m.ebo);
    for (auto& [key, g] : groupBuffers) DeleteArrays(g.vao, g.vbo, g.ebo);
    for (auto& [key, t] : targets) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }
    if (streamVao) glDeleteVertexArrays(1, &streamVao);
    if (streamVbo) glDeleteBuffers(1, &streamVbo);
    if (textVao) glDeleteVertexArrays(1, &textVao);
    if (textVbo) glDeleteBuffers(1, &textVbo);
}

bool GlSceneRenderer::Init(std::string& problem) {
    // The plainest variants now, so a driver that cannot build the shaders says so at once.
    if (!BuildProgram(false, {}, problem) || !BuildProgram(true, {}, problem)) return false;
    // The attribute layout is recorded once in each vertex array. DrawStream and DrawTexts later
    // refill the same buffer names, which keeps the recorded pointers valid.
    glGenVertexArrays(1, &streamVao);
    glGenBuffers(1, &streamVbo);
    glBindVertexArray(streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
    SetUpLayout();
    glGenVertexArrays(1, &textVao);
    glGenBuffers(1, &textVbo);
    glBindVertexArray(textVao);
    glBindBuffer(GL_ARRAY_BUFFER, textVbo);
    const GLsizei stride = TextFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    // Unbound, so later attribute or index buffer calls cannot alter the text array.
    glBindVertexArray(0);
    return true;
}

// Fog takes the two low bits and each flag a bit of its own, so no two variants share a key as
// long as the fog mode is 0 to 3. Fog 2 with trilight and lit gives 2 + 4 + 8 = 14; with twist as
// well it is 30.
int GlSceneRenderer::Variant::Key() const {
    return fogMode | (trilight ? 4 : 0) | (lit ? 8 : 0) | (twist ? 16 : 0);
}

// Returns the cached program or builds it. A null result comes with the log in `problem` on the
// first try; when the failure is already cached, `problem` stays as the caller passed it.
const GlProgram* GlSceneRenderer::BuildProgram(bool text, const Variant& variant, std::string& problem) {
    // Separate caches, because the same key means different sources for texts and for solids.
    auto& cache = text ? textPrograms : solidPrograms;
    const int key = variant.Key();
    if (const auto it = cache.find(key); it != cache.end()) return it->second.get();
    // GLSL wants `#version` ahead of everything else, so it leads the text, followed by the
    // defines that the `#if` lines of the shared source test.
    const std::string head = "#version 330 core\n#define FOG_MODE " + std::to_string(variant.fogMode) +
                             "\n#define TRILIGHT " + std::to_string(variant.trilight ? 1 : 0) +
                             "\n#define LIT " + std::to_string(variant.lit ? 1 : 0) + "\n#define TWIST " +
                             std::to_string(variant.twist ? 1 : 0) + "\n";
    auto made = std::make_unique<GlProgram>();
    const bool built = made->Build((head + (text ? TextVertexSource : VertexSource)).c_str(),
                                   (head + (text ? TextFragmentSource : FragmentSource)).c_str(), problem);
    // A variant that does not build stays missing (and is not retried): what needs it is not drawn.
    GlProgram* kept = built ? made.get() : nullptr;
    // `kept` was taken before this move and stays valid, since the map now owns the program.
    cache[key] = built ? std::move(made) : nullptr;
    return kept;
}

const GlProgram* GlSceneRenderer::Program(bool text, const Variant& variant) {
    std::string problem;
    const GlProgram* p = BuildProgram(text, variant, problem);
    // A cached failure leaves `problem` empty, so the error is logged on the first try and not for
    // each camera of each frame.
    if (!p && !problem.empty())
        Log::Error("GlSceneRenderer: a shader variant does not build (" + problem + ")");
    return p;
}

// Gives the GPU copy of a mesh, refilled when it is out of date. `mesh` must not be null. A refill
// ends with no vertex array bound, so callers bind theirs after this call.
const GlSceneRenderer::MeshBuffers* GlSceneRenderer::Buffers(const std::shared_ptr<Mesh>& mesh) {
    // The stamp changes with every edit, also one that keeps the counts (new colours, corners moved).
    const std::uint64_t signature = mesh->Stamp();
    MeshBuffers& b = meshes[mesh.get()];
    // The map is keyed by address, and a new mesh can be allocated where a dead one was. The
    // expired weak pointer catches that even if both carry the same stamp.
    if (b.vao && !b.mesh.expired() && b.signature == signature) return &b;
    if (!b.vao) {
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vbo);
    }
    // A mesh with a normal for every vertex keeps its shared corners, drawn by index so the driver
    // shades each corner once; else every triangle gets its own three corners with the face
    // normal. Colours are the mesh's where it has one for every vertex, else white.
    std::vector<float> data;
    std::vector<GLuint> indices;
    const auto& v = mesh->Vertices();
    const auto& normals = mesh->Normals();
    const auto& colors = mesh->Colors();
    // A list of the wrong length counts as missing. An empty mesh has 0 normals for 0 vertices, so
    // it takes the indexed path and ends with nothing to draw.
    const bool ownNormals = normals.size() == v.size(), ownColors = colors.size() == v.size();
    b.closed = mesh->IsClosed();
    // One vertex with alpha 0.5 makes the whole mesh count as see-through; a mesh without colours
    // is white and opaque. drawSolid chooses blending and culling by this.
    b.opaque =
        !ownColors || std::all_of(colors.begin(), colors.end(), [](const Color& c) { return c.a >= 1.0f; });
    const auto& tri = mesh->Triangles();
    // Corners outside the vertex list would make the copy below, or the GPU, read past its end.
    // The negative test comes before the cast, which would turn -1 into a huge index.
    const auto inRange = [&](std::size_t i) {
        for (std::size_t k = 0; k < 3; ++k)
            if (tri[i + k] < 0 || static_cast<std::size_t>(tri[i + k]) >= v.size()) return false;
        return true;
    };
    std::size_t dropped = 0;
    if (ownNormals) {
        data.reserve(v.size() * FloatsPerVertex);
        for (std::size_t at = 0; at < v.size(); ++at)
            PushVertex(data, v[at], normals[at], ownColors ? colors[at] : Color{1, 1, 1, 1});
        indices.reserve(tri.size());
        // `i + 2 < size` leaves out an incomplete triangle at the end: 7 indices give two
        // triangles, and the seventh is ignored without counting as dropped.
        for (std::size_t i = 0; i + 2 < tri.size(); i += 3) {
            if (!inRange(i)) {
                ++dropped;
                continue;
            }
            for (std::size_t k = 0; k < 3; ++k) indices.push_back(static_cast<GLuint>(tri[i + k]));
        }
    }
    if (!ownNormals) data.reserve(tri.size() * FloatsPerVertex);
    for (std::size_t i = 0; !ownNormals && i + 2 < tri.size(); i += 3) {
        if (!inRange(i)) {
            ++dropped;
            continue;
        }
        const Vector3 a = v[tri[i]], b2 = v[tri[i + 1]], c = v[tri[i + 2]];
        Vector3 n = glm::cross(b2 - a, c - a);
        // A triangle with no area has a zero cross product, and normalising that would divide by
        // zero, so it gets the up vector. Corners (0,0,0), (1,0,0), (0,1,0) give the normal
        // (0,0,1).
        n = glm::dot(n, n) > 0 ? glm::normalize(n) : Vector3(0, 1, 0);
        for (std::size_t k = 0; k < 3; ++k) {
            const int at = tri[i + k];
            PushVertex(data, v[at], n, ownColors ? colors[at] : Color{1, 1, 1, 1});
        }
    }
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    SetUpLayout();
    // Set on each refill, because an edit can add or remove normals and so switch the mesh between
    // the two ways of drawing.
    b.indexed = ownNormals;
    if (b.indexed) {
        if (!b.ebo) glGenBuffers(1, &b.ebo);
        // The index buffer binding is part of the bound vertex array, so it has to be made before
        // the array is unbound; glDrawElements later finds the indices through it.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                     indices.data(), GL_STATIC_DRAW);
    }
    glBindVertexArray(0);
    if (dropped > 0)
        Log::Warning("GlSceneRenderer: a mesh names corners it does not have; " + std::to_string(dropped) +
                     " of its triangles are not drawn");
    b.mesh = mesh;
    b.signature = signature;
    // Counts the corners to draw, not the stored vertices: an indexed quad with 4 vertices and 6
    // indices gives 6. Without an index the same quad has 60 floats, and 60 / 10 is 6 again.
    b.vertexCount = static_cast<GLsizei>(b.indexed ? indices.size() : data.size() / FloatsPerVertex);
    return &b;
}

const GlSceneRenderer::GroupBuffers& GlSceneRenderer::Buffers(const StillSolids::Group& group,
                                                              MeshForm form) {
    // Kept per group and form, so two cameras that ask for different forms of one group do not
    // overwrite each other's buffers.
    GroupBuffers& b = groupBuffers[{group.id, form}];
    if (b.vao && b.stamp == group.stamp) return b;
    if (!b.vao) {
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vbo);
        glGenBuffers(1, &b.ebo);
    }
    // Baking and uploading cover the whole group, whichever of its members changed; the stamp test
    // above keeps that from happening on every draw.
    const StillSolids::Baked baked = StillSolids::Bake(group, form);
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(baked.vertices.size() * sizeof(float)),
                 baked.vertices.data(), GL_STATIC_DRAW);
    SetUpLayout();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(baked.indices.size() * sizeof(std::uint32_t)), baked.indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    b.stamp = group.stamp;
    b.indexCount = static_cast<GLsizei>(baked.indices.size());
    // drawGroup reads entry m as the first index and index count of member m, so the order has to
    // be that of `group.members`.
    b.ranges = baked.ranges;
    return b;
}

// Finds or makes the framebuffer that draws into `texture`. A rebuild leaves it bound and a cached
// one does not, so the caller binds the result itself.
GLuint GlSceneRenderer::TargetFramebuffer(const std::shared_ptr<RenderTexture>& texture) {
    TargetBuffers& t = targets[texture.get()];
    // A resized texture needs new storage, and the expired test catches a new texture at the
    // address of a dead one.
    if (t.fbo && !t.texture.expired() && t.width == texture->Width() && t.height == texture->Height())
        return t.fbo;
    if (!t.fbo) {
        // The names are made once; a change of size below gives the same objects new storage.
        glGenFramebuffers(1, &t.fbo);
        glGenTextures(1, &t.color);
        glGenRenderbuffers(1, &t.depth);
    }
    t.texture = texture;
    t.width = texture->Width();
    t.height = texture->Height();
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // The interface samples it over a loader's rectangle: no repeat bleeding in at the edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    // New storage holds no defined pixels; a camera that draws only part of it leaves the rest clear.
    glDisable(GL_SCISSOR_TEST);
    // The scissor test limits glClear too: with an earlier camera's rectangle still in force, the
    // pixels outside it would stay undefined.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return t.fbo;
}

// Looks up without creating anything: 0 for a texture that no camera has drawn into, or when the
// entry at this address belongs to a texture that is gone.
GLuint GlSceneRenderer::TargetColor(const RenderTexture* texture) const {
    const auto it = targets.find(texture);
    if (it == targets.end() || it->second.texture.expired()) return 0;
    return it->second.color;
}

// Has to run after `still.Update`, whose groups it compares with. It runs before the cameras draw,
// so buffers are not deleted between their lookup and their use.
void GlSceneRenderer::Prune() {
    const auto& live = still.Groups();
    // The first half of the key is the group's id, so all forms baked for a vanished group go
    // together.
    std::erase_if(groupBuffers, [&](const auto& entry) {
        const bool gone = std::none_of(live.begin(), live.end(), [&](const StillSolids::Group* g) {
            return g->id == entry.first.first;
        });
        if (gone) DeleteArrays(entry.second.vao, entry.second.vbo, entry.second.ebo);
        return gone;
    });
    // The entries hold bare GL names, so the predicate has to delete the objects itself; erasing
    // the entry alone would leak them.
    std::erase_if(meshes, [](const auto& entry) {
        const bool gone = entry.second.mesh.expired();
        if (gone) DeleteArrays(entry.second.vao, entry.second.vbo, entry.second.ebo);
        return gone;
    });
    for (auto it = targets.begin(); it != targets.end();) {
        if (it->second.texture.expired()) {
            glDeleteFramebuffers(1, &it->second.fbo);
            glDeleteTextures(1, &it->second.color);
            glDeleteRenderbuffers(1, &it->second.depth);
            // Erasing invalidates this iterator; the returned one already points at the next
            // entry, so it is not advanced again.
            it = targets.erase(it);
        } else {
            ++it;
        }
    }
}

// Uploads and draws vertices in the solids' layout. Program, uniforms, blending and depth state
// have to be set by the caller. Each call replaces the buffer's whole storage, so the driver need
// not wait for an earlier draw that still reads the old one.
void GlSceneRenderer::DrawStream(const std::vector<float>& vertices, GLenum mode) {
    if (vertices.empty()) return;
    glBindVertexArray(streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(mode, 0, static_cast<GLsizei>(vertices.size() / FloatsPerVertex));
}

void GlSceneRenderer::Draw(const SceneFrame& frame, GLuint framebuffer, int width, int height) {
    // Reset once per frame, so the counts are sums over all cameras: a solid seen by two cameras
    // counts twice.
    sent = {};
    // Comes first, because Prune and DrawCamera both read the groups and singles it leaves.
    still.Update(frame);
    Prune();
    glDisable(GL_CULL_FACE);
    for (std::size_t i = 0; i < frame.cameras.size(); ++i) DrawCamera(frame, i, framebuffer);
    // The last camera may have left a render texture bound with a small viewport and scissor. What
    // draws next gets the caller's framebuffer at full size, without scissor or depth test.
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    // glClear obeys the depth mask, so with it off the next depth clear would do nothing.
    glDepthMask(GL_TRUE);
}

// Draws one camera's view from clear to texts. Draw must have updated the still groups for this
// same frame, since their singles are indices into `frame.solids`.
void GlSceneRenderer::DrawCamera(const SceneFrame& frame, std::size_t cameraIndex, GLuint framebuffer) {
    const SceneCameraView& camera = frame.cameras[cameraIndex];
    const GLuint fbo = camera.target ? TargetFramebuffer(camera.target) : framebuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    const Rect& r = camera.pixelRect;
    // Position and size are rounded separately: x 10.4 with width 99.6 becomes 10 and 100.
    const GLint x = static_cast<GLint>(std::lround(r.x)), y = static_cast<GLint>(std::lround(r.y));
    const GLsizei w = static_cast<GLsizei>(std::lround(r.width)),
                  h = static_cast<GLsizei>(std::lround(r.height));
    // Nothing is cleared or drawn for an empty rectangle, but a render target has been made by now
    // and holds clear pixels.
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    // The viewport does not limit glClear; the scissor keeps the clear inside this camera's
    // rectangle, so cameras can share a framebuffer.
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);

    switch (camera.backdrop) {
        case Backdrop::Sky:
            glClearColor(frame.skyColor.r, frame.skyColor.g, frame.skyColor.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case Backdrop::Color:
            glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, camera.clearColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        // The picture so far stays, but with fresh depth nothing drawn earlier can hide this
        // camera's solids.
        case Backdrop::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        // Depth stays as well, so solids of earlier cameras still hide what lies behind them.
        case Backdrop::Keep:
            break;
    }

    const RenderSettings::State& s = frame.settings;
    // One variant is changed in steps: `flat` is taken with just fog and twist set, before the
    // light flags go in. A frame without twist gets a program that has no sine or cosine.
    Variant variant;
    variant.fogMode = FogModeOf(frame, camera);
    variant.twist = frame.curve.z != 0;
    const GlProgram* flat = Program(false, variant);
    variant.lit = true;
    variant.trilight = s.ambientKind == AmbientKind::ThreeColour;
    const GlProgram* lit = Program(false, variant);
    // Uniform values belong to a program, not to the context, so both programs get the camera's.
    // Either is null when its variant did not build.
    for (const GlProgram* p : {flat, lit}) {
        if (!p) continue;
        p->Use();
        SetViewUniforms(*p, frame, camera);
        if (p == lit) SetLightUniforms(*p, frame);
    }

    glEnable(GL_DEPTH_TEST);
    // A surface at exactly the depth already stored still passes, so of two coplanar surfaces the
    // one drawn later shows.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
    // Alpha has its own factors, so coverage adds up in a render texture: a surface of alpha 0.5
    // over a clear target leaves 0.5. With the colour's factors it would be 0.5 * 0.5 = 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    // The solids this camera sees: opaque ones (and still groups) nearest first, so the depth test
    // spares the rasteriser what they hide; see-through ones after, in the frame's order.
    struct Opaque {
        float distance;
        const SceneSolid* solid;
        // Set for a still group, null for a single solid; just one of the two pointers is set, and
        // the draw loop tests this one.
        const StillSolids::Group* group;
    };
    std::vector<Opaque> opaque;
    std::vector<const SceneSolid*> seeThrough;
    for (const std::size_t i : still.Singles()) {
        const SceneSolid& solid = frame.solids[i];
        if (!LayerShows(camera.cullingMask, solid.layer) || solid.color.a <= 0.0f) continue;
        // A solid without bounds cannot be tested against the view, so it is drawn whenever its
        // layer shows.
        if (solid.bounds && !SceneWalk::CanSee(frame, camera, *solid.bounds)) continue;
        // The solid's own alpha decides here. A mesh with see-through vertex colours under a solid
        // alpha of 1 stays among the opaque ones: drawSolid blends it, and it still writes depth.
        if (solid.color.a < 1.0f) {
            seeThrough.push_back(&solid);
            continue;
        }
        // Without bounds the distance is taken to the placement's origin, the fourth column of the
        // model matrix.
        const Vector3 at = solid.bounds ? solid.bounds->center : Vector3(solid.model[3]);
        opaque.push_back({Vec3::Distance(at, camera.position), &solid, nullptr});
    }
    for (const StillSolids::Group* group : still.Groups()) {
        if (!StillSolids::SeenBy(*group, cameraIndex) || !SceneWalk::CanSee(frame, camera, group->bounds))
            continue;
        opaque.push_back({Vec3::Distance(group->bounds.center, camera.position), nullptr, group});
    }
    // Stable, so entries at equal distance keep the order they were collected in. Together with
    // GL_LEQUAL that keeps coplanar surfaces from swapping while the lists stay the same.
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const Opaque& a, const Opaque& b) { return a.distance < b.distance; });

    // A negative determinant means the view flips an axis, which reverses the winding of all
    // triangles on the screen.
    const bool viewMirrors = glm::determinant(glm::mat3(camera.view)) < 0;
    const GlProgram* current = nullptr;
    // Binds the wanted program if it is not the current one. Null means the variant did not build,
    // and the caller then leaves the solid out.
    const auto use = [&](bool shaded) {
        const GlProgram* p = shaded ? lit : flat;
        if (p && p != current) {
            p->Use();
            current = p;
        }
        return p;
    };
    // Draws one solid with its own placement and colour. `blended` is true for the see-through
    // list, and it turns culling off so that both sides of the solid show.
    const auto drawSolid = [&](const SceneSolid& solid, bool blended) {
        const GlProgram* p = use(solid.lit);
        if (!p) return;
        // Comes before the vertex array is bound, because a refill unbinds whatever is bound.
        const MeshBuffers* b = Buffers(SceneWalk::DrawnForm(solid, camera));
        // Blending a fully opaque surface gives what it draws anyway, at a cost per pixel.
        if (blended || !b->opaque)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        // An opaque closed solid hides its own far side: the rasteriser need not set up the
        // triangles facing away. A mirroring placement turns which winding faces the camera.
        const bool cull = !blended && b->opaque && b->closed;
        if (cull) {
            glEnable(GL_CULL_FACE);
            // Two mirrorings cancel out: a mirrored solid under a mirroring view is
            // counter-clockwise again. Equal answers give GL_CCW, one mirroring alone gives GL_CW;
            // the wrong choice would show the solid's inside.
            glFrontFace(viewMirrors == (glm::determinant(glm::mat3(solid.model)) < 0) ? GL_CCW : GL_CW);
        } else {
            glDisable(GL_CULL_FACE);
        }
        glUniformMatrix4fv(p->Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(solid.model));
        SetColor(p->Uniform("uColor"), solid.color);
        glBindVertexArray(b->vao);
        ++sent.draws;
        // `vertexCount` is the number of corners drawn on both paths, so a third of it is the
        // triangles sent, including those that culling then discards.
        sent.triangles += static_cast<std::size_t>(b->vertexCount) / 3;
        if (b->indexed)
            glDrawElements(GL_TRIANGLES, b->vertexCount, GL_UNSIGNED_INT, nullptr);
        else
            glDrawArrays(GL_TRIANGLES, 0, b->vertexCount);
    };
    // A still group's corners are in the world already, with their colours, wound as unmirrored.
    const Matrix4 identity(1.0f);
    const auto drawGroup = [&](const StillSolids::Group& group) {
        const GlProgram* p = use(group.lit);
        if (!p) return;
        // As in drawSolid, the lookup can bake and unbind, so it precedes the vertex array
        // binding.
        const GroupBuffers& b = Buffers(group, StillSolids::DrawnForm(group, camera));
        if (b.indexCount == 0) return;
        glDisable(GL_BLEND);
        if (group.closed) {
            glEnable(GL_CULL_FACE);
            glFrontFace(viewMirrors ? GL_CW : GL_CCW);
        } else {
            glDisable(GL_CULL_FACE);
        }
        glUniformMatrix4fv(p->Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(identity));
        // The shader multiplies this with each vertex's colour; white lets the baked colours
        // through, and without it the last solid's tint would remain.
        SetColor(p->Uniform("uColor"), {1, 1, 1, 1});
        glBindVertexArray(b.vao);
        // Only the members the camera sees: each run of them side by side is one draw.
        const auto draw = [this](std::size_t first, std::size_t count) {
            if (count == 0) return;
            ++sent.draws;
            sent.triangles += count / 3;
            // With an index buffer bound, the pointer is a byte offset into it: index 30 is passed
            // as 120.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(first * sizeof(std::uint32_t)));
        };
        // With ranges (0,36), (36,36), (72,36), (108,36) and the third member out of view, the
        // first two join into one draw of 72 indices from 0. The fourth starts at 108 and not at
        // 72, so it flushes that run and opens its own.
        std::size_t runFirst = 0, runCount = 0;
        for (std::size_t m = 0; m < group.members.size() && m < b.ranges.size(); ++m) {
            const auto [first, count] = b.ranges[m];
            // The bounds are read without a test: each member of a still group has to have them,
            // unlike the singles above.
            if (!SceneWalk::CanSee(frame, camera, *group.members[m].bounds)) continue;
            if (runCount > 0 && runFirst + runCount == first) {
                runCount += count;
                continue;
            }
            // For the first visible member the run is still empty, and `draw` returns at once on a
            // count of 0.
            draw(runFirst, runCount);
            runFirst = first;
            runCount = count;
        }
        // The last run is still open when the loop ends; it is empty when no member was seen.
        draw(runFirst, runCount);
    };

    // Opaque solids first, the ground shadows on them, then see-through ones over them without
    // hiding each other.
    glDepthMask(GL_TRUE);
    for (const Opaque& o : opaque) {
        if (o.group)
            drawGroup(*o.group);
        else
            drawSolid(*o.solid, false);
    }
    // The solids leave culling and blending as the last one needed them. The flat patches, strips
    // and sprites below have no closed far side to hide and need their alpha.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Nothing below is drawn when the flat program did not build, texts included. Depth writes are
    // still on here, as the next camera's clear needs.
    if (!flat) return;
    flat->Use();
    DrawShadows(frame, camera, *flat);
    glDepthMask(GL_FALSE);
    // `flat` was bound without going through `use`. If `current` still named the lit program, the
    // first lit see-through solid would be drawn with the flat one.
    current = flat;
    for (const SceneSolid* solid : seeThrough) drawSolid(*solid, true);
    glEnable(GL_BLEND);
    flat->Use();

    // The see-through solids have changed the flat program's matrix and tint. Strips and sprites
    // come in world coordinates with a colour in each vertex, so both go back to neutral.
    const GLint model = flat->Uniform("uModel"), color = flat->Uniform("uColor");
    glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(identity));
    SetColor(color, {1, 1, 1, 1});
    std::vector<float> vertices;
    for (const SceneStrip& strip : frame.strips) {
        if (!LayerShows(camera.cullingMask, strip.layer)) continue;
        vertices.clear();
        // Colours are read by the vertex's index, so a strip needs at least as many colours as
        // vertices. The normal is filler, as the flat program does not light.
        for (std::size_t i = 0; i < strip.vertices.size(); ++i)
            PushVertex(vertices, strip.vertices[i], Vec3::up, strip.colors[i]);
        // One draw a strip: joined into one buffer, the end of one strip and the start of the next
        // would be linked by stray triangles.
        DrawStream(vertices, GL_TRIANGLE_STRIP);
    }
    vertices.clear();
    for (const SceneSprite& sprite : frame.sprites) {
        if (!LayerShows(camera.cullingMask, sprite.layer)) continue;
        // Half the size to each side along the camera's own axes, so the square faces the camera:
        // size 2 reaches 1 unit left, right, up and down from the centre.
        const Vector3 rx = camera.right * (sprite.size * 0.5f), uy = camera.up * (sprite.size * 0.5f);
        const Vector3 c = sprite.center;
        for (const Vector3& p :
             {c - rx - uy, c + rx - uy, c + rx + uy, c - rx - uy, c + rx + uy, c - rx + uy})
            PushVertex(vertices, p, Vec3::up, sprite.color);
    }
    // All sprites go in one draw, in the frame's order, which decides how overlapping ones blend.
    DrawStream(vertices, GL_TRIANGLES);
    DrawTexts(frame, camera, variant.fogMode, variant.twist);
    // Turned on again for the next camera, whose depth clear and opaque solids need it.
    glDepthMask(GL_TRUE);
}

// Draws the ground shadows as black patches over the opaque solids. `flat` has to be in use with
// its view uniforms set, and blending has to be on.
void GlSceneRenderer::DrawShadows(const SceneFrame& frame, const SceneCameraView& camera,
                                  const GlProgram& flat) {
    const Matrix4 identity(1.0f);
    glUniformMatrix4fv(flat.Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(identity));
    SetColor(flat.Uniform("uColor"), {1, 1, 1, 1});
    // Patches test depth without writing it, so overlapping ones blend instead of hiding each
    // other. It stays off on return.
    glDepthMask(GL_FALSE);
    // A fan from a dark middle to a clear rim, so the patch fades out without a texture.
    std::vector<float> vertices;
    for (const SceneShadow& shadow : frame.shadows) {
        if (!LayerShows(camera.cullingMask, shadow.layer)) continue;
        // The rim is the same black with alpha 0, so just the strength fades across each triangle.
        const Color middle{0, 0, 0, shadow.darkness}, rim{0, 0, 0, 0};
        for (int i = 0; i < ShadowRim; ++i) {
            // Corner k lies k / 16 of a turn round the ellipse: k = 4 gives 90 degrees, which is
            // the centre plus `halfForward`. Corner 16 falls back on corner 0, up to rounding, and
            // closes the ring.
            const auto corner = [&](int k) {
                const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(ShadowRim);
                return shadow.center + shadow.halfRight * std::cos(a) + shadow.halfForward * std::sin(a);
            };
            PushVertex(vertices, shadow.center, Vec3::up, middle);
            PushVertex(vertices, corner(i), Vec3::up, rim);
            PushVertex(vertices, corner(i + 1), Vec3::up, rim);
        }
    }
    DrawStream(vertices, GL_TRIANGLES);
}

// Cheap to call again for each camera, since pages with an unchanged version are skipped.
void GlSceneRenderer::SyncGlyphPages() {
    glyphPages->Sync(ui::CurrentFontAtlas().Pages());
}

// Lays each text out in atlas pixels, turns the glyph corners into world points along the camera's
// right and up axes, and collects them by glyph page, so a page costs one draw however many texts
// use it. The fog mode and twist come from DrawCamera, which keeps texts in line with the solids.
void GlSceneRenderer::DrawTexts(const SceneFrame& frame, const SceneCameraView& camera, int fogMode,
                                bool twist) {
    if (frame.texts.empty()) return;
    ui::FontAtlas& atlas = ui::CurrentFontAtlas();
    if (!atlas.HasFont()) return;
    std::map<int, std::vector<float>> byPage;
    for (const SceneText& text : frame.texts) {
        if (!LayerShows(camera.cullingMask, text.layer)) continue;
        // World units for one glyph pixel. A line height of 1.2 over 48 * 1.2 = 57.6 pixels gives
        // about 0.0208, so 48 pixels span 1 unit.
        const float perPixel = text.lineHeight / (TextPixelSize * TextLineSpacing);
        // Lines of glyphs, measured first so the anchor and alignment can place them.
        std::vector<std::u32string> lines(1);
        // A newline at the end opens one more, empty line, which counts in the block's height and
        // so shifts the anchor.
        for (char32_t c : Utf8::Decode(text.text)) {
            if (c == U'\n')
                lines.emplace_back();
            else
                lines.back().push_back(c);
        }
        std::vector<float> widths;
        float widest = 0;
        for (const std::u32string& line : lines) {
            float w = 0;
            for (char32_t c : line) w += atlas.GetGlyph(c, TextPixelSize, false).advance;
            widths.push_back(w);
            widest = std::max(widest, w);
        }
        // The anchor's value counts row by row, three to a row. Value 5 gives column 2 * 0.5 = 1,
        // the right edge, and row 1 * 0.5 = 0.5, the middle.
        const int pivot = static_cast<int>(text.anchor);
        const float column = static_cast<float>(pivot % 3) * 0.5f, row = static_cast<float>(pivot / 3) * 0.5f;
        const float lineStep = TextPixelSize * TextLineSpacing;
        const float blockHeight = lineStep * static_cast<float>(lines.size());
        // Pixels right and down from the block's top-left corner to the anchor.
        const float anchorX = widest * column, anchorY = blockHeight * row;
        // Whatever is neither Left nor Center is set to the right.
        const float alignShare = text.alignment == TextAlignment::Left     ? 0.0f
                                 : text.alignment == TextAlignment::Center ? 0.5f
                                                                           : 1.0f;
        const Vector3 right = camera.right * perPixel, up = camera.up * perPixel;
        for (std::size_t l = 0; l < lines.size(); ++l) {
            // The spare width goes to the left of the line by its share: with a widest line of
            // 100, a line of 60 starts at 0, 20 or 40.
            float penX = (widest - widths[l]) * alignShare;
            // Measured down from the top of the block: 48 for the first line, 105.6 for the
            // second.
            const float baseline = lineStep * static_cast<float>(l) + TextPixelSize;
            for (char32_t c : lines[l]) {
                const ui::FontAtlas::Glyph& g = atlas.GetGlyph(c, TextPixelSize, false);
                // A glyph with nothing to show adds no corners, but the pen still moves past it
                // below.
                if (g.page >= 0 && g.width > 0 && g.height > 0) {
                    const float x0 = penX + static_cast<float>(g.left) - anchorX;
                    // Layout counts down and the world's up axis counts up, so the sign turns
                    // here. With `anchorY` 0, a baseline of 48 and `g.top` 35, the glyph's top is
                    // at -13, that is 13 pixels under the anchor.
                    const float top = anchorY - (baseline - static_cast<float>(g.top));
                    const float x1 = x0 + static_cast<float>(g.width),
                                bottom = top - static_cast<float>(g.height);
                    const ui::GlyphPage& page = atlas.Pages()[static_cast<std::size_t>(g.page)];
                    // Pixel places become shares of the page: x 128 on a page 512 wide is 0.25.
                    // The page's size is read after GetGlyph, in case that call changed the pages.
                    const float u0 = static_cast<float>(g.x) / static_cast<float>(page.width);
                    const float v0 = static_cast<float>(g.y) / static_cast<float>(page.height);
                    const float u1 = static_cast<float>(g.x + g.width) / static_cast<float>(page.width);
                    const float v1 = static_cast<float>(g.y + g.height) / static_cast<float>(page.height);
                    std::vector<float>& out = byPage[g.page];
                    const auto put = [&](float px, float py, float u, float v) {
                        const Vector3 p = text.position + right * px + up * py;
                        out.insert(out.end(), {p.x, p.y, p.z, u, v, text.color.r, text.color.g, text.color.b,
                                               text.color.a});
                    };
                    // The glyph's lower edge goes with `v1`: page rows run downwards from the
                    // first uploaded row, which is v = 0. Swapped, the glyphs would stand on their
                    // heads.
                    put(x0, bottom, u0, v1);
                    put(x1, bottom, u1, v1);
                    put(x1, top, u1, v0);
                    put(x0, bottom, u0, v1);
                    put(x1, top, u1, v0);
                    put(x0, top, u0, v0);
                }
                penX += g.advance;
            }
        }
    }
    if (byPage.empty()) return;
    // The light flags stay at their defaults, as the text shaders do not test them; setting them
    // would build the same program again under another key.
    Variant variant;
    variant.fogMode = fogMode;
    variant.twist = twist;
    const GlProgram* textProgram = Program(true, variant);
    if (!textProgram) return;
    // After the layout, so that glyphs GetGlyph added to a page are on the GPU before the draw.
    // Syncing binds textures, which does no harm here because each page is bound again below.
    SyncGlyphPages();
    textProgram->Use();
    SetViewUniforms(*textProgram, frame, camera);
    // The sampler reads texture unit 0, the unit made active on the next line.
    glUniform1i(textProgram->Uniform("uGlyphs"), 0);
    glActiveTexture(GL_TEXTURE0);
    // Texts are tested against depth, so solids in front hide them, but they write none: the clear
    // parts of a glyph's rectangle would otherwise hide what is drawn behind them.
    glDepthMask(GL_FALSE);
    glBindVertexArray(textVao);
    glBindBuffer(GL_ARRAY_BUFFER, textVbo);
    for (const auto& [page, vertices] : byPage) {
        // A page that never arrived whole draws nothing.
        const GLuint texture = glyphPages->Texture(page);
        if (!texture) continue;
        glBindTexture(GL_TEXTURE_2D, texture);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                     vertices.data(), GL_STREAM_DRAW);
        // A glyph is two triangles, 6 corners of 9 floats, so 54 floats give 6 vertices.
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / TextFloatsPerVertex));
    }
}

}  // namespace engine
