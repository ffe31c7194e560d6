#pragma once
// UI drawn for real: a hidden offscreen GL ES 3.0 context of the screen's
// size, the canvases built and drawn into it, and the pixels read back
// (bottom row first, as screen points count). A test that cannot make a
// context fails and says why (skipped only with MECHA_ALLOW_NO_GL=1). With
// MECHA_UI_PNG_DIR set, every frame drawn is also written there as
// TEST_NAME.png, to look at.
#include <memory>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/GlContext.h"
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

    std::unique_ptr<GlContext> gl;
    std::unique_ptr<UiRenderer> renderer;
    std::vector<unsigned char> pixels;  // RGBA, bottom row first

    void SetUp() override;
    void TearDown() override;

    // Clears to `background`, draws the canvases (and `overlay` text) and reads the frame back.
    void Draw(const Color& background = {0, 0, 0, 1}, std::string_view overlay = {});
    Rgba At(int x, int y) const;
    // Pixels in the box (screen pixels, bottom-left origin) that differ from
    // `c` by more than `tolerance` in a channel, or that match it.
    int CountNot(const Rect& box, Rgba c, int tolerance = 8) const;
    int CountLike(const Rect& box, Rgba c, int tolerance = 8) const;
    // A texture of w x h pixels given top row first, as image files hold them.
    Texture* MakeTexture(const std::string& name, int w, int h, std::vector<unsigned char> rgba);

private:
    std::vector<std::unique_ptr<Texture>> textures_;
};

}  // namespace uitest
