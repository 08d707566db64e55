#include "engine/window/GlUiRenderer.h"

#include <cstddef>

namespace engine {
namespace {

const char* const VertexSource = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uWindow;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uWindow.x * 2.0 - 1.0, 1.0 - aPosition.y / uWindow.y * 2.0, 0.0, 1.0);
}
)";

const char* const FragmentSource = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform int uTextured;
uniform int uCameraImage;
uniform sampler2D uPage;
out vec4 fragColor;
void main() {
    vec4 color = vColor;
    if (uTextured == 1) color.a *= texture(uPage, vUv).r;
    if (uTextured >= 2) {
        vec4 picture = texture(uPage, vUv);
        if (uTextured == 3) picture.rgb = vec3(dot(picture.rgb, vec3(0.299, 0.587, 0.114)));
        color *= picture;
    }
    // A camera's picture has its rows bottom-up; the draw list counts from the top.
    if (uCameraImage != 0) color *= texture(uPage, vec2(vUv.x, 1.0 - vUv.y));
    fragColor = color;
}
)";

// One vertex as the GPU reads it: position, texture coordinate, colour bytes in RGBA order.
struct GpuVertex {
    float x, y, u, v;
    std::uint8_t rgba[4];
};

GpuVertex ToGpu(const ui::DrawVertex& v) {
    GpuVertex g{v.x, v.y, v.u, v.v, {}};
    g.rgba[0] = static_cast<std::uint8_t>(v.rgba >> 24);
    g.rgba[1] = static_cast<std::uint8_t>(v.rgba >> 16);
    g.rgba[2] = static_cast<std::uint8_t>(v.rgba >> 8);
    g.rgba[3] = static_cast<std::uint8_t>(v.rgba);
    return g;
}

// For the bound texture: filtered, and never wrapping round to the opposite edge.
void SampleSmoothlyToTheEdge() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

GlUiRenderer::GlUiRenderer(std::shared_ptr<GlGlyphPages> pages) : glyphPages(std::move(pages)) {
    if (!glyphPages) glyphPages = std::make_shared<GlGlyphPages>();
}

GlUiRenderer::~GlUiRenderer() {
    for (const GLuint t : pictureTextures)
        if (t) glDeleteTextures(1, &t);
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo) glDeleteBuffers(1, &vbo);
}

bool GlUiRenderer::Init(std::string& problem) {
    if (!program.Build(VertexSource, FragmentSource, problem)) return false;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const GLsizei stride = sizeof(GpuVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, rgba)));
    glBindVertexArray(0);
    return true;
}

bool GlUiRenderer::BindPicture(int index) {
    const auto& pictures = ui::Pictures();
    if (index < 0 || static_cast<std::size_t>(index) >= pictures.size()) return false;
    if (pictureTextures.size() <= static_cast<std::size_t>(index)) pictureTextures.resize(index + 1, 0);
    GLuint& texture = pictureTextures[index];
    if (!texture) {
        const ui::PicturePixels& p = pictures[index];
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p.width, p.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     p.rgba.data());
        SampleSmoothlyToTheEdge();
        ++pictureUploads;
        return true;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    return true;
}

bool GlUiRenderer::BindCameraTarget(const ui::DrawList& list, const ui::DrawTexture& texture) {
    const auto page = static_cast<std::size_t>(texture.page);
    if (texture.page < 0 || page >= list.cameraTargets.size() || !list.cameraTargets[page]) return false;
    // A target no camera has drawn into yet shows nothing rather than undefined pixels.
    const GLuint color = targetLookup ? targetLookup(list.cameraTargets[page].get()) : 0;
    if (!color) return false;
    glBindTexture(GL_TEXTURE_2D, color);
    return true;
}

void GlUiRenderer::Draw(const ui::DrawList& list, const std::vector<ui::GlyphPage>& pages, int width,
                        int height) {
    if (width <= 0 || height <= 0) return;
    glyphPages->Sync(pages);
    program.Use();
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUniform2f(program.Uniform("uWindow"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(program.Uniform("uPage"), 0);
    const GLint textured = program.Uniform("uTextured");
    const GLint cameraImage = program.Uniform("uCameraImage");
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    std::vector<GpuVertex> vertices;
    for (const ui::DrawBatch& batch : list.batches) {
        if (batch.triangles.size() < 3) continue;
        if (batch.clip.IsEmpty()) {
            glDisable(GL_SCISSOR_TEST);
        } else {
            // Clips count from the top; GL's scissor from the bottom.
            glEnable(GL_SCISSOR_TEST);
            glScissor(batch.clip.x, height - batch.clip.y - batch.clip.height, batch.clip.width,
                      batch.clip.height);
        }
        const bool glyphs = batch.texture.kind == ui::DrawTexture::Kind::GlyphPage;
        if (glyphs) {
            // Text on a page that never arrived whole is skipped rather than drawn as solid blocks.
            const GLuint page = glyphPages->Texture(batch.texture.page);
            if (!page) continue;
            glBindTexture(GL_TEXTURE_2D, page);
        }
        const bool picture = batch.texture.kind == ui::DrawTexture::Kind::Picture;
        if (picture && !BindPicture(batch.texture.page)) continue;
        // 1: glyph coverage, 2: a picture, 3: a picture in grey shades.
        glUniform1i(textured, glyphs ? 1 : picture ? (batch.texture.greyed ? 3 : 2) : 0);
        const bool camera = batch.texture.kind == ui::DrawTexture::Kind::CameraTarget;
        if (camera && !BindCameraTarget(list, batch.texture)) continue;
        glUniform1i(cameraImage, camera ? 1 : 0);
        vertices.clear();
        const std::size_t count = batch.triangles.size() - batch.triangles.size() % 3;
        for (std::size_t i = 0; i < count; ++i) vertices.push_back(ToGpu(batch.triangles[i]));
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)),
                     vertices.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

}  // namespace engine
