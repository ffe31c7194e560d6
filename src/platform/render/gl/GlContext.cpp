#include "platform/render/gl/GlContext.h"

#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <GLES3/gl3.h>
#include <SDL.h>

#include "platform/render/gl/GlTextures.h"

namespace platform {

namespace {
GlContext* current = nullptr;

// Mesa's software rasteriser allocates and frees buffers for every draw. With
// glibc's default (moving) limits the freed top of the heap goes back to the
// system after each of them and is faulted in again by the next: a few hundred
// heap resizes a city frame, about half the drawing thread's time. Keeping up
// to 128 MB of freed memory, and serving blocks under 32 MB from the heap,
// makes those allocations cheap. Once per process, when drawing starts.
void KeepFreedMemoryForDrawing() {
#if defined(__GLIBC__)
    static const bool done = [] {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 128 << 20);
        return true;
    }();
    (void)done;
#endif
}
}  // namespace

bool GlContext::NoGlAllowed() {
    const char* v = std::getenv("MECHA_ALLOW_NO_GL");
    return v && std::string(v) == "1";
}

GlContext* GlContext::Current() { return current; }

std::unique_ptr<GlContext> GlContext::OpenOffscreen(int width, int height, std::string& error) {
    Options o;
    o.width = width;
    o.height = height;
    o.hidden = true;
    o.offscreen = true;
    o.vsync = false;
    o.title = "Mechapolis (offscreen)";
    return Open(o, error);
}

std::unique_ptr<GlContext> GlContext::Open(const Options& options, std::string& error) {
    std::unique_ptr<GlContext> gl(new GlContext());
    KeepFreedMemoryForDrawing();
    if (options.offscreen) {
        const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
        if (driver && std::string(driver) != "offscreen") {
            error = std::string("the video system already runs on the '") + driver +
                    "' driver; an offscreen GL context needs the 'offscreen' one";
            return nullptr;
        }
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    }
    const int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (options.offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, nullptr, SDL_HINT_OVERRIDE);
    if (started != 0) {
        error = std::string("the video system did not start (") + SDL_GetError() + ")";
        return nullptr;
    }
    gl->videoInitialised_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    gl->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width, options.height, flags);
    if (!gl->window_) {
        error = std::string("the window could not be opened (") + SDL_GetError() + ")";
        return nullptr;
    }
    gl->context_ = SDL_GL_CreateContext(gl->window_);
    if (!gl->context_) {
        error = std::string("no OpenGL ES 3.0 context (") + SDL_GetError() + ")";
        return nullptr;
    }
    current = gl.get();
    gl->SetVsync(options.vsync);
    gl->textures_ = std::make_unique<GlTextures>();
    return gl;
}

GlContext::~GlContext() {
    if (context_) {
        MakeCurrent();
        textures_.reset();  // frees its GL objects while the context lives
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
    if (current == this) current = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlContext::MakeCurrent() {
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    current = this;
}

void GlContext::Swap() { SDL_GL_SwapWindow(window_); }

int GlContext::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int GlContext::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void GlContext::SetVsync(bool on) {
    // Adaptive first (late frames tear instead of waiting a whole interval).
    if (!on || SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void GlContext::SetFullscreen(bool on) { SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }

bool GlContext::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

std::string GlContext::Describe() const {
    auto text = [](GLenum what) {
        const auto* s = reinterpret_cast<const char*>(glGetString(what));
        return std::string(s ? s : "?");
    };
    return text(GL_RENDERER) + ", " + text(GL_VERSION);
}

}  // namespace platform
