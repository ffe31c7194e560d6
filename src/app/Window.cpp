/*
 * Opens the SDL window through a GlContext and forwards size, fullscreen and swap calls to it.
 * Open checks for a display first, unless offscreen is asked for, and hands out a Window only once
 * its context exists, so the other methods use impl_->gl without a null test. PumpEvents drains
 * SDL's queue and passes each event to the listeners in the order they were added.
 */
#include "app/Window.h"

#include <cstdlib>

#include <SDL.h>

#include "platform/render/gl/GlContext.h"

namespace app {

namespace {

const char* const kNoDisplayHelp =
    "To run without a display, use --headless (no window, same game loop), or render offscreen with\n"
    "  SDL_VIDEODRIVER=offscreen mechapolis ...";

bool EnvSet(const char* name) {
    // A variable set to an empty string counts as unset.
    const char* v = std::getenv(name);
    return v && *v;
}

}  // namespace

struct Window::Impl {
    std::unique_ptr<platform::GlContext> gl;
    bool offscreen = false;
};

bool Window::DisplayAvailable(std::string& why) {
    if (EnvSet("SDL_VIDEODRIVER") || EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY")) return true;
    why = std::string("no display: neither DISPLAY nor WAYLAND_DISPLAY is set.\n") + kNoDisplayHelp;
    return false;
}

std::unique_ptr<Window> Window::Open(const Settings& settings, std::string& error) {
    if (!settings.offscreen && !DisplayAvailable(error)) return nullptr;
    platform::GlContext::Options o;
    o.offscreen = o.hidden = settings.offscreen;
    o.title = settings.title;
    o.width = settings.width;
    o.height = settings.height;
    o.fullscreen = settings.fullscreen;
    o.vsync = settings.vsync;
    auto impl = std::make_unique<Impl>();
    impl->offscreen = settings.offscreen;
    impl->gl = platform::GlContext::Open(o, error);
    if (!impl->gl) {
        error = "no display: " + error + ".\n" + kNoDisplayHelp;
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    w->impl_ = std::move(impl);
    return w;
}

// Defaulted here, where Impl is complete, because unique_ptr cannot delete a type the header only
// declares.
Window::~Window() = default;

bool Window::PumpEvents() {
    // The result speaks only for the events drained by this call. A close does not end the loop:
    // listeners still get that event and the rest.
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
        for (auto& l : listeners_) l(e);
    }
    return open;
}

void Window::SetFullscreen(bool on) { impl_->gl->SetFullscreen(on); }
bool Window::fullscreen() const { return impl_->gl->fullscreen(); }

void Window::Present() { impl_->gl->Swap(); }

int Window::width() const { return impl_->gl->drawableWidth(); }
int Window::height() const { return impl_->gl->drawableHeight(); }
platform::GlContext& Window::gl() { return *impl_->gl; }

bool Window::offscreen() const {
    // SDL returns null while no video driver is initialised, so the pointer is tested before it
    // becomes a string.
    const char* driver = SDL_GetCurrentVideoDriver();
    return impl_->offscreen || (driver && std::string(driver) == "offscreen");
}

}  // namespace app
