/*
 * Draws the cameras' views of a RenderWorld with OpenGL ES 3.0, those into textures before those
 * on the screen. For each camera PrepareFrame fills plan_ with matrices, batches and instances;
 * the instances are uploaded once, then the shadow, opaque, sky, transparent and bar passes read
 * them in that order. The passes share one vertex array and much GL state, so they put back what
 * the next one relies on, such as the scene program and face culling. Meshes stay on the GPU until
 * idle, while lines and quads are streamed for each draw. The shadow map is kept until its matrix
 * or casters change.
 */
#include "platform/render/gl/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/FramePlan.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/StripGeometry.h"
#include "platform/render/WorldMatrix.h"
#include "platform/render/gl/GlContext.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlTextures.h"

namespace platform {

namespace {

// The side of the square map in texels. The scene shader asks textureSize for it, so its filter
// follows a change made here.
constexpr int kShadowMapSize = 2048;
constexpr int kMeshIdleFrames = 300;  // a GPU mesh unused this long is freed

// Attribute slots shared by every program.
enum Attr : GLuint { kPos = 0, kNormal = 1, kUv = 2, kColor = 3, kModel = 4 };

// The vertex inputs of the scene and depth programs: a vertex, and an
// instance's model matrix as four columns.
#define MECHA_VERTEX_INPUTS                \
    "#version 300 es\n"                     \
    "layout(location = 0) in vec3 aPos;\n"  \
    "layout(location = 1) in vec3 aNormal;\n" \
    "layout(location = 2) in vec2 aUv;\n"   \
    "layout(location = 3) in vec4 aColor;\n" \
    "layout(location = 4) in vec4 aM0;\n"   \
    "layout(location = 5) in vec4 aM1;\n"   \
    "layout(location = 6) in vec4 aM2;\n"   \
    "layout(location = 7) in vec4 aM3;\n"

// For a scale of 2 along x, the normal's x is divided by 4 and then multiplied by 2 through the
// matrix, which gives the wanted 1/2. The floor of 1e-8 keeps an axis scaled to zero from dividing
// by zero. The shortcut holds while the matrix's axes are perpendicular. vShadow stays in clip
// space; Sunlight divides by w per pixel.
const char* const kSceneVs = MECHA_VERTEX_INPUTS R"(
uniform mat4 uViewProj;
uniform mat4 uShadow;
uniform vec4 uTexST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadow;
void main() {
    mat4 m = mat4(aM0, aM1, aM2, aM3);
    vec4 w = m * vec4(aPos, 1.0);
    // Inverse transpose of a rotation-and-scale matrix: divide by the squared scale.
    vec3 s2 = vec3(dot(aM0.xyz, aM0.xyz), dot(aM1.xyz, aM1.xyz), dot(aM2.xyz, aM2.xyz));
    vNormal = mat3(m) * (aNormal / max(s2, vec3(1e-8)));
    vWorld = w.xyz;
    vUv = aUv * uTexST.xy + uTexST.zw;
    vColor = aColor;
    vShadow = uShadow * w;
    gl_Position = uViewProj * w;
}
)";

// The scene's pixels; built twice, with and without POINT_LIGHTS (the
// software rasteriser pays for the light loop even when it has no lights).
const char* const kSceneFs = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadow;
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uUnlit;
uniform int uAdditive;
uniform int uShadows;
uniform float uShadowStrength;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
uniform vec3 uCamPos;
uniform vec3 uFog;
uniform vec3 uFogColor;
#ifdef POINT_LIGHTS
uniform vec4 uPointPos[4];
uniform vec4 uPointColor[4];
uniform int uPointCount;
#endif
out vec4 outColor;

float Sunlight(float ndl) {
    if (uShadows == 0) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Steeper light needs more bias. Each tap of the filtered compare already
    // blends 2 x 2 texels; four taps a texel apart soften the edge over 4 x 4.
    float bias = 0.0008 + 0.002 * (1.0 - ndl);
    float texel = 1.0 / float(textureSize(uShadowMap, 0).x);
    float sum = texture(uShadowMap, vec3(p.xy + vec2(-texel, -texel), p.z - bias)) +
                texture(uShadowMap, vec3(p.xy + vec2(texel, -texel), p.z - bias)) +
                texture(uShadowMap, vec3(p.xy + vec2(-texel, texel), p.z - bias)) +
                texture(uShadowMap, vec3(p.xy + vec2(texel, texel), p.z - bias));
    return mix(1.0, sum * 0.25, uShadowStrength);
}

void main() {
    vec4 base = uColor * texture(uTex, vUv) * vColor;
    vec3 c;
    if (uUnlit != 0) {
        c = base.rgb + uEmission;
    } else {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float ndl = max(dot(n, uSunDir), 0.0);
        vec3 light = mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5) + uSunColor * ndl * Sunlight(ndl);
#ifdef POINT_LIGHTS
        for (int i = 0; i < 4; ++i) {
            if (i >= uPointCount) break;
            vec3 d = uPointPos[i].xyz - vWorld;
            float dist = length(d);
            float fade = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
            light += uPointColor[i].rgb * max(dot(n, d / max(dist, 1e-4)), 0.0) * fade * fade;
        }
#endif
        c = base.rgb * light + uEmission;
        if (uFog.z > 0.0) {
            float f = clamp((distance(vWorld, uCamPos) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
            c = uAdditive != 0 ? c * (1.0 - f) : mix(c, uFogColor, f);
        }
    }
    outColor = vec4(c, base.a);
}
)";

// Declares the same inputs as the scene program so that BindMesh and BindInstances serve both. Its
// uViewProj receives the sun's shadow matrix, not the camera's.
const char* const kDepthVs = MECHA_VERTEX_INPUTS R"(
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * mat4(aM0, aM1, aM2, aM3) * vec4(aPos, 1.0); }
)";

// The colour goes nowhere, as the shadow framebuffer has no colour attachment; the depth written
// by the rasteriser is the result.
const char* const kDepthFs = R"(#version 300 es
precision mediump float;
out vec4 outColor;
void main() { outColor = vec4(1.0); }
)";

// Makes one triangle from the vertex number alone: 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3),
// which covers the whole viewport without a diagonal seam. With z equal to w the depth is exactly
// 1, the value of a cleared depth buffer.
const char* const kSkyVs = R"(#version 300 es
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel onto the near and far planes and takes the direction between them. Above
// the horizon the square root makes the blend quick at first: a dir.y of 0.25 is already halfway
// to uTop. Below it the ground colour is reached at a dir.y of -1/6. The power of 400 keeps the
// sun small: a cosine of 0.99, about 8 degrees off, leaves under 2 percent.
const char* const kSkyFs = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 outColor;
void main() {
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uTop, pow(dir.y, 0.5)) : mix(uHorizon, uGround, min(1.0, -dir.y * 6.0));
    c += uSunColor * pow(max(dot(dir, uSunDir), 0.0), 400.0) * 0.8;
    outColor = vec4(c, 1.0);
}
)";

// Particles and world bars: one camera-facing quad per particle or bar,
// drawn as an instanced strip of four corners; each instance is a centre and
// size, a colour, a turn and a stretch across and up.
const char* const kParticleVs = R"(#version 300 es
layout(location = 0) in vec4 aCenter;
layout(location = 1) in vec4 aColor;
layout(location = 2) in float aTurn;
layout(location = 3) in vec2 aStretch;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec4 uTexST;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vec2 c = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) - 0.5;
    vec2 q = c * aStretch;
    float s = sin(aTurn), k = cos(aTurn);
    vec2 r = vec2(q.x * k - q.y * s, q.x * s + q.y * k) * aCenter.w;
    vec3 w = aCenter.xyz + uRight * r.x + uUp * r.y;
    vUv = (c + 0.5) * uTexST.xy + uTexST.zw;
    vColor = aColor;
    vWorld = w;
    gl_Position = uViewProj * vec4(w, 1.0);
}
)";

// Emission is weighted by alpha, so the clear parts of a texture do not glow. Fog runs from x to y
// and is off when z is 0: with a start of 10 and an end of 50, a distance of 30 gives f = 0.5.
// Additive quads fade towards black instead of the fog colour, because adding that colour would
// brighten the picture once per overlapping quad.
const char* const kParticleFs = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uAdditive;
uniform vec3 uCamPos;
uniform vec3 uFog;
uniform vec3 uFogColor;
out vec4 outColor;
void main() {
    vec4 base = uColor * vColor * texture(uTex, vUv);
    vec3 c = base.rgb + uEmission * base.a;
    if (uFog.z > 0.0) {
        float f = clamp((distance(vWorld, uCamPos) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
        c = uAdditive != 0 ? c * (1.0 - f) : mix(c, uFogColor, f);
    }
    outColor = vec4(c, base.a);
}
)";

// What one particle quad is drawn from.
struct ParticleInstance {
    // The corners lie at -0.5 and 0.5, so w is the full side length when the stretch is 1, 1.
    // DrawBars sets w to 1 and gives the whole size as stretch.
    Vector4 center;  // world position, size
    Color color;
    float turn;      // radians about the view axis
    Vector2 stretch{1, 1};  // across and up, times the size
};

// The particles' program and its uniform locations.
struct ParticleProgram {
    GLuint id = 0;
    // These have no initial values, so Load must run before anything reads them.
    GLint viewProj, right, up, texST, tex, color, emission, additive, camPos, fog, fogColor;
    void Load() {
        id = gl::LinkProgram("particle", kParticleVs, kParticleFs);
        auto u = [this](const char* n) { return glGetUniformLocation(id, n); };
        viewProj = u("uViewProj"), right = u("uRight"), up = u("uUp"), texST = u("uTexST"), tex = u("uTex");
        color = u("uColor"), emission = u("uEmission"), additive = u("uAdditive"), camPos = u("uCamPos");
        fog = u("uFog"), fogColor = u("uFogColor");
    }
};

// The look of a particle without a texture: a white dot, opaque at the centre
// and fading smoothly to nothing at the quad's inscribed circle.
GLuint MakeSoftDot() {
    // The texture has a single level of 32 x 32 RGBA pixels, made once and shared by the systems
    // that have no texture of their own.
    constexpr int kSize = 32;
    // Everything starts as 255 and just the alpha is overwritten below. Colour stays white even
    // where alpha is 0, so linear filtering does not darken the rim.
    std::vector<std::uint8_t> px(kSize * kSize * 4, 255);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Pixel centres map to -1..1 across the quad: x = 0 gives -0.96875 and x = 15 gives
            // -0.03125.
            const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
            // 1 at the centre, 0 on the inscribed circle; the corners would come out negative and
            // are clamped to 0.
            const float t = std::clamp(1 - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            // The smoothstep curve flattens the fade at both ends. t = 0.5 gives 127.5, rounded to
            // 128, and t = 1 gives 255, so the result fits a byte.
            px[(y * kSize + x) * 4 + 3] = static_cast<std::uint8_t>(std::lround(255 * t * t * (3 - 2 * t)));
        }
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // The default minifying filter wants mipmaps. With one level uploaded, the texture would be
    // incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

// Drops alpha and scales the rest by k, usually a light's intensity; the result is not clamped and
// may exceed 1.
Vector3 Rgb(const Color& c, float k = 1) { return {c.r * k, c.g * k, c.b * k}; }

// The scene program's uniform locations.
struct SceneProgram {
    GLuint id = 0;
    GLint viewProj, shadow, texST, tex, shadowMap, color, emission, unlit, additive, shadows, shadowStrength, sunDir,
        sunColor, ambSky, ambGround, camPos, fog, fogColor, pointPos, pointColor, pointCount;
    // Must run with a context current, before any location is read. In the build without
    // POINT_LIGHTS the three point light uniforms do not exist, so their locations are -1.
    void Load(bool pointLights) {
        // The version directive has to be the first line of a shader, so the define goes in after
        // it and kSceneFs carries no version itself.
        const std::string fs = std::string("#version 300 es\n") + (pointLights ? "#define POINT_LIGHTS\n" : "") + kSceneFs;
        id = gl::LinkProgram(pointLights ? "scene with point lights" : "scene", kSceneVs, fs.c_str());
        auto u = [this](const char* n) { return glGetUniformLocation(id, n); };
        viewProj = u("uViewProj"), shadow = u("uShadow"), texST = u("uTexST"), tex = u("uTex");
        shadowMap = u("uShadowMap"), color = u("uColor"), emission = u("uEmission"), unlit = u("uUnlit");
        additive = u("uAdditive"), shadows = u("uShadows"), shadowStrength = u("uShadowStrength");
        sunDir = u("uSunDir"), sunColor = u("uSunColor"), ambSky = u("uAmbSky"), ambGround = u("uAmbGround");
        // The name of an array gives the location of its first element, from which glUniform4fv
        // fills the rest.
        camPos = u("uCamPos"), fog = u("uFog"), fogColor = u("uFogColor"), pointPos = u("uPointPos");
        pointColor = u("uPointColor"), pointCount = u("uPointCount");
    }
};

// The GPU copy of one Mesh. A vbo of 0 means that nothing has been uploaded yet, which is how
// MeshFor recognises a new entry.
struct GpuMesh {
    GLuint vbo = 0, ibo = 0;
    GLsizei indices = 0;
    // The value of frame_ when MeshFor last handed this mesh out; FreeIdleMeshes measures idleness
    // from it.
    long long lastUsed = 0;
};

// Draws cameras one after another, keeping the current camera's plan, light choice and program in
// members that the helper methods read. The helpers therefore depend on the order in which
// DrawCamera calls them. Construction, rendering and destruction all make GL calls and need the
// context that owns these objects to be current.
class GlRenderer final : public SceneRenderer {
public:
    GlRenderer() {
        // The index is the choice DrawCamera makes later: 0 without point lights, 1 with them.
        scenes_[0].Load(false);
        scenes_[1].Load(true);
        particle_.Load();
        softDot_ = MakeSoftDot();
        depth_ = gl::LinkProgram("shadow depth", kDepthVs, kDepthFs);
        depthViewProj_ = glGetUniformLocation(depth_, "uViewProj");
        sky_ = gl::LinkProgram("sky", kSkyVs, kSkyFs);
        glGenVertexArrays(1, &vao_);
        // The first buffer holds the model matrices of the whole plan; the second is refilled for
        // each line, particle system or set of bars.
        glGenBuffers(1, &instanceVbo_);
        glGenBuffers(1, &dynamicVbo_);
        // The shadow map: a depth texture compared as it is sampled (filtered edges).
        glGenTextures(1, &shadowTex_);
        glBindTexture(GL_TEXTURE_2D, shadowTex_);
        // Allocated without contents. shadowDrawn_ starts false, so the first camera with shadows
        // fills the map before sampling it.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // sampler2DShadow needs the comparison switched on, and ES 3.0 allows linear filtering of
        // a depth texture only with it.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        // A sample counts as lit where the pixel's depth is at most the stored one; linear
        // filtering blends four such answers.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
        const GLenum none = GL_NONE;
        // The framebuffer has depth but no colour, so both colour drawing and reading are turned
        // off for it.
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // The context must still be current here. The meshes come from meshes_, the rest are the
    // constructor's objects.
    ~GlRenderer() override {
        for (auto& [id, m] : meshes_) FreeMesh(m);
        for (const SceneProgram& p : scenes_) glDeleteProgram(p.id);
        glDeleteProgram(particle_.id);
        glDeleteTextures(1, &softDot_);
        glDeleteProgram(depth_);
        glDeleteProgram(sky_);
        glDeleteVertexArrays(1, &vao_);
        glDeleteBuffers(1, &instanceVbo_);
        glDeleteBuffers(1, &dynamicVbo_);
        glDeleteTextures(1, &shadowTex_);
        glDeleteFramebuffers(1, &shadowFbo_);
    }

    const RenderStats& stats() const override { return stats_; }

    // Takes the screen's size in pixels; a camera with a target texture uses that texture's size
    // instead. Throws std::runtime_error when no context is current, before any GL call is made.
    // On return the default framebuffer is bound with a full viewport and no scissor, ready for
    // whatever draws next.
    void Render(Engine& engine, int width, int height) override {
        const auto start = std::chrono::steady_clock::now();
        // Cleared first, so the counters cover this call and add up over its cameras.
        stats_ = {};
        // Advances once per call, not per camera; it is the clock by which idle meshes are judged.
        ++frame_;
        GlContext* gl = GlContext::Current();
        if (!gl) throw std::runtime_error("the renderer draws without a current GL context");
        RenderWorld& world = engine.System<RenderWorld>();
        // Held in a local vector because the partition reorders it. The partition is stable, so
        // cameras keep their relative order within both groups.
        std::vector<Camera*> cameras = Camera::allCameras();
        // Cameras drawing into textures go first, so the screen's cameras and the UI can show their images.
        std::stable_partition(cameras.begin(), cameras.end(), [](Camera* c) { return c->targetTexture.get() != nullptr; });
        glBindVertexArray(vao_);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // After the partition, a last camera with a texture means that all of them have one.
        if (cameras.empty() || cameras.back()->targetTexture) {
            // Nothing draws to the screen: show black rather than last frame's leftovers.
            glViewport(0, 0, width, height);
            // glClear obeys the scissor, so one left on would clear just a part of the screen.
            glDisable(GL_SCISSOR_TEST);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        for (Camera* camera : cameras) DrawCamera(world, *camera, *gl, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, width, height);
        // Unbound so that attribute changes made by later GL code do not land in this vertex
        // array.
        glBindVertexArray(0);
        // Comes after the cameras so that whatever they drew already carries this frame's number.
        FreeIdleMeshes();
        // This is CPU time: GL may still be working on the queued commands when the clock is read.
        stats_.frameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

    // Returns an empty image for a width or height of zero or less. Call it before the buffers are
    // swapped, since a swap may leave the back buffer undefined.
    ImageData ReadScreen(int width, int height) override {
        ImageData img;
        if (width <= 0 || height <= 0) return img;
        img.width = width;
        img.height = height;
        img.rgba.resize(static_cast<std::size_t>(width) * height * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        std::vector<std::uint8_t> bottomUp(img.rgba.size());
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
        const std::size_t row = static_cast<std::size_t>(width) * 4;
        // GL delivers the bottom row first, while the image starts at the top: with a height of 3,
        // output row 0 is read from row 2.
        for (int y = 0; y < height; ++y)
            std::copy_n(&bottomUp[static_cast<std::size_t>(height - 1 - y) * row], row, &img.rgba[y * row]);
        for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;  // the screen is opaque
        return img;
    }

private:
    // Draws one camera from plan to finished pixels. The plan must exist before the upload, the
    // shadow map before the passes that sample it, and opaque things before the sky and the
    // transparent ones.
    void DrawCamera(RenderWorld& world, Camera& camera, GlContext& gl, int screenW, int screenH) {
        int w = screenW, h = screenH;
        GLuint target = 0;
        if (const Texture* t = camera.targetTexture.get()) {
            // A plain image has no framebuffer to draw into, so its camera is skipped and not
            // counted.
            if (!t->isRenderTexture()) return;
            const GlTextures::Target& rt = gl.textures().TargetFor(*t);
            target = rt.framebuffer;
            w = rt.width;
            h = rt.height;
        }
        // The rectangle is x, y, width and height as fractions of the target; clamping keeps it
        // from starting outside.
        const Vector4 r = glm::clamp(camera.rect, Vector4{0}, Vector4{1});
        const int vx = static_cast<int>(std::lround(r.x * w)), vy = static_cast<int>(std::lround(r.y * h));
        // The width is cut at the target's edge: x = 0.5 and width = 1 on 800 pixels give vx = 400
        // and vw = 400. At least one pixel remains, which also keeps the aspect below from
        // dividing by zero.
        const int vw = std::max(1, static_cast<int>(std::lround(std::min(r.z, 1 - r.x) * w)));
        const int vh = std::max(1, static_cast<int>(std::lround(std::min(r.w, 1 - r.y) * h)));
        const float aspect = static_cast<float>(vw) / static_cast<float>(vh);

        // Replaces the previous camera's plan_; everything from here on reads the new one.
        PrepareFrame(world, camera, aspect, plan_, static_cast<float>(vh));
        ++stats_.cameras;
        stats_.objects += plan_.objects;
        UploadInstances();
        // Serves when the world has no settings. It is declared ahead of look because look may
        // refer to it.
        const RenderSettings defaults;
        const RenderSettings& look = world.settings() ? *world.settings() : defaults;
        // May be null; SetFrameUniforms and DrawSky both have a fallback for that.
        const Light* sun = world.sun();

        // ShadowMapChanged also records what it saw as drawn, so it must run only when the redraw
        // follows. The plan_.shadows test therefore stands first.
        if (plan_.shadows && ShadowMapChanged()) DrawShadowMap();

        // Bound after the shadow pass, which leaves its own framebuffer and viewport set.
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(vx, vy, vw, vh);
        // The viewport does not limit glClear but the scissor does, so this keeps the clear inside
        // the camera's rectangle.
        glScissor(vx, vy, vw, vh);
        glEnable(GL_SCISSOR_TEST);
        // glClear also obeys the write masks, so they have to be open before the switch below.
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Depth and Nothing leave the colours already in the target, so such a camera draws over
        // what earlier ones left there.
        switch (camera.clearFlags) {
            case CameraClearFlags::Skybox: glClear(GL_DEPTH_BUFFER_BIT); break;  // the sky comes after the opaque things
            case CameraClearFlags::SolidColor:
                glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b,
                             camera.backgroundColor.a);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
            case CameraClearFlags::Nothing: break;
        }

        // Fills points_, on which both the choice of program and SetFrameUniforms depend.
        PickPointLights(world);
        scene_ = &scenes_[points_.empty() ? 0 : 1];
        glUseProgram(scene_->id);
        SetFrameUniforms(look, sun);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);  // clockwise fronts in the left-handed world, through a left-handed projection
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        for (const DrawBatch& b : plan_.opaque) Draw(b, gl);
        // The sky fills only what nothing opaque covered, so it shades no hidden pixel.
        if (camera.clearFlags == CameraClearFlags::Skybox) DrawSky(look, sun);
        // Transparent things are tested against the opaque depth but write none, so they cannot
        // hide one another; the plan's order decides how they blend.
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        // Tells whether the particle program is in use. A run of particle batches sets its frame
        // uniforms once: for particles, particles, mesh there is one setup and one EndParticles,
        // before the mesh.
        bool particleFrame = false;
        for (const DrawBatch& b : plan_.transparent) {
            if (b.kind != DrawBatch::Kind::Particles) {
                if (particleFrame) EndParticles();
                particleFrame = false;
                Draw(b, gl);
                continue;
            }
            if (!particleFrame) {
                glUseProgram(particle_.id);
                SetParticleFrameUniforms(look);
                particleFrame = true;
            }
            DrawParticles(b, gl);
        }
        // The list may end with particles, which would leave their program and divisors in place.
        if (particleFrame) EndParticles();
        // Bars are for the player's view, not the map's image.
        if (!camera.targetTexture) DrawBars(world.bars, look, gl);
        // With the mask left off, a later depth clear would do nothing.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
    }

    // The point lights nearest the camera that can reach what it sees.
    void PickPointLights(const RenderWorld& world) {
        points_.clear();
        // Lights without range or intensity add nothing, and a positive range is also needed
        // because the shader divides by it.
        for (const Light* l : world.lights())
            if (l->type == LightType::Point && l->range > 0 && l->intensity > 0) points_.push_back(l);
        // Measures how far the camera is from the edge of the light's sphere, negative inside it.
        // A light 30 away with range 25 scores 5 and goes ahead of one 10 away with range 2, which
        // scores 8.
        auto reach = [&](const Light* l) {
            return glm::distance(l->transform()->position(), plan_.cameraPosition) - l->range;
        };
        std::sort(points_.begin(), points_.end(), [&](const Light* a, const Light* b) { return reach(a) < reach(b); });
        // The sort put the best first, so the cut drops the lights whose reach ends furthest away.
        // It also bounds the fixed arrays in SetFrameUniforms.
        if (points_.size() > Light::kMaxPointLights) points_.resize(Light::kMaxPointLights);
    }

    // glUniform calls go to the program in use, so scene_ must be chosen and active first. The
    // values stay with that program, which is why switching to particles and back needs no second
    // call.
    void SetFrameUniforms(const RenderSettings& look, const Light* sun) {
        glUniformMatrix4fv(scene_->viewProj, 1, GL_FALSE, &plan_.viewProjection[0][0]);
        glUniformMatrix4fv(scene_->shadow, 1, GL_FALSE, &plan_.shadowMatrix[0][0]);
        // Texture unit 0 carries the material's texture and unit 1 the shadow map.
        glUniform1i(scene_->tex, 0);
        glUniform1i(scene_->shadowMap, 1);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowTex_);
        // SetMaterial and the particle code bind their textures without choosing a unit, so unit 0
        // has to be the active one again.
        glActiveTexture(GL_TEXTURE0);
        glUniform1i(scene_->shadows, plan_.shadows ? 1 : 0);
        // 0 leaves shadowed places fully sunlit and 1 removes all their sunlight; the clamp keeps
        // the shader's mix between the two.
        glUniform1f(scene_->shadowStrength, std::clamp(look.shadowStrength, 0.0f, 1.0f));
        // Without a sun the scene is lit from above by a soft default.
        const Vector3 toSun = sun ? -glm::normalize(sun->transform()->forward()) : glm::normalize(Vector3{0.3f, 1, -0.4f});
        const Vector3 sunColor = sun ? Rgb(sun->color, sun->intensity) : Vector3{0.8f};
        glUniform3fv(scene_->sunDir, 1, &toSun[0]);
        glUniform3fv(scene_->sunColor, 1, &sunColor[0]);
        const Vector3 sky = Rgb(look.ambientSky, look.ambientIntensity), ground = Rgb(look.ambientGround, look.ambientIntensity);
        glUniform3fv(scene_->ambSky, 1, &sky[0]);
        glUniform3fv(scene_->ambGround, 1, &ground[0]);
        glUniform3fv(scene_->camPos, 1, &plan_.cameraPosition[0]);
        // The third component is the switch that the shaders test with uFog.z > 0.
        const Vector3 fog{look.fogStart, look.fogEnd, look.fog ? 1.0f : 0.0f};
        glUniform3fv(scene_->fog, 1, &fog[0]);
        const Vector3 fogColor = Rgb(look.fogColor);
        glUniform3fv(scene_->fogColor, 1, &fogColor[0]);

        // scene_ is then the build without point lights, which lacks these uniforms.
        if (points_.empty()) return;
        const std::vector<const Light*>& points = points_;
        // Zeroed because the whole arrays are sent; uPointCount stops the shader's loop before the
        // unused slots.
        Vector4 pos[Light::kMaxPointLights] = {}, col[Light::kMaxPointLights] = {};
        for (std::size_t i = 0; i < points.size(); ++i) {
            // The range travels in w, where the shader uses it to fade the light to nothing: at
            // half the range the fade is 0.5, squared to 0.25.
            pos[i] = Vector4(points[i]->transform()->position(), points[i]->range);
            col[i] = Vector4(Rgb(points[i]->color, points[i]->intensity), 1);
        }
        glUniform4fv(scene_->pointPos, Light::kMaxPointLights, &pos[0][0]);
        glUniform4fv(scene_->pointColor, Light::kMaxPointLights, &col[0][0]);
        glUniform1i(scene_->pointCount, static_cast<int>(points.size()));
    }

    // Needs the particle program in use. Its values hold for the camera, while colours, texture
    // and blending are set per system or for the bars.
    void SetParticleFrameUniforms(const RenderSettings& look) {
        glUniformMatrix4fv(particle_.viewProj, 1, GL_FALSE, &plan_.viewProjection[0][0]);
        // The camera's right and up in the world: the rows of the view's rotation.
        const Vector3 right{plan_.view[0][0], plan_.view[1][0], plan_.view[2][0]};
        const Vector3 up{plan_.view[0][1], plan_.view[1][1], plan_.view[2][1]};
        glUniform3fv(particle_.right, 1, &right[0]);
        glUniform3fv(particle_.up, 1, &up[0]);
        glUniform1i(particle_.tex, 0);
        glUniform3fv(particle_.camPos, 1, &plan_.cameraPosition[0]);
        const Vector3 fog{look.fogStart, look.fogEnd, look.fog ? 1.0f : 0.0f};
        glUniform3fv(particle_.fog, 1, &fog[0]);
        const Vector3 fogColor = Rgb(look.fogColor);
        glUniform3fv(particle_.fogColor, 1, &fogColor[0]);
        // Slots 4 to 7 carry the model matrix for the scene and depth programs, which particles do
        // not read; BindInstances enables them again.
        for (GLuint i = 4; i < 8; ++i) glDisableVertexAttribArray(i);
    }

    // One system's particles, far ones first so that alpha blending covers right.
    void DrawParticles(const DrawBatch& b, GlContext& gl) {
        // The cast relies on the batch's kind, which DrawCamera has checked before coming here.
        const auto& system = *static_cast<const ParticleSystem*>(b.source);
        const Material* m = b.material;
        // A system without a material shows as white, glowing soft dots.
        const bool additive = !m || m->blend == MaterialBlend::Additive;
        const Texture* texture = m ? m->mainTexture() : nullptr;
        const Color tint = m ? m->color : Color{1, 1, 1, 1};
        glUniform4f(particle_.color, tint.r, tint.g, tint.b, tint.a);
        const Color glow = m ? m->emission : Color{0, 0, 0, 1};
        glUniform3f(particle_.emission, glow.r, glow.g, glow.b);
        glUniform1i(particle_.additive, additive ? 1 : 0);
        const Vector2 scale = m ? m->mainTextureScale() : Vector2{1}, offset = m ? m->mainTextureOffset() : Vector2{0};
        glUniform4f(particle_.texST, scale.x, scale.y, offset.x, offset.y);
        glBindTexture(GL_TEXTURE_2D, texture ? gl.textures().TextureFor(texture) : softDot_);
        // Additive blending adds the colour times its alpha. Otherwise the colour is blended
        // normally, but alpha uses a factor of one so that coverage builds up: 0.5 over 0.5 gives
        // 0.75, which matters when the target is a texture shown later.
        if (additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

        const auto& particles = system.particles();
        // Particles kept in the system's own space are carried along by its transform; the others
        // are already in world space.
        const bool local = !system.IsWorldSpace();
        const Matrix4 toWorld = local ? WorldMatrix(*system.transform()) : Matrix4(1);
        // The quad faces the camera and cannot follow a different scale per axis, so one factor
        // enlarges the size.
        const float grow = local ? MaxScale(toWorld) : 1;
        particleOrder_.clear();
        for (const ParticleSystem::Particle& p : particles) {
            const Vector3 w = local ? Vector3(toWorld * Vector4(p.position, 1)) : p.position;
            // The key is the depth along the view direction, not the distance from the camera.
            particleOrder_.push_back({glm::dot(w - plan_.cameraPosition, plan_.cameraForward),
                                      {Vector4(w, p.size * grow), p.color, p.rotation * math::kDeg2Rad}});
        }
        // Additive light adds up the same in any order.
        if (!additive)
            std::sort(particleOrder_.begin(), particleOrder_.end(),
                      [](const auto& x, const auto& y) { return x.first > y.first; });
        // Packs the sorted quads without their keys, since the buffer upload needs plain
        // ParticleInstance records in a row.
        particleData_.clear();
        for (const auto& item : particleOrder_) particleData_.push_back(item.second);
        DrawQuads();
    }

    // The quads of particleData_, through the particle program already in use.
    void DrawQuads() {
        // The caller has filled particleData_, set the program's uniforms, bound a texture and
        // chosen the blending. An empty list draws zero instances.
        glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
        // Giving the buffer new storage for each draw lets the driver leave earlier draws their
        // old data instead of waiting for them.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData_.size() * sizeof(ParticleInstance)),
                     particleData_.data(), GL_STREAM_DRAW);
        const GLsizei stride = sizeof(ParticleInstance);
        const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
        // These are the same slots as kPos to kColor of the meshes, now pointed at quad records.
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(ParticleInstance, center)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(ParticleInstance, color)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(ParticleInstance, turn)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(ParticleInstance, stretch)));
        // A divisor of 1 advances the record once per quad, while gl_VertexID supplies its four
        // corners. EndParticles must undo this before a mesh is drawn.
        for (GLuint i = 0; i < 4; ++i) glVertexAttribDivisor(i, 1);
        // Corners 0, 1 and 2 run bottom left, bottom right, top left. That is counter-clockwise,
        // which counts as a back face under GL_CW.
        glDisable(GL_CULL_FACE);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particleData_.size()));
        glEnable(GL_CULL_FACE);
        ++stats_.drawCalls;
        stats_.triangles += 2 * static_cast<int>(particleData_.size());
    }

    // The world's bars, after everything else: a dark back and the filled
    // share from its left edge, a hair nearer the camera.
    void DrawBars(const std::vector<WorldBar>& bars, const RenderSettings& look, GlContext& gl) {
        if (bars.empty()) return;
        glUseProgram(particle_.id);
        SetParticleFrameUniforms(look);
        glUniform4f(particle_.color, 1, 1, 1, 1);
        glUniform3f(particle_.emission, 0, 0, 0);
        glUniform1i(particle_.additive, 0);
        glUniform4f(particle_.texST, 1, 1, 0, 0);
        // A white texture leaves the bar's own colour unchanged.
        glBindTexture(GL_TEXTURE_2D, gl.textures().white());
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        const Vector3 right{plan_.view[0][0], plan_.view[1][0], plan_.view[2][0]};
        particleData_.clear();
        for (const WorldBar& b : bars) {
            const float w = b.size.x, h = b.size.y;
            // Written as a negated test so that a NaN size is skipped as well.
            if (!(w > 0 && h > 0)) continue;
            // The back goes in ahead of its fill: instances are drawn in order and no depth is
            // written, so the later one covers.
            particleData_.push_back({Vector4(b.position, 1), b.back, 0, {w, h}});
            // An empty bar shows its back alone.
            if (b.fill <= 0) continue;
            const Vector3 toCamera = glm::normalize(plan_.cameraPosition - b.position) * 0.01f;
            // Moves the centre left by half of the missing width. With w = 2 and fill = 0.25 the
            // shift is 0.75 and the width 0.5, so the fill spans -1 to -0.5 from the bar's middle
            // and shares its left edge.
            const Vector3 centre = b.position - right * (w * (1 - b.fill) * 0.5f) + toCamera;
            particleData_.push_back({Vector4(centre, 1), b.color, 0, {w * b.fill, h}});
        }
        if (!particleData_.empty()) DrawQuads();
        // Needed even when no bar had a usable size, because the program was switched above.
        EndParticles();
    }

    // Back to the scene program, whose meshes read attributes 0..3 per vertex.
    void EndParticles() {
        glUseProgram(scene_->id);
        // With a divisor of 1 left on, every vertex of a mesh instance would read the same record.
        for (GLuint i = 0; i < 4; ++i) glVertexAttribDivisor(i, 0);
    }


    // At the far plane, where the depth buffer is still clear; leaves the
    // scene program in use.
    void DrawSky(const RenderSettings& look, const Light* sun) {
        glUseProgram(sky_);
        glEnable(GL_DEPTH_TEST);
        // The sky's depth equals the cleared value of 1, so GL_LESS would reject it everywhere.
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        // Takes clip space back to the world, which the shader uses to find each pixel's view
        // direction.
        const Matrix4 inv = glm::inverse(plan_.viewProjection);
        glUniformMatrix4fv(glGetUniformLocation(sky_, "uInvViewProj"), 1, GL_FALSE, &inv[0][0]);
        const Vector3 top = Rgb(look.skyTop), horizon = Rgb(look.skyHorizon), ground = Rgb(look.skyGround);
        glUniform3fv(glGetUniformLocation(sky_, "uTop"), 1, &top[0]);
        glUniform3fv(glGetUniformLocation(sky_, "uHorizon"), 1, &horizon[0]);
        glUniform3fv(glGetUniformLocation(sky_, "uGround"), 1, &ground[0]);
        // Without a sun the colour below is black, so this direction has no visible effect.
        const Vector3 toSun = sun ? -glm::normalize(sun->transform()->forward()) : Vector3{0, -1, 0};
        // The intensity is left out: it changes the light on the scene, not the sun's disc.
        const Vector3 sunColor = sun ? Rgb(sun->color) : Vector3{0};
        glUniform3fv(glGetUniformLocation(sky_, "uSunDir"), 1, &toSun[0]);
        glUniform3fv(glGetUniformLocation(sky_, "uSunColor"), 1, &sunColor[0]);
        // No buffer is needed, as the vertex shader works from gl_VertexID alone.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats_.drawCalls;
        // Culling and the scene program are put back here; blending and the depth mask are left
        // off for DrawCamera to set for the transparent pass.
        glEnable(GL_CULL_FACE);
        glUseProgram(scene_->id);
    }

    // Whether the sun's map would come out differently from the one it holds:
    // another shadow box, or casters that came, went or moved. Remembers
    // this frame's for the next.
    bool ShadowMapChanged() {
        // One map serves all cameras, so two with different shadow boxes make each other redraw
        // it. Matrices are compared exactly, and a new order of the same casters counts as a
        // change too.
        bool changed = !shadowDrawn_ || shadowMatrix_ != plan_.shadowMatrix ||
                       shadowCasters_.size() != plan_.shadowCasters.size();
        // The remembered matrices are packed caster after caster, unlike the plan's, which are
        // found through b.first. With counts of 3 and 2, the second caster is compared with
        // entries 3 and 4.
        std::size_t instances = 0;
        // The sizes are known to be equal when the loop starts, and it stops at the first
        // difference.
        for (std::size_t i = 0; i < plan_.shadowCasters.size() && !changed; ++i) {
            const DrawBatch& b = plan_.shadowCasters[i];
            const ShadowCaster& was = shadowCasters_[i];
            // The count is compared before the matrices, so the ranges below never run past the
            // remembered ones. A mesh is known by its id alone: new vertices under the same id
            // would not be noticed.
            changed = was.mesh != b.mesh->id() || was.count != b.count || was.twoSided != b.twoSided ||
                      !std::equal(shadowInstances_.begin() + static_cast<std::ptrdiff_t>(instances),
                                  shadowInstances_.begin() + static_cast<std::ptrdiff_t>(instances + b.count),
                                  plan_.instances.begin() + b.first);
            instances += b.count;
        }
        if (!changed) return false;
        // The caller must now draw the map, since from here on it is taken as matching this plan.
        shadowDrawn_ = true;
        shadowMatrix_ = plan_.shadowMatrix;
        shadowCasters_.clear();
        shadowInstances_.clear();
        for (const DrawBatch& b : plan_.shadowCasters) {
            shadowCasters_.push_back({b.mesh->id(), b.count, b.twoSided});
            shadowInstances_.insert(shadowInstances_.end(), plan_.instances.begin() + b.first,
                                    plan_.instances.begin() + b.first + b.count);
        }
        return true;
    }

    // Draws the plan's casters as seen from the sun. It changes the framebuffer, viewport and
    // culling, and DrawCamera sets them again afterwards.
    void DrawShadowMap() {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glViewport(0, 0, kShadowMapSize, kShadowMapSize);
        // A scissor would clip both the clear and the casters.
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glUseProgram(depth_);
        glUniformMatrix4fv(depthViewProj_, 1, GL_FALSE, &plan_.shadowMatrix[0][0]);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        // A closed shape is nearest the sun through the faces turned to it:
        // those alone make the same map with half the triangles and pixels.
        // Open ones (planes, quads) cast from both faces. The bias hides the acne.
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depth away from the sun, more on steep slopes, in addition to the bias
        // in the scene shader.
        glPolygonOffset(1.5f, 2.0f);
        // Mirrors GL's culling switch, so the line below must turn it off to start the two in
        // step.
        bool culling = false;
        glDisable(GL_CULL_FACE);
        for (const DrawBatch& b : plan_.shadowCasters) {
            // Equal values mean that the switch is wrong for this batch. A closed caster first
            // (false, false) turns culling on, a second closed one changes nothing, and an open
            // one after it (true, true) turns it off.
            if (culling == b.twoSided) {
                culling = !b.twoSided;
                if (culling) glEnable(GL_CULL_FACE);
                else glDisable(GL_CULL_FACE);
            }
            GpuMesh& m = MeshFor(*b.mesh);
            BindMesh(m);
            BindInstances(b.first);
            glDrawElementsInstanced(GL_TRIANGLES, m.indices, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
            // Shadow draws are counted, but their triangles are left out of the statistics.
            ++stats_.drawCalls;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // Sends the plan's matrices once per camera; batches then find theirs by their first index.
    void UploadInstances() {
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        const auto bytes = static_cast<GLsizeiptr>(plan_.instances.size() * sizeof(Matrix4));
        if (bytes > instanceCapacity_) {
            // At least doubles, so a slowly growing scene does not reallocate every frame: going
            // from 100 matrices to 101 makes room for 200. It does not shrink.
            instanceCapacity_ = std::max<GLsizeiptr>(bytes, instanceCapacity_ * 2);
            glBufferData(GL_ARRAY_BUFFER, instanceCapacity_, nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, plan_.instances.data());
    }

    // Must follow UploadInstances for the same plan, whose matrices it points into.
    void BindInstances(std::uint32_t first) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        // ES 3.0 has no draw call with a first instance, so the start goes into the pointers:
        // first = 3 begins at byte 192, and column 2 of that matrix at 224.
        const auto base = static_cast<std::uintptr_t>(first) * sizeof(Matrix4);
        // A 4 x 4 matrix does not fit one attribute, so its columns take slots 4 to 7.
        for (GLuint i = 0; i < 4; ++i) {
            glEnableVertexAttribArray(kModel + i);
            glVertexAttribPointer(kModel + i, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4),
                                  reinterpret_cast<const void*>(base + i * sizeof(Vector4)));
            glVertexAttribDivisor(kModel + i, 1);
        }
    }

    void BindMesh(const GpuMesh& m) {
        // glVertexAttribPointer captures the buffer bound at the time, so the mesh's buffer has to
        // be bound before the layout is set.
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        SetVertexLayout(sizeof(Vertex), false);
    }

    // Position, normal and UV (and a colour for built geometry) of interleaved vertices.
    void SetVertexLayout(GLsizei stride, bool colors) {
        glEnableVertexAttribArray(kPos);
        glVertexAttribPointer(kPos, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(kNormal);
        glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(kUv);
        glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, uv)));
        if (colors) {
            glEnableVertexAttribArray(kColor);
            // Reads the colour directly behind the Vertex part, so ColoredVertex must keep that
            // order.
            glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(sizeof(Vertex)));
        } else {
            glDisableVertexAttribArray(kColor);
            // With the array off, the shader sees this constant; white leaves the material's
            // colour as it is.
            glVertexAttrib4f(kColor, 1, 1, 1, 1);
        }
    }

    // Writes to the program in use, which must be scene_, and binds to the active texture unit 0.
    // The blend function is set for opaque materials too, where it has no effect while blending is
    // off.
    void SetMaterial(const Material& m, GlContext& gl) {
        glUniform4f(scene_->color, m.color.r, m.color.g, m.color.b, m.color.a);
        glUniform3f(scene_->emission, m.emission.r, m.emission.g, m.emission.b);
        glUniform1i(scene_->unlit, m.unlit ? 1 : 0);
        glUniform1i(scene_->additive, m.blend == MaterialBlend::Additive ? 1 : 0);
        const Vector2 scale = m.mainTextureScale(), offset = m.mainTextureOffset();
        glUniform4f(scene_->texST, scale.x, scale.y, offset.x, offset.y);
        glBindTexture(GL_TEXTURE_2D, gl.textures().TextureFor(m.mainTexture()));
        if (m.blend == MaterialBlend::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }

    void Draw(const DrawBatch& b, GlContext& gl) {
        // A batch without a material draws nothing and is not counted.
        if (!b.material) return;
        SetMaterial(*b.material, gl);
        if (b.kind == DrawBatch::Kind::Mesh) {
            GpuMesh& m = MeshFor(*b.mesh);
            BindMesh(m);
            BindInstances(b.first);
            glDrawElementsInstanced(GL_TRIANGLES, m.indices, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
            ++stats_.drawCalls;
            stats_.triangles += b.mesh->triangleCount() * static_cast<int>(b.count);
            return;
        }
        // What is not a mesh is treated as a line. Its triangles are built anew for each camera,
        // because their shape depends on the camera's position; clearing the vector keeps its
        // memory for the next one.
        built_.clear();
        BuildLine(*static_cast<const LineRenderer*>(b.source), plan_.cameraPosition, built_);
        if (built_.empty()) return;
        glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(built_.size() * sizeof(ColoredVertex)), built_.data(),
                     GL_STREAM_DRAW);
        // Must follow the bind of dynamicVbo_ above and come before BindInstances, which binds
        // another buffer.
        SetVertexLayout(sizeof(ColoredVertex), true);
        BindInstances(0);  // the identity: built geometry is in world space
        glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
        // Strips and quads are seen from both sides.
        glDisable(GL_CULL_FACE);
        // A single instance, so every vertex uses the one matrix bound above.
        glDrawArraysInstanced(GL_TRIANGLES, 0, static_cast<GLsizei>(built_.size()), 1);
        glEnable(GL_CULL_FACE);
        ++stats_.drawCalls;
        stats_.triangles += static_cast<int>(built_.size() / 3);
    }

    // Returns the mesh's buffers, uploading them on first use and marking them as used. Data is
    // not sent again for the same id. The reference survives further insertions into the
    // unordered_map, and entries are erased only after the cameras are done.
    GpuMesh& MeshFor(const Mesh& mesh) {
        // For an unknown id this inserts an empty entry, whose vbo of 0 leads on to the upload.
        GpuMesh& m = meshes_[mesh.id()];
        m.lastUsed = frame_;
        if (m.vbo) return m;
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(Vertex)),
                     mesh.vertices().data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        // Indices are 32 bits wide, matching GL_UNSIGNED_INT in the draw calls.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
                     mesh.indices().data(), GL_STATIC_DRAW);
        m.indices = static_cast<GLsizei>(mesh.indices().size());
        return m;
    }

    static void FreeMesh(GpuMesh& m) {
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
        // Zeroes the names so that the entry reads as not uploaded.
        m = {};
    }

    void FreeIdleMeshes() {
        // The sweep runs on every 60th frame, so a mesh goes 301 to 360 frames after its last use.
        // If it is needed again, MeshFor uploads it afresh.
        if (frame_ % 60 != 0) return;
        for (auto it = meshes_.begin(); it != meshes_.end();) {
            if (frame_ - it->second.lastUsed > kMeshIdleFrames) {
                FreeMesh(it->second);
                // erase returns the next entry, so the loop must not advance as well.
                it = meshes_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // What the sun's shadow map was last drawn from.
    struct ShadowCaster {
        // An id, not a pointer, so that the comparison never touches a mesh from an earlier frame.
        std::uint64_t mesh;
        // How many matrices in a row in shadowInstances_ belong to this caster.
        std::uint32_t count;
        bool twoSided;
    };
    // False until the first map is recorded, which forces that first draw.
    bool shadowDrawn_ = false;
    Matrix4 shadowMatrix_{1};
    std::vector<ShadowCaster> shadowCasters_;
    std::vector<Matrix4> shadowInstances_;
    SceneProgram scenes_[2];                // without and with point lights
    const SceneProgram* scene_ = &scenes_[0];  // the one this camera draws with
    std::vector<const Light*> points_;      // the point lights this camera's scene shows
    ParticleProgram particle_;
    GLuint softDot_ = 0;
    std::vector<std::pair<float, ParticleInstance>> particleOrder_;  // view depth, quad
    // Shared by DrawParticles and DrawBars, which both clear it before filling it.
    std::vector<ParticleInstance> particleData_;
    GLuint depth_ = 0, sky_ = 0;
    GLint depthViewProj_ = -1;
    GLuint vao_ = 0, instanceVbo_ = 0, dynamicVbo_ = 0, shadowTex_ = 0, shadowFbo_ = 0;
    // The bytes allocated in instanceVbo_, not the bytes in use.
    GLsizeiptr instanceCapacity_ = 0;
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::vector<ColoredVertex> built_;
    // Holds one camera's frame at a time.
    FramePlan plan_;
    RenderStats stats_;
    long long frame_ = 0;
};

}  // namespace

// The constructor compiles shaders and makes GL objects, so a context must be current. A shader
// that fails to build comes out as std::runtime_error.
std::unique_ptr<SceneRenderer> MakeGlRenderer() { return std::make_unique<GlRenderer>(); }

}  // namespace platform
