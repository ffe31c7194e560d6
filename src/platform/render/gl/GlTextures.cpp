/*
 * Uploads texture assets to GL on first request and hands out the same id afterwards, keyed by the
 * asset's address. TextureFor serves plain images itself and passes render textures on to
 * TargetFor, whose colour texture it returns. Both caches keep a Ref beside the GL ids to tell
 * when an asset has died, and Prune frees such entries when a lookup finds nothing usable. The
 * context that owns the ids has to be current for these calls, the destructor included.
 */
#include "platform/render/gl/GlTextures.h"

#include <GLES3/gl3.h>

#include "platform/render/gl/GlContext.h"

namespace platform {

namespace {

unsigned Upload(const ImageData& img, bool point) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows go bottom-up in GL; images are stored top-down, so v = 0 is the image's bottom row.
    std::vector<std::uint8_t> flipped(img.rgba.size());
    const std::size_t row = static_cast<std::size_t>(img.width) * 4;
    // For a 2 x 3 image a row is 8 bytes, so y = 0 copies from byte 16, the last stored row.
    for (int y = 0; y < img.height; ++y)
        std::copy_n(&img.rgba[static_cast<std::size_t>(img.height - 1 - y) * row], row, &flipped[y * row]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // With GL_NEAREST, level 0 alone makes the texture complete. The mipmap filter below needs the
    // generated levels, or the texture would sample as black.
    if (point) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    } else {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    return id;
}

void FreeTarget(GlTextures::Target& t) {
    if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    // Zeroed ids make another call a no-op; TargetFor relies on this when it frees an entry it has
    // just created.
    t = {};
}

}  // namespace

GlTextures::GlTextures() {
    ImageData white;
    white.width = white.height = 1;
    white.rgba = {255, 255, 255, 255};
    white_ = Upload(white, true);
}

GlTextures::~GlTextures() {
    for (auto& [t, e] : textures_) glDeleteTextures(1, &e.id);
    for (auto& [t, e] : targets_) FreeTarget(e.target);
    glDeleteTextures(1, &white_);
}

void GlTextures::Prune() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.alive) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.id);
        it = textures_.erase(it);
    }
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (it->second.alive) {
            ++it;
            continue;
        }
        FreeTarget(it->second.target);
        it = targets_.erase(it);
    }
}

unsigned GlTextures::TextureFor(const Texture* texture) {
    if (!texture) return white_;
    if (texture->isRenderTexture()) return TargetFor(*texture).color;
    auto it = textures_.find(texture);
    if (it != textures_.end() && it->second.alive) return it->second.id;
    // This also removes a dead entry stored under the same address. Otherwise the assignment below
    // would overwrite its id and leak that GL texture.
    Prune();
    const ImageData& img = texture->pixels();
    Entry e{Ref<Texture>(const_cast<Texture*>(texture)), Upload(img, texture->pointFilter)};
    textures_[texture] = e;
    return e.id;
}

const GlTextures::Target& GlTextures::TargetFor(const Texture& texture) {
    auto it = targets_.find(&texture);
    if (it != targets_.end() && it->second.alive && it->second.target.width == texture.width() &&
        it->second.target.height == texture.height())
        return it->second.target;
    // An existing entry, dead or of another size, is freed and refilled in place below, so only a
    // new key triggers the sweep. Going from 256 x 256 to 512 x 256 deletes the old ids, so
    // callers must ask again rather than keep them.
    if (it == targets_.end()) Prune();
    TargetEntry& e = targets_[&texture];
    FreeTarget(e.target);
    e.alive = const_cast<Texture*>(&texture);
    Target& t = e.target;
    t.width = texture.width();
    t.height = texture.height();
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    // Building a target leaves framebuffer 0 bound, so a caller binds the framebuffer it wants
    // after this call.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return t;
}

unsigned GlTextureFor(const Texture* texture) {
    GlContext* gl = GlContext::Current();
    return gl ? gl->textures().TextureFor(texture) : 0;
}

}  // namespace platform
