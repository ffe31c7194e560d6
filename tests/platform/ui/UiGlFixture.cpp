/*
 * Renders the canvases of a test scene offscreen with OpenGL ES and keeps the finished frame as
 * bytes for the tests to sample. SetUp makes the context and then the renderer; Draw batches the
 * canvases, renders them and fills `pixels`; At and the two counters read that copy alone, so they
 * show the last Draw and not changes made to the scene since. Textures made for a test belong to
 * the fixture and live until TearDown.
 */
#include "UiGlFixture.h"

#include <GLES3/gl3.h>

#include <cstdlib>

#include "platform/render/GlTest.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace uitest {

namespace {

// Mesa keeps (and on unloading, loses track of) small allocations of its own
// when a context is made and shaders are compiled; the leak checker of the
// sanitized build would blame the test for them. Our own code's allocations
// happen outside these scopes and stay checked.
struct DriverAllocations {
#if defined(__SANITIZE_ADDRESS__)
    DriverAllocations() { __lsan_disable(); }
    ~DriverAllocations() { __lsan_enable(); }
#endif
};

}  // namespace

void UiGlTest::SetUp() {
    UiTest::SetUp();
    // The screen is shrunk to the framebuffer's size, so that with the fixture's canvas one unit
    // is one pixel read back.
    engine.System<Screen>().SetSize(kWidth, kHeight);
    DriverAllocations driver;
    MECHA_REQUIRE_GL(context, kWidth, kHeight);
    gl = std::move(context);
    renderer = std::make_unique<UiRenderer>();
    ASSERT_TRUE(renderer->ok()) << renderer->error();
}

void UiGlTest::TearDown() {
    {
        DriverAllocations driver;
        // The renderer goes while its context still exists, since releasing GL objects needs one.
        renderer.reset();
        gl.reset();  // its texture cache goes first, then the textures
    }
    textures_.clear();
    UiTest::TearDown();
}

Texture* UiGlTest::MakeTexture(const std::string& name, int w, int h, std::vector<unsigned char> rgba) {
    ImageData image;
    image.width = w;
    image.height = h;
    image.rgba = std::move(rgba);
    // Held by pointer, so the address returned stays valid when the vector grows.
    textures_.push_back(std::make_unique<Texture>(name, std::move(image)));
    textures_.back()->pointFilter = true;
    return textures_.back().get();
}

void UiGlTest::Draw(const Color& background, std::string_view overlay) {
    // A failure here leaves Draw but not the calling test.
    ASSERT_TRUE(renderer);
    const UiDrawList& list = engine.System<CanvasBatcher>().Build(overlay);
    pixels.assign(static_cast<std::size_t>(kWidth) * kHeight * 4, 0);
    {
        DriverAllocations driver;
        glClearColor(background.r, background.g, background.b, background.a);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer->Draw(list, kWidth, kHeight);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    if (const char* dir = std::getenv("MECHA_UI_PNG_DIR")) {
        std::vector<unsigned char> top(pixels.size());
        const std::size_t row = static_cast<std::size_t>(kWidth) * 4;
        // PNG rows run top first, so row 0 goes to row 239.
        for (int y = 0; y < kHeight; ++y) std::copy_n(&pixels[y * row], row, &top[(kHeight - 1 - y) * row]);
        const std::string file = std::string(dir) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png";
        stbi_write_png(file.c_str(), kWidth, kHeight, 4, top.data(), static_cast<int>(row));
    }
}

Rgba UiGlTest::At(int x, int y) const {
    // No real pixel has -1 in a channel, so this result stands apart from a drawn colour.
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight || pixels.empty()) return {-1, -1, -1, -1};
    const unsigned char* p = &pixels[(static_cast<std::size_t>(y) * kWidth + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

int UiGlTest::CountNot(const Rect& box, Rgba c, int tolerance) const {
    int n = 0;
    // The far edges are excluded: {50, 50, 100, 50} covers x 50..149 and y 50..99, 5000 pixels.
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y)
        for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x) {
            const Rgba p = At(x, y);
            // One channel out of tolerance is enough; alpha is not compared.
            if (std::abs(p.r - c.r) > tolerance || std::abs(p.g - c.g) > tolerance || std::abs(p.b - c.b) > tolerance) ++n;
        }
    return n;
}

int UiGlTest::CountLike(const Rect& box, Rgba c, int tolerance) const {
    // Relies on boxes with whole-number edges, where the two counts add up to the area.
    return static_cast<int>(box.width) * static_cast<int>(box.height) - CountNot(box, c, tolerance);
}

}  // namespace uitest
