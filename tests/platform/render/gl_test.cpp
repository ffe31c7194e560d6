// The GL context and the texture cache on Mesa's software rasteriser.
#include <GLES3/gl3.h>

#include "platform/render/GlTest.h"
#include "platform/render/ProceduralTexture.h"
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
