/*
 * Draws a UiDrawList over whatever is already in the bound framebuffer, using one shader program
 * for plain, textured, glyph and distance-cut shapes. Draw uploads the whole vertex and index
 * lists once, then walks the batches in order, switching texture and scissor between draw calls.
 * Glyph atlases are cached as GL textures by image address, refreshed when their version changes
 * and dropped after a stretch of draws without use. Image textures come from the current context's
 * GlTextures instead and are not owned here.
 */
#include "platform/render/gl/UiRenderer.h"

#include <cstddef>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include <GLES3/gl3.h>

#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlTextures.h"

namespace platform {

namespace {

// Maps list pixels to clip space: with uScreen 800 x 600, (400, 300) lands at (0, 0) and (800, 0)
// at (1, -1). The shape and mode outputs are flat, so a triangle takes them from one of its
// vertices, and all its corners should carry the same values.
const char* const kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec2 aMode;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec4 vShape;
flat out vec2 vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    vMode = aMode;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// mode 0 colour, 1 texture, 2 glyph atlas (texel coordinates, red = coverage);
// shape 0 none, 1 rounded box, 2 ring. Distances in pixels.
const char* const kFragmentShader = R"(#version 300 es
precision highp float;
uniform sampler2D uTex;
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec4 vShape;
flat in vec2 vMode;
out vec4 oColor;
float roundedBox(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
    vec4 c = vColor;
    int mode = int(vMode.x + 0.5);
    if (mode == 1) c *= texture(uTex, vUv);
    else if (mode == 2) c.a *= texture(uTex, vUv / vec2(textureSize(uTex, 0))).r;
    int shape = int(vMode.y + 0.5);
    if (shape != 0) {
        float d = roundedBox(vLocal, vShape.xy, vShape.z);
        if (shape == 2) d = abs(d + vShape.w * 0.5) - vShape.w * 0.5;
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    if (c.a <= 0.0) discard;
    oColor = c;
}
)";

// Counted in Draw calls, not time: an atlas last used in draw 10 survives draw 130 and is deleted
// in draw 131.
constexpr std::uint64_t kAtlasKeepDraws = 120;

}  // namespace

struct UiRenderer::Impl {
    GLuint program = 0, vao = 0, vbo = 0, ibo = 0, white = 0;
    GLint screenLoc = -1, texLoc = -1;
    struct AtlasTexture {
        GLuint id = 0;
        std::uint64_t version = 0;
        std::uint64_t lastDraw = 0;
    };
    std::map<const UiAtlasImage*, AtlasTexture> atlases;
    std::uint64_t draws = 0;

    // Atlas textures not drawn with for a while belong to atlases that are gone.
    void Prune() {
        std::erase_if(atlases, [&](auto& entry) {
            if (entry.second.lastDraw + kAtlasKeepDraws >= draws) return false;
            glDeleteTextures(1, &entry.second.id);
            return true;
        });
    }

    // Returns an empty string on success or the program's error text. On failure no buffers or
    // textures have been made yet, and their ids stay 0.
    std::string Init() {
        try {
            program = gl::LinkProgram("UI", kVertexShader, kFragmentShader);
        } catch (const std::exception& e) {
            return e.what();
        }
        screenLoc = glGetUniformLocation(program, "uScreen");
        texLoc = glGetUniformLocation(program, "uTex");

        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        // Bound while the vertex array is bound, so the vertex array remembers it. Draw can then
        // fill and use the index buffer without binding it again.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
        const GLsizei stride = sizeof(UiVertex);
        for (GLuint i = 0; i < 6; ++i) glEnableVertexAttribArray(i);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, x)));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, u)));
        // Normalised, so byte 255 reaches the shader as 1.0. Mode and shape below are not: a 2
        // must arrive as 2.0 for the shader to compare it.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, r)));
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, localX)));
        // Reads halfW, halfH, radius and ring as one vec4. The shader turns the distance d from
        // the outline (negative inside) into a band for rings: with ring 4, d = -2 gives -2 and is
        // filled, while d = -5 gives 1 and is cut away.
        glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, halfW)));
        glVertexAttribPointer(5, 2, GL_UNSIGNED_BYTE, GL_FALSE, stride, at(offsetof(UiVertex, mode)));
        glBindVertexArray(0);

        const unsigned char pixel[4] = {255, 255, 255, 255};
        // Bound for batches without a texture, so the sampler always has a complete one. White
        // leaves a vertex colour unchanged if it is multiplied in.
        glGenTextures(1, &white);
        glBindTexture(GL_TEXTURE_2D, white);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        return "";
    }

    // Marks the atlas as used in this draw, which keeps Prune from dropping it, and uploads the
    // pixels only if the version differs. A new entry starts at version 0, so the first upload
    // happens once the image's version is above 0.
    GLuint Atlas(const UiAtlasImage& image) {
        AtlasTexture& t = atlases[&image];
        t.lastDraw = draws;
        if (!t.id) {
            glGenTextures(1, &t.id);
            glBindTexture(GL_TEXTURE_2D, t.id);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        if (t.version != image.version) {
            glBindTexture(GL_TEXTURE_2D, t.id);
            // Rows are packed one byte per texel. With the default alignment of 4, GL would read a
            // 5-texel row as 8 bytes and skew the glyphs. Rows are not flipped, so texel row 0 is
            // the atlas's top row.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, image.width, image.height, 0, GL_RED, GL_UNSIGNED_BYTE, image.pixels.data());
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            t.version = image.version;
        }
        return t.id;
    }

    ~Impl() {
        for (auto& [image, t] : atlases) glDeleteTextures(1, &t.id);
        if (white) glDeleteTextures(1, &white);
        if (vbo) glDeleteBuffers(1, &vbo);
        if (ibo) glDeleteBuffers(1, &ibo);
        if (vao) glDeleteVertexArrays(1, &vao);
        if (program) glDeleteProgram(program);
    }
};

UiRenderer::UiRenderer() : impl_(std::make_unique<Impl>()) { error_ = impl_->Init(); }

// Defined here because destroying impl_ needs the complete Impl type.
UiRenderer::~UiRenderer() = default;

void UiRenderer::Draw(const UiDrawList& list, int width, int height) {
    stats_ = {};
    if (!ok() || width <= 0 || height <= 0) return;
    Impl& gl = *impl_;
    // Counted and pruned before the empty-list return, so unused atlases still age out while the
    // UI shows nothing.
    ++gl.draws;
    gl.Prune();
    if (list.batches.empty()) return;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha uses GL_ONE for the source so that coverage builds up: 0.5 over 0.5 gives 0.75.
    // Weighting it by its own alpha would give 0.5 and leave a render target too transparent.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(gl.program);
    // Positions are in the list's pixels; scissor boxes scale with them.
    const float listW = list.width > 0 ? static_cast<float>(list.width) : static_cast<float>(width);
    const float listH = list.height > 0 ? static_cast<float>(list.height) : static_cast<float>(height);
    const float kx = static_cast<float>(width) / listW, ky = static_cast<float>(height) / listH;
    // The shader divides by the list's size, not the target's; the viewport does the scaling. An
    // 800-wide list on a 1600-wide target gets kx = 2, which only the scissor needs.
    glUniform2f(gl.screenLoc, listW, listH);
    glUniform1i(gl.texLoc, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(gl.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gl.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)), list.vertices.data(),
                  GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)),
                  list.indices.data(), GL_STREAM_DRAW);
    // Tracks the scissor test to switch it only on a change. It starts as false, so the test must
    // be off on entry.
    bool scissor = false;
    for (const UiBatch& b : list.batches) {
        if (b.indexCount == 0) continue;
        GLuint texture = gl.white;
        // Either lookup may bind textures while uploading, so the batch's own bind comes after it.
        // An id of 0, meaning no current context, falls back to white.
        if (b.atlas) texture = gl.Atlas(*b.atlas);
        else if (b.texture)
            if (const unsigned id = GlTextureFor(b.texture)) texture = id;
        glBindTexture(GL_TEXTURE_2D, texture);
        if (b.clip.enabled != scissor) {
            scissor = b.clip.enabled;
            scissor ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
        }
        if (scissor) {
            // Edges are rounded rather than sizes, so clips that touch stay touching. At kx = 1.5,
            // x = 1 with width 1 covers 2 to 3, and its neighbour at x = 2 starts at 3.
            const auto x0 = static_cast<GLint>(static_cast<float>(b.clip.x) * kx + 0.5f);
            const auto y0 = static_cast<GLint>(static_cast<float>(b.clip.y) * ky + 0.5f);
            const auto x1 = static_cast<GLint>(static_cast<float>(b.clip.x + b.clip.width) * kx + 0.5f);
            const auto y1 = static_cast<GLint>(static_cast<float>(b.clip.y + b.clip.height) * ky + 0.5f);
            glScissor(x0, y0, x1 - x0, y1 - y0);
        }
        // The last argument is a byte offset into the index buffer: firstIndex 6 becomes 24.
        // Indices count from the start of the whole vertex list, not from the batch.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                        reinterpret_cast<const void*>(static_cast<std::size_t>(b.firstIndex) * sizeof(std::uint32_t)));
        ++stats_.drawCalls;
        stats_.triangles += b.indexCount / 3;
    }
    if (scissor) glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // Depth writes must be back on, since clearing the depth buffer obeys this mask too. Depth
    // testing and face culling stay off, so a later 3D pass has to enable what it needs.
    glDepthMask(GL_TRUE);
}

}  // namespace platform
