#include "UiGlFixture.h"

#include <filesystem>

#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace uitest {

namespace {

template <class F>
F Proc(const char* name) {
    return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

void* Loader(const char* name) { return SDL_GL_GetProcAddress(name); }

}  // namespace

void UiGlTest::SetUp() {
    UiTest::SetUp();
    engine.System<Screen>().SetSize(kWidth, kHeight);
    // The presets choose the dummy driver for the game; drawing needs the offscreen one.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string why;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("SDL video (offscreen) did not start: ") + SDL_GetError();
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        window = SDL_CreateWindow("ui test", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window) why = std::string("no offscreen GL window: ") + SDL_GetError();
        else if (!(context = SDL_GL_CreateContext(window))) why = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
    }
    if (!why.empty()) {
        const char* allow = std::getenv("MECHA_ALLOW_NO_GL");
        if (allow && std::string(allow) == "1") GTEST_SKIP() << why << " (skipped: MECHA_ALLOW_NO_GL=1)";
        FAIL() << why << "\nInstall Mesa's EGL and GL drivers (scripts/setup), or set MECHA_ALLOW_NO_GL=1 to skip.";
    }
    SDL_GL_MakeCurrent(window, context);
    renderer = std::make_unique<UiRenderer>(&Loader, [this](const Texture* t) {
        auto it = textures.find(t);
        return it == textures.end() ? 0u : it->second;
    });
    ASSERT_TRUE(renderer->ok()) << renderer->error();
    tempDir_ = (std::filesystem::temp_directory_path() /
                ("mecha_uigl_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                   .string();
    std::filesystem::create_directories(tempDir_);
}

void UiGlTest::TearDown() {
    if (context) {
        auto deleteTextures = Proc<PFNGLDELETETEXTURESPROC>("glDeleteTextures");
        for (auto& [t, id] : textures) deleteTextures(1, &id);
        renderer.reset();
        SDL_GL_DeleteContext(context);
    }
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!tempDir_.empty()) std::filesystem::remove_all(tempDir_);
    UiTest::TearDown();
}

Texture* UiGlTest::MakeTexture(const std::string& name, int w, int h, const std::vector<unsigned char>& rgba) {
    const std::string file = tempDir_ + "/" + name + ".png";
    // The file holds the top row first.
    std::vector<unsigned char> flipped(rgba.size());
    for (int y = 0; y < h; ++y)
        std::copy_n(&rgba[static_cast<std::size_t>(y) * w * 4], w * 4, &flipped[static_cast<std::size_t>(h - 1 - y) * w * 4]);
    stbi_write_png(file.c_str(), w, h, 4, flipped.data(), w * 4);
    ownedTextures_.push_back(std::make_unique<Texture>(name, file));
    Texture* t = ownedTextures_.back().get();
    unsigned id = 0;
    Proc<PFNGLGENTEXTURESPROC>("glGenTextures")(1, &id);
    Proc<PFNGLBINDTEXTUREPROC>("glBindTexture")(GL_TEXTURE_2D, id);
    Proc<PFNGLTEXIMAGE2DPROC>("glTexImage2D")(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    auto param = Proc<PFNGLTEXPARAMETERIPROC>("glTexParameteri");
    param(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    param(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    param(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    param(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    textures[t] = id;
    return t;
}

void UiGlTest::Draw(const Color& background) {
    ASSERT_TRUE(renderer);
    Proc<PFNGLCLEARCOLORPROC>("glClearColor")(background.r, background.g, background.b, background.a);
    Proc<PFNGLCLEARPROC>("glClear")(GL_COLOR_BUFFER_BIT);
    renderer->Draw(engine.System<CanvasBatcher>().Build(), kWidth, kHeight);
    pixels.assign(static_cast<std::size_t>(kWidth) * kHeight * 4, 0);
    Proc<PFNGLPIXELSTOREIPROC>("glPixelStorei")(GL_PACK_ALIGNMENT, 1);
    Proc<PFNGLREADPIXELSPROC>("glReadPixels")(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (const char* dir = std::getenv("MECHA_UI_PNG_DIR")) {
        std::vector<unsigned char> top(pixels.size());
        for (int y = 0; y < kHeight; ++y)
            std::copy_n(&pixels[static_cast<std::size_t>(y) * kWidth * 4], kWidth * 4,
                        &top[static_cast<std::size_t>(kHeight - 1 - y) * kWidth * 4]);
        const std::string file = std::string(dir) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png";
        stbi_write_png(file.c_str(), kWidth, kHeight, 4, top.data(), kWidth * 4);
    }
}

Rgba UiGlTest::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight || pixels.empty()) return {-1, -1, -1, -1};
    const unsigned char* p = &pixels[(static_cast<std::size_t>(y) * kWidth + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

namespace {
bool Near(Rgba a, Rgba b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
}  // namespace

int UiGlTest::CountNot(const Rect& box, Rgba c, int tolerance) const {
    int n = 0;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y)
        for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x)
            if (!Near(At(x, y), c, tolerance)) ++n;
    return n;
}

int UiGlTest::CountLike(const Rect& box, Rgba c, int tolerance) const {
    const int total = static_cast<int>(box.width) * static_cast<int>(box.height);
    return total - CountNot(box, c, tolerance);
}

}  // namespace uitest
