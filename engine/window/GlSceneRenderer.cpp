#include "engine/window/GlSceneRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"

namespace engine {
namespace {

constexpr int FloatsPerVertex = 10;  // position, normal, colour

// The world bend mirrors the game's own ConvertToCurvePos, so bars and markers it places on the
// bent road stay on it.
const char* const VertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec3 uCurve;
uniform vec3 uCameraPosition;
out vec3 vNormal;
out vec4 vColor;
out float vDistance;
vec3 Bend(vec3 p) {
    float a = (p.z - uCameraPosition.z) * 0.01;
    float theta = 2.0 * uCurve.z * max(a, 0.0);
    return vec3(32.0 * uCurve.x * a * a + p.x * cos(theta) - p.y * sin(theta),
                uCurve.y * a * a + p.y * cos(theta) + p.x * sin(theta), p.z);
}
void main() {
    vec3 world = Bend((uModel * vec4(aPosition, 1.0)).xyz);
    vec4 eye = uView * vec4(world, 1.0);
    vNormal = mat3(uModel) * aNormal;
    vColor = aColor;
    vDistance = length(eye.xyz);
    gl_Position = uProjection * eye;
}
)";

const char* const FragmentSource = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in float vDistance;
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uToLight;
uniform int uTrilight;
uniform vec3 uAmbient;
uniform vec3 uSky;
uniform vec3 uEquator;
uniform vec3 uGround;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uFogStart;
uniform float uFogEnd;
out vec4 fragColor;
void main() {
    vec4 color = uColor * vColor;
    if (uLit != 0) {
        vec3 n = normalize(vNormal);
        vec3 ambient = uAmbient;
        if (uTrilight != 0)
            ambient = n.y >= 0.0 ? mix(uEquator, uSky, n.y) : mix(uEquator, uGround, -n.y);
        color.rgb *= ambient + 0.8 * max(dot(n, uToLight), 0.0);
    }
    if (uFogMode != 0) {
        float f = 1.0;
        if (uFogMode == 1) f = clamp((uFogEnd - vDistance) / max(uFogEnd - uFogStart, 0.001), 0.0, 1.0);
        else if (uFogMode == 2) f = exp(-uFogDensity * vDistance);
        else f = exp(-pow(uFogDensity * vDistance, 2.0));
        color.rgb = mix(uFogColor, color.rgb, f);
    }
    fragColor = color;
}
)";

// Towards the level's sun, which the level root turns by (50, -30, 0).
const Vector3 ToLight = glm::normalize(Vector3(0.32f, 0.77f, -0.56f));

void SetColor(GLint at, const Color& c) {
    glUniform4f(at, c.r, c.g, c.b, c.a);
}
void SetRgb(GLint at, const Color& c, float scale = 1.0f) {
    glUniform3f(at, c.r * scale, c.g * scale, c.b * scale);
}

void PushVertex(std::vector<float>& out, const Vector3& p, const Vector3& n, const Color& c) {
    out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a});
}

void SetUpLayout() {
    const GLsizei stride = FloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
}

bool Visible(int cullingMask, int layer) {
    return layer < 0 || layer > 31 || (cullingMask & (1 << layer)) != 0;
}

}  // namespace

GlSceneRenderer::~GlSceneRenderer() {
    for (auto& [key, m] : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
    }
    for (auto& [key, t] : targets) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }
    if (streamVao) glDeleteVertexArrays(1, &streamVao);
    if (streamVbo) glDeleteBuffers(1, &streamVbo);
}

bool GlSceneRenderer::Init(std::string& problem) {
    if (!program.Build(VertexSource, FragmentSource, problem)) return false;
    glGenVertexArrays(1, &streamVao);
    glGenBuffers(1, &streamVbo);
    glBindVertexArray(streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
    SetUpLayout();
    glBindVertexArray(0);
    return true;
}

const GlSceneRenderer::MeshBuffers* GlSceneRenderer::Buffers(const std::shared_ptr<Mesh>& mesh) {
    const std::size_t signature = mesh->Vertices().size() * 1000003u + mesh->Triangles().size();
    MeshBuffers& b = meshes[mesh.get()];
    if (b.vao && !b.mesh.expired() && b.signature == signature) return &b;
    if (!b.vao) {
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vbo);
    }
    // Every triangle gets its own three corners: the mesh's normals and colours where it has them
    // for every vertex, else the face normal and white.
    std::vector<float> data;
    const auto& v = mesh->Vertices();
    const auto& normals = mesh->Normals();
    const auto& colors = mesh->Colors();
    const bool ownNormals = normals.size() == v.size(), ownColors = colors.size() == v.size();
    const auto& tri = mesh->Triangles();
    data.reserve(tri.size() * FloatsPerVertex);
    for (std::size_t i = 0; i + 2 < tri.size(); i += 3) {
        const Vector3 a = v[tri[i]], b2 = v[tri[i + 1]], c = v[tri[i + 2]];
        Vector3 n = glm::cross(b2 - a, c - a);
        n = glm::dot(n, n) > 0 ? glm::normalize(n) : Vector3(0, 1, 0);
        for (std::size_t k = 0; k < 3; ++k) {
            const int at = tri[i + k];
            PushVertex(data, v[at], ownNormals ? normals[at] : n, ownColors ? colors[at] : Color{1, 1, 1, 1});
        }
    }
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    SetUpLayout();
    glBindVertexArray(0);
    b.mesh = mesh;
    b.signature = signature;
    b.vertexCount = static_cast<GLsizei>(data.size() / FloatsPerVertex);
    return &b;
}

GLuint GlSceneRenderer::TargetFramebuffer(const std::shared_ptr<RenderTexture>& texture) {
    TargetBuffers& t = targets[texture.get()];
    if (t.fbo && !t.texture.expired() && t.width == texture->Width() && t.height == texture->Height())
        return t.fbo;
    if (!t.fbo) {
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
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return t.fbo;
}

GLuint GlSceneRenderer::TargetColor(const RenderTexture* texture) const {
    const auto it = targets.find(texture);
    if (it == targets.end() || it->second.texture.expired()) return 0;
    return it->second.color;
}

void GlSceneRenderer::Prune() {
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (it->second.mesh.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = targets.begin(); it != targets.end();) {
        if (it->second.texture.expired()) {
            glDeleteFramebuffers(1, &it->second.fbo);
            glDeleteTextures(1, &it->second.color);
            glDeleteRenderbuffers(1, &it->second.depth);
            it = targets.erase(it);
        } else {
            ++it;
        }
    }
}

void GlSceneRenderer::DrawStream(const std::vector<float>& vertices, GLenum mode) {
    if (vertices.empty()) return;
    glBindVertexArray(streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(mode, 0, static_cast<GLsizei>(vertices.size() / FloatsPerVertex));
}

void GlSceneRenderer::Draw(const SceneFrame& frame, GLuint framebuffer, int width, int height) {
    Prune();
    program.Use();
    glDisable(GL_CULL_FACE);
    for (const SceneCameraView& camera : frame.cameras) DrawCamera(frame, camera, framebuffer);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

void GlSceneRenderer::DrawCamera(const SceneFrame& frame, const SceneCameraView& camera, GLuint framebuffer) {
    const GLuint fbo = camera.target ? TargetFramebuffer(camera.target) : framebuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    const Rect& r = camera.pixelRect;
    const GLint x = static_cast<GLint>(std::lround(r.x)), y = static_cast<GLint>(std::lround(r.y));
    const GLsizei w = static_cast<GLsizei>(std::lround(r.width)),
                  h = static_cast<GLsizei>(std::lround(r.height));
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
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
        case Backdrop::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case Backdrop::Keep:
            break;
    }

    const RenderSettings::State& s = frame.settings;
    glUniformMatrix4fv(program.Uniform("uView"), 1, GL_FALSE, glm::value_ptr(camera.view));
    glUniformMatrix4fv(program.Uniform("uProjection"), 1, GL_FALSE, glm::value_ptr(camera.projection));
    glUniform3f(program.Uniform("uCurve"), frame.curve.x, frame.curve.y, frame.curve.z);
    glUniform3f(program.Uniform("uCameraPosition"), camera.position.x, camera.position.y, camera.position.z);
    glUniform3f(program.Uniform("uToLight"), ToLight.x, ToLight.y, ToLight.z);
    glUniform1i(program.Uniform("uTrilight"), s.ambientKind == AmbientKind::ThreeColour ? 1 : 0);
    SetRgb(program.Uniform("uAmbient"), s.ambientLight, s.ambientIntensity);
    SetRgb(program.Uniform("uSky"), s.ambientSkyColor, s.ambientIntensity);
    SetRgb(program.Uniform("uEquator"), s.ambientEquatorColor, s.ambientIntensity);
    SetRgb(program.Uniform("uGround"), s.ambientGroundColor, s.ambientIntensity);
    glUniform1i(program.Uniform("uFogMode"), camera.fog ? static_cast<int>(s.fogMode) : 0);
    SetRgb(program.Uniform("uFogColor"), s.fogColor);
    glUniform1f(program.Uniform("uFogDensity"), s.fogDensity);
    glUniform1f(program.Uniform("uFogStart"), s.fogStartDistance);
    glUniform1f(program.Uniform("uFogEnd"), s.fogEndDistance);

    const GLint model = program.Uniform("uModel"), color = program.Uniform("uColor"),
                lit = program.Uniform("uLit");
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    // Opaque solids first, then see-through ones over them without hiding each other.
    for (int pass = 0; pass < 2; ++pass) {
        glDepthMask(pass == 0 ? GL_TRUE : GL_FALSE);
        for (const SceneSolid& solid : frame.solids) {
            if (!Visible(camera.cullingMask, solid.layer) || (solid.color.a < 1.0f) != (pass == 1)) continue;
            if (solid.color.a <= 0.0f) continue;
            const MeshBuffers* b = Buffers(solid.mesh);
            glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(solid.model));
            SetColor(color, solid.color);
            glUniform1i(lit, solid.lit ? 1 : 0);
            glBindVertexArray(b->vao);
            glDrawArrays(GL_TRIANGLES, 0, b->vertexCount);
        }
    }

    const Matrix4 identity(1.0f);
    glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(identity));
    SetColor(color, {1, 1, 1, 1});
    glUniform1i(lit, 0);
    std::vector<float> vertices;
    for (const SceneStrip& strip : frame.strips) {
        if (!Visible(camera.cullingMask, strip.layer)) continue;
        vertices.clear();
        for (std::size_t i = 0; i < strip.vertices.size(); ++i)
            PushVertex(vertices, strip.vertices[i], Vec3::up, strip.colors[i]);
        DrawStream(vertices, GL_TRIANGLE_STRIP);
    }
    vertices.clear();
    for (const SceneSprite& sprite : frame.sprites) {
        if (!Visible(camera.cullingMask, sprite.layer)) continue;
        const Vector3 rx = camera.right * (sprite.size * 0.5f), uy = camera.up * (sprite.size * 0.5f);
        const Vector3 c = sprite.center;
        for (const Vector3& p :
             {c - rx - uy, c + rx - uy, c + rx + uy, c - rx - uy, c + rx + uy, c - rx + uy})
            PushVertex(vertices, p, Vec3::up, sprite.color);
    }
    DrawStream(vertices, GL_TRIANGLES);
    glDepthMask(GL_TRUE);
}

}  // namespace engine
