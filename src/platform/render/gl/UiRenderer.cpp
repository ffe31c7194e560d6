#include "platform/render/gl/UiRenderer.h"

#include <cstddef>
#include <map>
#include <vector>

#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

namespace platform {

namespace {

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

}  // namespace

struct UiRenderer::Impl {
#define MECHA_UI_GL(X)                                                                                        \
    X(PFNGLCREATESHADERPROC, CreateShader) X(PFNGLSHADERSOURCEPROC, ShaderSource)                           \
    X(PFNGLCOMPILESHADERPROC, CompileShader) X(PFNGLGETSHADERIVPROC, GetShaderiv)                           \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog) X(PFNGLDELETESHADERPROC, DeleteShader)                   \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram) X(PFNGLATTACHSHADERPROC, AttachShader)                         \
    X(PFNGLLINKPROGRAMPROC, LinkProgram) X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                             \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog) X(PFNGLDELETEPROGRAMPROC, DeleteProgram)               \
    X(PFNGLUSEPROGRAMPROC, UseProgram) X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                   \
    X(PFNGLUNIFORM2FPROC, Uniform2f) X(PFNGLUNIFORM1IPROC, Uniform1i)                                        \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays) X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)               \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays) X(PFNGLGENBUFFERSPROC, GenBuffers)                   \
    X(PFNGLBINDBUFFERPROC, BindBuffer) X(PFNGLBUFFERDATAPROC, BufferData)                                    \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers) X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)  \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer) X(PFNGLGENTEXTURESPROC, GenTextures)               \
    X(PFNGLBINDTEXTUREPROC, BindTexture) X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                 \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri) X(PFNGLDELETETEXTURESPROC, DeleteTextures)                     \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture) X(PFNGLPIXELSTOREIPROC, PixelStorei)                           \
    X(PFNGLENABLEPROC, Enable) X(PFNGLDISABLEPROC, Disable) X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate) \
    X(PFNGLBLENDEQUATIONPROC, BlendEquation) X(PFNGLSCISSORPROC, Scissor) X(PFNGLVIEWPORTPROC, Viewport)    \
    X(PFNGLDEPTHMASKPROC, DepthMask) X(PFNGLDRAWELEMENTSPROC, DrawElements)
#define MECHA_UI_GL_FIELD(type, name) type name = nullptr;
    MECHA_UI_GL(MECHA_UI_GL_FIELD)

    GLuint program = 0, vao = 0, vbo = 0, ibo = 0, white = 0;
    GLint screenLoc = -1, texLoc = -1;
    TextureResolver textureFor;
    struct AtlasTexture {
        GLuint id = 0;
        std::uint64_t version = 0;
    };
    std::map<const UiAtlasImage*, AtlasTexture> atlases;

    std::string Load(ProcLoader loader) {
#define MECHA_UI_GL_LOAD(type, name)                                        \
    name = reinterpret_cast<type>(loader("gl" #name));                      \
    if (!name) return "the OpenGL ES context lacks gl" #name;
        MECHA_UI_GL(MECHA_UI_GL_LOAD)
        return "";
    }

    GLuint Compile(GLenum kind, const char* source, std::string& error) {
        const GLuint s = CreateShader(kind);
        ShaderSource(s, 1, &source, nullptr);
        CompileShader(s);
        GLint ok = 0;
        GetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            GetShaderInfoLog(s, sizeof log, nullptr, log);
            error = std::string("UI shader does not compile: ") + log;
            DeleteShader(s);
            return 0;
        }
        return s;
    }

    std::string Init() {
        std::string error;
        const GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader, error);
        const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, kFragmentShader, error) : 0;
        if (!vs || !fs) {
            if (vs) DeleteShader(vs);
            return error;
        }
        program = CreateProgram();
        AttachShader(program, vs);
        AttachShader(program, fs);
        LinkProgram(program);
        DeleteShader(vs);
        DeleteShader(fs);
        GLint ok = 0;
        GetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            GetProgramInfoLog(program, sizeof log, nullptr, log);
            return std::string("UI shaders do not link: ") + log;
        }
        screenLoc = GetUniformLocation(program, "uScreen");
        texLoc = GetUniformLocation(program, "uTex");

        GenVertexArrays(1, &vao);
        GenBuffers(1, &vbo);
        GenBuffers(1, &ibo);
        BindVertexArray(vao);
        BindBuffer(GL_ARRAY_BUFFER, vbo);
        BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
        const GLsizei stride = sizeof(UiVertex);
        for (GLuint i = 0; i < 6; ++i) EnableVertexAttribArray(i);
        VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, x)));
        VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, u)));
        VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, r)));
        VertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, localX)));
        VertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, halfW)));
        VertexAttribPointer(5, 2, GL_UNSIGNED_BYTE, GL_FALSE, stride, at(offsetof(UiVertex, mode)));
        BindVertexArray(0);

        const unsigned char pixel[4] = {255, 255, 255, 255};
        GenTextures(1, &white);
        BindTexture(GL_TEXTURE_2D, white);
        TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        return "";
    }

    GLuint Atlas(const UiAtlasImage& image) {
        AtlasTexture& t = atlases[&image];
        if (!t.id) {
            GenTextures(1, &t.id);
            BindTexture(GL_TEXTURE_2D, t.id);
            TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        if (t.version != image.version) {
            BindTexture(GL_TEXTURE_2D, t.id);
            PixelStorei(GL_UNPACK_ALIGNMENT, 1);
            TexImage2D(GL_TEXTURE_2D, 0, GL_R8, image.width, image.height, 0, GL_RED, GL_UNSIGNED_BYTE, image.pixels.data());
            PixelStorei(GL_UNPACK_ALIGNMENT, 4);
            t.version = image.version;
        }
        return t.id;
    }

    ~Impl() {
        if (!DeleteTextures) return;
        for (auto& [image, t] : atlases) DeleteTextures(1, &t.id);
        if (white) DeleteTextures(1, &white);
        if (vbo) DeleteBuffers(1, &vbo);
        if (ibo) DeleteBuffers(1, &ibo);
        if (vao) DeleteVertexArrays(1, &vao);
        if (program) DeleteProgram(program);
    }
};

UiRenderer::UiRenderer(ProcLoader loader, TextureResolver textureFor) : impl_(std::make_unique<Impl>()) {
    impl_->textureFor = std::move(textureFor);
    error_ = loader ? impl_->Load(loader) : "no GL entry point loader";
    if (error_.empty()) error_ = impl_->Init();
}

UiRenderer::~UiRenderer() = default;

void UiRenderer::Draw(const UiDrawList& list, int width, int height) {
    stats_ = {};
    if (!ok() || list.batches.empty() || width <= 0 || height <= 0) return;
    Impl& gl = *impl_;
    gl.Viewport(0, 0, width, height);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.DepthMask(GL_FALSE);
    gl.Enable(GL_BLEND);
    gl.BlendEquation(GL_FUNC_ADD);
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.UseProgram(gl.program);
    // Positions are in the list's pixels; scissor boxes scale with them.
    const float listW = list.width > 0 ? static_cast<float>(list.width) : static_cast<float>(width);
    const float listH = list.height > 0 ? static_cast<float>(list.height) : static_cast<float>(height);
    const float kx = static_cast<float>(width) / listW, ky = static_cast<float>(height) / listH;
    gl.Uniform2f(gl.screenLoc, listW, listH);
    gl.Uniform1i(gl.texLoc, 0);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindVertexArray(gl.vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, gl.vbo);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)), list.vertices.data(),
                  GL_STREAM_DRAW);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)),
                  list.indices.data(), GL_STREAM_DRAW);
    bool scissor = false;
    for (const UiBatch& b : list.batches) {
        if (b.indexCount == 0) continue;
        GLuint texture = gl.white;
        if (b.atlas) texture = gl.Atlas(*b.atlas);
        else if (b.texture && gl.textureFor)
            if (const unsigned id = gl.textureFor(b.texture)) texture = id;
        gl.BindTexture(GL_TEXTURE_2D, texture);
        if (b.clip.enabled != scissor) {
            scissor = b.clip.enabled;
            scissor ? gl.Enable(GL_SCISSOR_TEST) : gl.Disable(GL_SCISSOR_TEST);
        }
        if (scissor) {
            const auto x0 = static_cast<GLint>(static_cast<float>(b.clip.x) * kx + 0.5f);
            const auto y0 = static_cast<GLint>(static_cast<float>(b.clip.y) * ky + 0.5f);
            const auto x1 = static_cast<GLint>(static_cast<float>(b.clip.x + b.clip.width) * kx + 0.5f);
            const auto y1 = static_cast<GLint>(static_cast<float>(b.clip.y + b.clip.height) * ky + 0.5f);
            gl.Scissor(x0, y0, x1 - x0, y1 - y0);
        }
        gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                        reinterpret_cast<const void*>(static_cast<std::size_t>(b.firstIndex) * sizeof(std::uint32_t)));
        ++stats_.drawCalls;
        stats_.triangles += b.indexCount / 3;
    }
    if (scissor) gl.Disable(GL_SCISSOR_TEST);
    gl.BindVertexArray(0);
    gl.Disable(GL_BLEND);
    gl.DepthMask(GL_TRUE);
}

}  // namespace platform
