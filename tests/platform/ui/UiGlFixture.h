#pragma once
// UI drawn for real: a hidden offscreen GL ES 3.0 window of the screen's size
// (SDL's offscreen driver on Mesa), the canvases built and drawn into it, and
// the pixels read back (bottom row first, as screen points count).
//
// A test that cannot make a context fails and says why; it is skipped only
// when MECHA_ALLOW_NO_GL=1. With MECHA_UI_PNG_DIR set, every frame drawn is
// also written there as NAME.png, to look at.
#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/render/gl/UiRenderer.h"
#include "platform/ui/CanvasBatcher.h"

namespace uitest {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

class UiGlTest : public UiTest {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<UiRenderer> renderer;
    std::vector<unsigned char> pixels;  // RGBA, bottom row first
    // Textures the test makes: Texture* to GL id.
    std::map<const Texture*, unsigned> textures;

    void SetUp() override;
    void TearDown() override;

    // Clears to `background`, draws the canvases and reads the frame back.
    void Draw(const Color& background = {0, 0, 0, 1});
    Rgba At(int x, int y) const;
    // Pixels in the box (screen pixels, bottom-left origin) that differ from `c` by more than `tolerance` per channel.
    int CountNot(const Rect& box, Rgba c, int tolerance = 8) const;
    int CountLike(const Rect& box, Rgba c, int tolerance = 8) const;
    // A texture of `w` x `h` RGBA pixels (first row at the bottom), also written as a PNG file
    // so the UI can read its size.
    Texture* MakeTexture(const std::string& name, int w, int h, const std::vector<unsigned char>& rgba);

private:
    std::vector<std::unique_ptr<Texture>> ownedTextures_;
    std::string tempDir_;
};

}  // namespace uitest
