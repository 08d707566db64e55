/*
 * Turns a list of 2D triangles into as few OpenGL draw calls as their order allows. Init builds
 * one program per shade and the shared vertex layout, and has to succeed before Draw is used. Each
 * Draw first brings the glyph pages up to date, then Gather walks the batches, asks Resolve for
 * each one's texture and shade, and fills `vertices` and `runs`. Those two vectors are the only
 * link to the second half of Draw, which uploads all vertices at once and issues one call per run.
 * Picture textures are made on first use and kept until destruction.
 */
#include "engine/window/GlUiRenderer.h"

#include <cstddef>
#include <string>

namespace engine {
namespace {

// Positions are pixels counted from the top left, while clip space runs from -1 to 1 with y
// upwards. In an 800 x 600 window the point (200, 150) becomes (-0.5, 0.5).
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

// Compiled once for each shade with SHADE defined as its number, so that a fragment runs only its
// own shade's lines: the software renderer would otherwise sample every branch's texture for every
// pixel. 0 flat colour, 1 glyph coverage, 2 a picture, 3 a picture in grey shades, 4 a camera's picture.
const char* const FragmentBody = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uPage;
out vec4 fragColor;
void main() {
#if SHADE == 0
    fragColor = vColor;
#elif SHADE == 1
    fragColor = vec4(vColor.rgb, vColor.a * texture(uPage, vUv).r);
#elif SHADE == 2
    fragColor = vColor * texture(uPage, vUv);
#elif SHADE == 3
    vec4 picture = texture(uPage, vUv);
    fragColor = vColor * vec4(vec3(dot(picture.rgb, vec3(0.299, 0.587, 0.114))), picture.a);
#else
    // A camera's picture has its rows bottom-up; the draw list counts from the top.
    fragColor = vColor * texture(uPage, vec2(vUv.x, 1.0 - vUv.y));
#endif
}
)";

// For the bound texture: filtered, and never wrapping round to the opposite edge.
void SampleSmoothlyToTheEdge() {
    // Only level 0 is uploaded, and GL's default minifying filter wants mipmaps: without this line
    // the texture would be incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Colours are packed with red in the top byte and alpha in the lowest, so 0xff000080 is red with
// alpha 128.
constexpr std::uint32_t AlphaOf(std::uint32_t rgba) {
    return rgba & 0xffu;
}

}  // namespace

// The default argument covers only a missing one; a null passed explicitly is replaced here, so
// later code can use `glyphPages` unchecked.
GlUiRenderer::GlUiRenderer(std::shared_ptr<GlGlyphPages> pages) : glyphPages(std::move(pages)) {
    if (!glyphPages) glyphPages = std::make_shared<GlGlyphPages>();
}

GlUiRenderer::~GlUiRenderer() {
    for (const PictureTexture& p : pictureTextures)
        if (p.texture) glDeleteTextures(1, &p.texture);
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo) glDeleteBuffers(1, &vbo);
}

// Stops at the first shade that does not build, before the vertex array and buffer are made.
bool GlUiRenderer::Init(std::string& problem) {
    for (int shade = 0; shade < ShadeCount; ++shade) {
        const std::string fragment =
            "#version 330 core\n#define SHADE " + std::to_string(shade) + "\n" + FragmentBody;
        ShadeProgram& made = programs[shade];
        if (!made.program.Build(VertexSource, fragment.c_str(), problem)) return false;
        made.window = made.program.Uniform("uWindow");
        // glUniform1i acts on the program in use, so this must come first. Unit 0 matches the
        // texture unit Draw selects.
        made.program.Use();
        glUniform1i(made.program.Uniform("uPage"), 0);
    }
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    // glVertexAttribPointer records the buffer bound at the time of the call, so `vbo` has to be
    // bound before the attributes are described. Draw refills this same buffer, which keeps the
    // recorded layout valid.
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const GLsizei stride = sizeof(GpuVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, u)));
    glEnableVertexAttribArray(2);
    // Normalised bytes: 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, rgba)));
    glBindVertexArray(0);
    return true;
}

// The returned pointer goes into `pictureTextures`, which may move when a later index makes it
// grow, so use it before the next call.
const GlUiRenderer::PictureTexture* GlUiRenderer::Picture(int index) {
    const auto& pictures = ui::Pictures();
    if (index < 0 || static_cast<std::size_t>(index) >= pictures.size()) return nullptr;
    if (pictureTextures.size() <= static_cast<std::size_t>(index)) pictureTextures.resize(index + 1);
    PictureTexture& made = pictureTextures[static_cast<std::size_t>(index)];
    if (made.texture) return &made;
    const ui::PicturePixels& p = pictures[static_cast<std::size_t>(index)];
    glGenTextures(1, &made.texture);
    glBindTexture(GL_TEXTURE_2D, made.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p.width, p.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    SampleSmoothlyToTheEdge();
    made.opaque = !p.rgba.empty();
    // Looks at every fourth byte from the first alpha on and stops at the first one below 255.
    for (std::size_t i = 3; i < p.rgba.size() && made.opaque; i += 4) made.opaque = p.rgba[i] == 255;
    ++pictureUploads;
    return &made;
}

GLuint GlUiRenderer::CameraTarget(const ui::DrawList& list, const ui::DrawTexture& texture) const {
    const auto page = static_cast<std::size_t>(texture.page);
    if (texture.page < 0 || page >= list.cameraTargets.size() || !list.cameraTargets[page]) return 0;
    // A target no camera has drawn into yet shows nothing rather than undefined pixels.
    return targetLookup ? targetLookup(list.cameraTargets[page].get()) : 0;
}

bool GlUiRenderer::Resolve(const ui::DrawList& list, const ui::DrawBatch& batch, Run& run) {
    run.clip = batch.clip;
    // Covers only what the texture contributes; Gather still clears it when a vertex alpha is
    // below 255. Glyph and camera runs stay blended, since their texels are not inspected.
    run.opaque = false;
    switch (batch.texture.kind) {
        case ui::DrawTexture::Kind::None:
            run.shade = Shade::Flat;
            run.texture = 0;
            run.opaque = true;
            break;
        case ui::DrawTexture::Kind::GlyphPage:
            // Text on a page that never arrived whole is skipped rather than drawn as solid blocks.
            run.shade = Shade::Glyphs;
            run.texture = glyphPages->Texture(batch.texture.page);
            break;
        case ui::DrawTexture::Kind::Picture: {
            const PictureTexture* picture = Picture(batch.texture.page);
            run.shade = batch.texture.greyed ? Shade::GreyPicture : Shade::Picture;
            run.texture = picture ? picture->texture : 0;
            run.opaque = picture && picture->opaque;
            break;
        }
        case ui::DrawTexture::Kind::CameraTarget:
            run.shade = Shade::Camera;
            run.texture = CameraTarget(list, batch.texture);
            break;
    }
    return run.shade == Shade::Flat || run.texture != 0;
}

void GlUiRenderer::Gather(const ui::DrawList& list) {
    vertices.clear();
    runs.clear();
    for (const ui::DrawBatch& batch : list.batches) {
        // Leaves out an incomplete last triangle: 8 vertices give 6.
        const std::size_t count = batch.triangles.size() - batch.triangles.size() % 3;
        if (count < 3) continue;
        Run run;
        if (!Resolve(list, batch, run)) continue;
        run.first = static_cast<GLint>(vertices.size());
        for (std::size_t i = 0; i < count; i += 3) {
            const ui::DrawVertex* t = &batch.triangles[i];
            const std::uint32_t a0 = AlphaOf(t[0].rgba), a1 = AlphaOf(t[1].rgba), a2 = AlphaOf(t[2].rgba);
            // Every shade multiplies the vertex alpha in, so a triangle with none leaves the frame as it was.
            if ((a0 | a1 | a2) == 0) continue;
            // One triangle that is not fully opaque makes the whole run blended.
            run.opaque = run.opaque && (a0 & a1 & a2) == 0xffu;
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t c = t[k].rgba;
                vertices.push_back({t[k].x,
                                    t[k].y,
                                    t[k].u,
                                    t[k].v,
                                    {static_cast<std::uint8_t>(c >> 24), static_cast<std::uint8_t>(c >> 16),
                                     static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c)}});
            }
        }
        // Zero when every triangle was left out as transparent; nothing was appended then, so the
        // next run still starts where the last one ended.
        run.count = static_cast<GLsizei>(vertices.size()) - run.first;
        if (run.count == 0) continue;
        // A batch drawn with what its neighbour before it was drawn with joins that draw call.
        if (!runs.empty()) {
            Run& last = runs.back();
            // Only the latest run is compared, because joining an earlier one would change what is
            // painted over what. A run of 6 vertices from 0 followed by a matching 12 from 6
            // becomes 18 from 0.
            if (last.texture == run.texture && last.shade == run.shade && last.clip == run.clip &&
                last.opaque == run.opaque && last.first + last.count == run.first) {
                last.count += run.count;
                continue;
            }
        }
        runs.push_back(run);
    }
}

void GlUiRenderer::Draw(const ui::DrawList& list, const std::vector<ui::GlyphPage>& pages, int width,
                        int height) {
    drawCalls = 0;
    if (width <= 0 || height <= 0) return;
    // Has to precede Gather, which looks up the glyph textures by page.
    glyphPages->Sync(pages);
    Gather(list);
    if (runs.empty()) return;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Alpha has its own factors so that coverage adds up: alpha 0.5 over an opaque pixel stays
    // 1.0, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (ShadeProgram& p : programs) {
        // The stored size starts at 0 x 0 and both sides are positive here, so the first Draw sets
        // every program's window.
        if (p.windowWidth == width && p.windowHeight == height) continue;
        p.program.Use();
        glUniform2f(p.window, static_cast<float>(width), static_cast<float>(height));
        p.windowWidth = width;
        p.windowHeight = height;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    // State is set only where it differs from the run before.
    const Run* previous = nullptr;
    // Kept apart from `previous` because flat runs leave the binding alone: a page, a flat run and
    // the same page again bind once.
    GLuint bound = 0;
    for (const Run& run : runs) {
        if (!previous || previous->clip != run.clip) {
            // An empty clip means unclipped, not that nothing is visible.
            if (run.clip.IsEmpty()) {
                glDisable(GL_SCISSOR_TEST);
            } else {
                // Clips count from the top; GL's scissor from the bottom.
                glEnable(GL_SCISSOR_TEST);
                // With a height of 600, a clip at y 100 that is 50 high starts at 450 from the
                // bottom.
                glScissor(run.clip.x, height - run.clip.y - run.clip.height, run.clip.width, run.clip.height);
            }
        }
        // Where nothing behind shows through, blending would only read the frame back for nothing.
        if (!previous || previous->opaque != run.opaque) {
            if (run.opaque)
                glDisable(GL_BLEND);
            else
                glEnable(GL_BLEND);
        }
        if (!previous || previous->shade != run.shade) programs[static_cast<int>(run.shade)].program.Use();
        if (run.texture && run.texture != bound) {
            glBindTexture(GL_TEXTURE_2D, run.texture);
            bound = run.texture;
        }
        glDrawArrays(GL_TRIANGLES, run.first, run.count);
        ++drawCalls;
        previous = &run;
    }
    // A scissor left on would also limit later clears and draws, and the last run may have
    // switched blending off.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace engine
