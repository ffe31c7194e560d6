#include "app/Window.h"

#include <cstdlib>

#include <SDL.h>

namespace app {

namespace {

// GL entry points the window itself needs, fetched from the context so the
// executable does not link a GL library of its own.
using ClearColorFn = void (*)(float, float, float, float);
using ClearFn = void (*)(unsigned int);
constexpr unsigned int kColorBufferBit = 0x00004000;  // GL_COLOR_BUFFER_BIT

const char* const kNoDisplayHelp =
    "To run without a display, use --headless (no window, same game loop), or render offscreen with\n"
    "  SDL_VIDEODRIVER=offscreen mechapolis ...";

bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

}  // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ClearColorFn clearColor = nullptr;
    ClearFn clear = nullptr;
    bool videoInitialised = false;

    ~Impl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

bool Window::DisplayAvailable(std::string& why) {
    if (EnvSet("SDL_VIDEODRIVER") || EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY")) return true;
    why = std::string("no display: neither DISPLAY nor WAYLAND_DISPLAY is set.\n") + kNoDisplayHelp;
    return false;
}

std::unique_ptr<Window> Window::Open(const Settings& settings, std::string& error) {
    if (!DisplayAvailable(error)) return nullptr;
    auto impl = std::make_unique<Impl>();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: the video system did not start (") + SDL_GetError() + ").\n" + kNoDisplayHelp;
        return nullptr;
    }
    impl->videoInitialised = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    impl->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    settings.width, settings.height,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl->window) {
        error = std::string("the window could not be opened (") + SDL_GetError() + ").\n" + kNoDisplayHelp;
        return nullptr;
    }
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context) {
        error = std::string("no OpenGL ES 3.0 context (") + SDL_GetError() + ").\n" + kNoDisplayHelp;
        return nullptr;
    }
    SDL_GL_SetSwapInterval(1);
    impl->clearColor = reinterpret_cast<ClearColorFn>(SDL_GL_GetProcAddress("glClearColor"));
    impl->clear = reinterpret_cast<ClearFn>(SDL_GL_GetProcAddress("glClear"));
    if (!impl->clearColor || !impl->clear) {
        error = "the OpenGL ES context lacks glClear";
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    w->impl_ = std::move(impl);
    return w;
}

Window::~Window() = default;

bool Window::PumpEvents() {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
        for (auto& l : listeners_) l(e);
    }
    return open;
}

void Window::Clear(float r, float g, float b) {
    impl_->clearColor(r, g, b, 1.0f);
    impl_->clear(kColorBufferBit);
}

void Window::Present() { SDL_GL_SwapWindow(impl_->window); }

int Window::width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return h;
}

}  // namespace app
