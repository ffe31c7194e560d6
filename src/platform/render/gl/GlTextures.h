#pragma once
// GL textures for texture assets: each uploaded once (with mipmaps, repeating,
// linear or point filtered) and kept while the asset lives; render textures
// get a framebuffer with a colour texture and a depth buffer. The cache
// belongs to a GlContext and dies with it.
#include <cstdint>
#include <map>

#include "platform/core/Ref.h"
#include "platform/render/Texture.h"

namespace platform {

class GlTextures {
public:
    struct Target {
        unsigned framebuffer = 0;
        unsigned color = 0;   // the texture UI and materials sample
        unsigned depth = 0;   // renderbuffer
        int width = 0;
        int height = 0;
    };

    GlTextures();
    ~GlTextures();
    GlTextures(const GlTextures&) = delete;
    GlTextures& operator=(const GlTextures&) = delete;

    // The GL texture of `texture` (a render texture's colour), uploading it on
    // first use; null gives a 1 x 1 white texture.
    unsigned TextureFor(const Texture* texture);
    // The framebuffer of a render texture, made on first use (and again when its size changed).
    const Target& TargetFor(const Texture& renderTexture);
    unsigned white() const { return white_; }
    // GL textures held (for the F3 overlay and tests).
    int count() const { return static_cast<int>(textures_.size() + targets_.size()); }

private:
    struct Entry {
        Ref<Texture> alive;  // tells a texture that died (its address may come back)
        unsigned id = 0;
    };
    struct TargetEntry {
        Ref<Texture> alive;
        Target target;
    };
    void Prune();
    std::map<const Texture*, Entry> textures_;
    std::map<const Texture*, TargetEntry> targets_;
    unsigned white_ = 0;
};

// The current context's GL texture for `texture` (0 without a context).
unsigned GlTextureFor(const Texture* texture);

}  // namespace platform
