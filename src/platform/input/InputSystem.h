#pragma once
// The input layer. Everything that happens between two frames (SDL events
// from the window, on-screen controls, injected test input) is queued and
// applied in the input phase at the start of the next frame, so within a
// frame every query answers the same: a key or button "went down" exactly
// in the frame its press was applied, is "held" from then on, and "went up"
// exactly in the frame its release was applied (a press and release between
// two frames give both in one frame).
//
// Axes ("Horizontal", "Vertical", "Mouse X", "Mouse Y") combine, per frame,
// the keyboard, the gamepad, the mouse or primary touch, an on-screen
// joystick (virtual value) and injected values; the source with the largest
// magnitude wins. Keys move the smoothed value towards -1/0/1 at
// `sensitivity` units per second and let it fall back at `gravity` units per
// second (with `snap`, reversing jumps through 0 first); GetAxisRaw gives
// the unsmoothed -1/0/1. Analog sources are not smoothed. Smoothing runs on
// unscaled time so menus work while the game is paused. "Mouse X"/"Mouse Y"
// are the pointer's motion this frame in screen points × 0.1.
//
// Buttons ("Fire1", "FireBullets", "FireMissile", "Jump", ...) are held while
// any bound key or the virtual button is held. On-screen controls feed
// SetVirtualAxis / SetVirtualButton; a scene change releases them.
//
// Screen points: origin at the bottom-left corner, x right, y up (as Screen).
// The primary pointer is the mouse, or the first finger down: a touch also
// presses Mouse0 and moves the pointer, so pointer and "Mouse X" code works
// on phones unchanged. The phone's back key is KeyCode::Escape.
//
// Recording and replay: input that comes from outside the frame (the
// window's events, and injections made between two frames by automation or
// the autoplay bot) can be tapped as it is applied, and a replay puts the
// recorded events back in their frames while dropping every outside event
// of its own. What components queue during a frame (an on-screen joystick's
// SetVirtualAxis, the releases of a scene change) is the game's own doing:
// it is never tapped, since the replayed frame queues it again by itself.
//
// Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/input/KeyCode.h"

namespace platform {

class Engine;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;             // small and stable while the finger is down
    Vector2 position{0};          // screen points
    Vector2 deltaPosition{0};     // motion this frame
    TouchPhase phase = TouchPhase::Began;
};

// The primary pointer this frame: what the UI event system hit-tests.
struct PointerState {
    Vector2 position{0};
    Vector2 delta{0};
    bool pressed = false;  // held
    bool down = false;     // went down this frame
    bool up = false;       // went up this frame
};

enum class MouseAxis { None, X, Y };

struct AxisBinding {
    std::string name;
    KeyCode positive = KeyCode::None, negative = KeyCode::None;
    KeyCode altPositive = KeyCode::None, altNegative = KeyCode::None;
    float gravity = 3.0f;      // units per second back to 0 when no key is held
    float sensitivity = 3.0f;  // units per second towards the held direction
    bool snap = true;          // reversing direction starts from 0
    int gamepadAxis = -1;      // SDL_GameControllerAxis, -1 for none
    bool invertGamepad = false;
    float gamepadDeadZone = 0.19f;
    MouseAxis mouse = MouseAxis::None;
    float mouseSensitivity = 0.1f;
};

struct ButtonBinding {
    std::string name;
    std::vector<KeyCode> keys;
};

// One queued input event, as recordings store it.
struct InputEvent {
    enum class Kind { Key, PointerPlace, PointerTo, PointerBy, Touch, GamepadAxis, GamepadGone, VirtualAxis, VirtualButton, InjectAxis, ReleaseAll };
    Kind kind = Kind::Key;
    KeyCode key = KeyCode::None;
    bool down = false;
    Vector2 position{0}, delta{0};
    int id = 0, axis = 0, frames = 0;
    float value = 0;
    TouchPhase phase = TouchPhase::Began;
    std::string name;
    bool outside = false;  // queued between frames while a recording or replay runs
};

class InputSystem : public EngineSystem {
public:
    explicit InputSystem(Engine& engine);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // Input runs before the UI event system and everything else of phase 1.
    int order() const override { return -100; }
    void OnInput() override;
    void OnRender() override { inFrame_ = false; }  // the frame's last phase
    void OnSceneCleared() override;

    // ---- Bindings (the defaults are listed in InputSystem.cpp) ----------
    void DefineAxis(AxisBinding axis);      // replaces one of the same name
    void DefineButton(ButtonBinding button);
    const AxisBinding* FindAxis(const std::string& name) const;
    const ButtonBinding* FindButton(const std::string& name) const;

    // ---- Queries for this frame ------------------------------------------
    // An unknown axis or button logs one warning per name and reads 0 / false.
    float GetAxis(const std::string& name);
    float GetAxisRaw(const std::string& name);
    bool GetButton(const std::string& name);
    bool GetButtonDown(const std::string& name);
    bool GetButtonUp(const std::string& name);
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    bool anyKey() const;
    bool anyKeyDown() const;
    const PointerState& pointer() const { return pointer_; }
    const std::vector<Touch>& touches() const { return touches_; }
    std::uint64_t frame() const { return frame_; }

    // ---- Sources ---------------------------------------------------------
    // An SDL event from the window's event loop: keys, mouse, touch,
    // controllers (opened and closed here as they come and go), focus loss
    // (releases everything held) and resizes.
    void HandleSdlEvent(const SDL_Event& event);
    // The screen in points and how many points an SDL window coordinate is;
    // needed to place mouse and touch positions.
    void SetScreenSize(int width, int height, float pointsPerWindowUnit = 1.0f);
    // On-screen controls. A virtual axis keeps its value until set again; a
    // name without a binding becomes an axis or button of its own.
    void SetVirtualAxis(const std::string& name, float value);
    void SetVirtualButton(const std::string& name, bool down);

    // ---- Injection, for tests and automation -----------------------------
    void InjectKey(KeyCode key, bool down);
    void InjectButton(const std::string& name, bool down) { SetVirtualButton(name, down); }
    // Holds `value` on the axis for the next `frames` frames (raw and smoothed).
    void InjectAxis(const std::string& name, float value, int frames);
    // A press lands at `position` (no motion); moves and the release move it.
    void InjectPointerPress(Vector2 position, int button = 0);
    void InjectPointerMove(Vector2 position);
    void InjectPointerRelease(Vector2 position, int button = 0);
    void InjectTouch(int fingerId, TouchPhase phase, Vector2 position);
    // Releases every held key, button and touch (as a lost window focus does).
    void ReleaseAll();

    // ---- Recording and replay --------------------------------------------
    // From now on every outside event is passed to `tap` as the input phase
    // applies it, in order (null stops).
    void Record(std::function<void(const InputEvent&)> tap);
    // From now on outside events are dropped; each input phase applies, after
    // the game's own queued events, what `source` adds for this frame (null stops).
    void Replay(std::function<void(std::vector<InputEvent>&)> source);

private:
    static constexpr std::uint64_t kNever = ~0ull;
    struct KeyState {
        bool held = false;
        std::uint64_t downFrame = kNever, upFrame = kNever;
    };
    struct AxisState {
        AxisBinding binding;
        float value = 0, raw = 0;
        float keyValue = 0;  // smoothed keyboard part
        float virtualValue = 0;
        float injected = 0;
        int injectedFrames = 0;
    };
    struct ButtonState {
        ButtonBinding binding;
        bool held = false;
        std::uint64_t downFrame = kNever, upFrame = kNever;
        bool virtualHeld = false;
        std::uint64_t virtualDownFrame = kNever;
    };
    using Event = InputEvent;

    // Queues an event, marking (or, in a replay, dropping) one from outside the frame.
    void Push(Event e);
    // Gives an axis or button named by an event a binding of its own.
    void DefineNamed(const Event& e);
    void Apply(const Event& e);
    void SetKey(KeyCode key, bool down);
    void MovePointerTo(Vector2 position);
    void ApplyTouch(int fingerId, TouchPhase phase, Vector2 position);
    void UpdateAxis(AxisState& a, float dt);
    void UpdateButton(ButtonState& b);
    AxisState* Axis(const std::string& name);
    ButtonState* Button(const std::string& name);
    Vector2 FromWindow(float x, float y) const;
    Vector2 FromNormalized(float x, float y) const;
    int FingerIdFor(SDL_FingerID finger, bool begin);

    Engine& engine_;
    std::uint64_t frame_ = 0;
    std::deque<Event> queue_;
    bool inFrame_ = false;  // from the input phase to the render phase
    std::function<void(const InputEvent&)> tap_;
    std::function<void(std::vector<InputEvent>&)> replaySource_;
    std::vector<KeyState> keys_;
    std::map<std::string, AxisState> axes_;
    std::map<std::string, ButtonState> buttons_;
    std::set<std::string> warned_;

    PointerState pointer_;
    Vector2 pointerDelta_{0};  // accumulated this frame
    std::vector<Touch> touches_;
    int primaryTouch_ = -1;  // finger id that drives the pointer
    std::unordered_map<SDL_FingerID, int> fingerIds_;

    std::map<int, SDL_GameController*> controllers_;       // by joystick instance id
    std::map<int, std::vector<float>> controllerAxes_;     // -1..1 by SDL axis

    int screenWidth_ = 1280, screenHeight_ = 720;
    float pointScale_ = 1.0f;
};

}  // namespace platform
