// The GL context, the texture cache and the program builder on Mesa's
// software rasteriser.
#include <GLES3/gl3.h>

#include "platform/render/GlTest.h"
#include "platform/render/ProceduralTexture.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlTextures.h"

using namespace platform;

TEST(GlContextTest, OpensOffscreenAndCachesTextures) {
    MECHA_REQUIRE_GL(gl, 64, 32);
    EXPECT_EQ(GlContext::Current(), gl.get());
    EXPECT_EQ(gl->drawableWidth(), 64);
    EXPECT_NE(gl->Describe().find("OpenGL ES 3"), std::string::npos) << gl->Describe();

    bool point = false;
    Texture check("Check", MakeProceduralTexture(json::parse(R"({"kind": "checker", "size": 4})"), point));
    const unsigned id = GlTextureFor(&check);
    EXPECT_TRUE(glIsTexture(id));
    EXPECT_EQ(GlTextureFor(&check), id) << "uploaded once";
    EXPECT_EQ(GlTextureFor(nullptr), gl->textures().white());

    // A render texture is a framebuffer that can be drawn into and read back.
    auto target = Texture::RenderTarget("Map", 16, 8);
    const GlTextures::Target& t = gl->textures().TargetFor(*target);
    EXPECT_EQ(GlTextureFor(target.get()), t.color);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glViewport(0, 0, 16, 8);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char px[4] = {};
    glReadPixels(3, 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    EXPECT_EQ(px[1], 255);
    EXPECT_EQ(px[0], 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // A texture that dies gives its GL texture back; its name is not reused for another.
    const int held = gl->textures().count();
    target.reset();
    Texture other("Other", MakeProceduralTexture(json::parse(R"({"kind": "noise", "size": 4})"), point));
    GlTextureFor(&other);
    EXPECT_EQ(gl->textures().count(), held) << "the dead render texture was freed, the new one added";
}

TEST(GlContextTest, ProgramsLinkOrNameTheirFault) {
    MECHA_REQUIRE_GL(gl, 8, 8);
    const char* vs = "#version 300 es\nvoid main() { gl_Position = vec4(0.0, 0.0, 0.0, 1.0); }\n";
    const char* fs = "#version 300 es\nprecision mediump float;\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n";
    const char* broken = "#version 300 es\nvoid main() { gl_Position = nope; }\n";
    // The fragment shader reads an input the vertex shader never writes: compiles, does not link.
    const char* unmatched = "#version 300 es\nprecision mediump float;\nin vec4 vMissing;\nout vec4 c;\n"
                            "void main() { c = vMissing; }\n";
    const GLuint p = gl::LinkProgram("test", vs, fs);
    EXPECT_TRUE(glIsProgram(p));
    glDeleteProgram(p);
    const struct {
        const char *vertex, *fragment, *message;
    } faults[] = {
        {broken, fs, "test vertex shader does not compile"},
        {vs, broken, "test fragment shader does not compile"},
        {vs, unmatched, "test shaders do not link"},
    };
    for (const auto& f : faults) {
        try {
            gl::LinkProgram("test", f.vertex, f.fragment);
            ADD_FAILURE() << "no fault for " << f.message;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(f.message), std::string::npos) << e.what();
        }
    }
}
