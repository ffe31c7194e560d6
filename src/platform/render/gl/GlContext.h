#pragma once
// An OpenGL ES 3.0 context on an SDL window: the game's window, or a hidden
// one for tests and offscreen renders. Works under SDL_VIDEODRIVER=offscreen
// (EGL, no display) on Mesa's software rasteriser. The context is made
// current on creation; the GL helpers (GlTextures, the renderer) use the
// current one.
//
// Tests open theirs with OpenOffscreen and, when none can be made, fail with
// the message, unless the environment says MECHA_ALLOW_NO_GL=1 (a developer
// machine without GL), when they skip:
//
//     std::string why;
//     auto gl = GlContext::OpenOffscreen(64, 64, why);
//     if (!gl) { if (GlContext::NoGlAllowed()) GTEST_SKIP() << why; FAIL() << why; }
#include <memory>
#include <string>

struct SDL_Window;

namespace platform {

class GlTextures;

class GlContext {
public:
    struct Options {
        std::string title = "Mechapolis";
        int width = 1280;   // window size in screen points
        int height = 720;
        bool hidden = false;
        bool fullscreen = false;  // desktop-sized borderless
        bool vsync = true;
        bool offscreen = false;   // use SDL's offscreen driver whatever SDL_VIDEODRIVER says
    };

    // Null with `error` saying why (no video driver, no window, no ES 3.0 context).
    static std::unique_ptr<GlContext> Open(const Options& options, std::string& error);
    // A hidden width x height context on the offscreen driver.
    static std::unique_ptr<GlContext> OpenOffscreen(int width, int height, std::string& error);
    // MECHA_ALLOW_NO_GL=1: tests may skip instead of failing without GL.
    static bool NoGlAllowed();
    // The context made current last, or null.
    static GlContext* Current();

    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    SDL_Window* window() const { return window_; }
    void MakeCurrent();
    void Swap();
    // The drawable size in pixels (high-DPI screens: more than the window's points).
    int drawableWidth() const;
    int drawableHeight() const;
    void SetVsync(bool on);
    void SetFullscreen(bool on);
    bool fullscreen() const;
    // GL_RENDERER and GL_VERSION, for the log.
    std::string Describe() const;

    GlTextures& textures() { return *textures_; }

private:
    GlContext() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool videoInitialised_ = false;
    std::unique_ptr<GlTextures> textures_;
};

}  // namespace platform
