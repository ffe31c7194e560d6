#pragma once
// The game window: an SDL2 window with an OpenGL ES 3.0 context. It pumps
// the SDL event queue each frame, hands every event to its listeners (input,
// UI) and reports when the player closes the window. The game draws into
// it through its GL context (the renderer) and presents each frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;

namespace platform {
class GlContext;
}

namespace app {

class Window {
public:
    struct Settings {
        std::string title = "Mechapolis";
        int width = 1280;
        int height = 720;
        bool fullscreen = false;
        bool vsync = true;
        // Hidden, on SDL's offscreen driver: for screenshots without a display.
        bool offscreen = false;
    };

    // Opens the window, or returns null with `error` saying why (no display,
    // no GL ES 3.0 context). The message tells how to run without a display.
    static std::unique_ptr<Window> Open(const Settings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drains the event queue; false once the window was closed.
    bool PumpEvents();
    void SetFullscreen(bool on);
    bool fullscreen() const;
    void Present();

    using Listener = std::function<void(const SDL_Event&)>;
    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }

    // The drawable size in pixels.
    int width() const;
    int height() const;
    platform::GlContext& gl();
    // Whether nobody can see it: opened offscreen, or on SDL's offscreen driver.
    bool offscreen() const;

    // Whether a display can be reached at all: a display server named in the
    // environment, or an SDL video driver chosen that needs none.
    static bool DisplayAvailable(std::string& why);

private:
    Window() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<Listener> listeners_;
};

}  // namespace app
