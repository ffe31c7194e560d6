/*
 * Collects input from SDL, on-screen controls, injection and replays, and turns it into one
 * consistent state per frame. Sources go through Push into a queue; OnInput applies the queue in
 * order, then derives the pointer, the axes and the buttons, which the queries read. Presses and
 * releases are stored as the number of the frame they happened in, so "down" and "up" answers
 * expire by themselves when frame_ advances. Fingers and gamepads are mapped to ids here, and the
 * first finger also acts as the mouse.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace platform {

namespace {

// Fields not named here keep AxisBinding's defaults. The two mouse axes bind no keys, but do take
// the right stick; UpdateAxis lets the stronger source win.
std::vector<AxisBinding> DefaultAxes() {
    AxisBinding h{.name = "Horizontal", .positive = KeyCode::RightArrow, .negative = KeyCode::LeftArrow,
                  .altPositive = KeyCode::D, .altNegative = KeyCode::A, .gamepadAxis = SDL_CONTROLLER_AXIS_LEFTX};
    AxisBinding v{.name = "Vertical", .positive = KeyCode::UpArrow, .negative = KeyCode::DownArrow,
                  .altPositive = KeyCode::W, .altNegative = KeyCode::S, .gamepadAxis = SDL_CONTROLLER_AXIS_LEFTY,
                  .invertGamepad = true};  // SDL's stick y grows downwards
    AxisBinding mx{.name = "Mouse X", .gamepadAxis = SDL_CONTROLLER_AXIS_RIGHTX, .mouse = MouseAxis::X};
    AxisBinding my{.name = "Mouse Y", .gamepadAxis = SDL_CONTROLLER_AXIS_RIGHTY, .invertGamepad = true,
                   .mouse = MouseAxis::Y};
    return {h, v, mx, my};
}

// Buttons may share keys: JoystickButton0 presses both Fire1 and Submit. Since the primary touch
// holds Mouse0, a finger on the screen also presses Fire1.
std::vector<ButtonBinding> DefaultButtons() {
    using K = KeyCode;
    return {
        {"Fire1", {K::LeftControl, K::Mouse0, K::JoystickButton0}},
        {"Fire2", {K::LeftAlt, K::Mouse1, K::JoystickButton1}},
        {"Fire3", {K::LeftShift, K::Mouse2, K::JoystickButton2}},
        {"Jump", {K::Space, K::JoystickButton3}},
        {"FireBullets", {K::J, K::JoystickButton5}},
        {"FireMissile", {K::K, K::JoystickButton4}},
        {"Submit", {K::Return, K::JoystickButton0}},
        {"Cancel", {K::Escape, K::JoystickButton1}},
    };
}

// Lands exactly on the target instead of swinging past it: from 0.9 towards 1 by 0.3 gives 1.
float MoveTowards(float from, float to, float step) {
    if (std::fabs(to - from) <= step) return to;
    return from + (to > from ? step : -step);
}

// The larger in magnitude; on a tie the first.
float Stronger(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

// Needed before std::clamp, which lets a NaN through.
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

}  // namespace

// keys_ gets its full size here, one entry per key code, so that codes below kKeyCount can index
// it directly.
InputSystem::InputSystem(Engine& engine) : engine_(engine), keys_(kKeyCount) {
    for (auto& a : DefaultAxes()) DefineAxis(std::move(a));
    for (auto& b : DefaultButtons()) DefineButton(std::move(b));
}

// Pads kept in controllers_ are owned by this object; those opened twice were already closed by
// HandleSdlEvent.
InputSystem::~InputSystem() {
    for (auto& [id, pad] : controllers_) SDL_GameControllerClose(pad);
}

// ---- Bindings -----------------------------------------------------------------

void InputSystem::DefineAxis(AxisBinding axis) {
    // The name must be used as the key before the binding is moved from. Defining an existing axis
    // replaces its binding but keeps its current values.
    AxisState& s = axes_[axis.name];
    s.binding = std::move(axis);
}

void InputSystem::DefineButton(ButtonBinding button) {
    ButtonState& s = buttons_[button.name];
    s.binding = std::move(button);
}

// Unlike Axis, this gives null for an unknown name without a warning, so it suits a mere test for
// existence.
const AxisBinding* InputSystem::FindAxis(const std::string& name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? nullptr : &it->second.binding;
}

const ButtonBinding* InputSystem::FindButton(const std::string& name) const {
    auto it = buttons_.find(name);
    return it == buttons_.end() ? nullptr : &it->second.binding;
}

// ---- The frame ----------------------------------------------------------------

void InputSystem::OnInput() {
    // Must come before any event is applied: SetKey and the virtual buttons stamp this number, and
    // the stamps of the previous frame go stale by the increment alone.
    ++frame_;
    pointerDelta_ = Vector2(0);
    // Touches that ended last frame are gone; the rest stand still until moved.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2(0);
    }

    inFrame_ = true;
    // Events apply in the order they were pushed. A key pressed and released between two frames
    // gets both stamps here, so GetKeyDown and GetKeyUp are both true while GetKey is false. An
    // event pushed by the tap during this loop is still handled in this frame.
    while (!queue_.empty()) {
        Event e = std::move(queue_.front());
        queue_.pop_front();
        if (e.outside && tap_) tap_(e);
        Apply(e);
    }
    // Replayed events are applied after the queued ones. They do not pass through Push, so names
    // they mention have to be defined here.
    if (replaySource_) {
        std::vector<Event> recorded;
        replaySource_(recorded);
        for (Event& e : recorded) {
            DefineNamed(e);
            Apply(e);
        }
    }

    // Taken after the last event, so that several moves in a frame add up, and before the axes,
    // since UpdateAxis reads pointer_.delta.
    const KeyState& primary = keys_[static_cast<int>(KeyCode::Mouse0)];
    pointer_.delta = pointerDelta_;
    pointer_.pressed = primary.held;
    pointer_.down = primary.downFrame == frame_;
    pointer_.up = primary.upFrame == frame_;

    // Unscaled time keeps the key axes moving when the game's time scale slows or stops.
    const float dt = engine_.time().unscaledDeltaTime;
    for (auto& [name, a] : axes_) UpdateAxis(a, dt);
    for (auto& [name, b] : buttons_) UpdateButton(b);
}

void InputSystem::OnSceneCleared() {
    // On-screen controls went with the scene; nothing they held stays held.
    for (auto& [name, a] : axes_) {
        a.virtualValue = 0;
        a.injectedFrames = 0;
    }
    // The release is queued instead of cleared on the spot, so that UpdateButton notices the
    // change and GetButtonUp reports it next frame. It skips Push, which would drop outside events
    // during a replay.
    for (auto& [name, b] : buttons_)
        if (b.virtualHeld) queue_.push_back(Event{.kind = Event::Kind::VirtualButton, .down = false, .name = name});
}

// Stamps the current frame_, so it belongs between the increment in OnInput and the axis and
// button updates that read the result.
void InputSystem::Apply(const Event& e) {
    switch (e.kind) {
        case Event::Kind::Key: SetKey(e.key, e.down); break;
        case Event::Kind::PointerPlace: pointer_.position = e.position; break;  // a press lands there: no motion
        case Event::Kind::PointerTo: MovePointerTo(e.position); break;
        // The delta is taken as sent, not computed from positions, so motion counts even where the
        // position stays put.
        case Event::Kind::PointerBy:
            pointer_.position = e.position;
            pointerDelta_ += e.delta;
            break;
        case Event::Kind::Touch: ApplyTouch(e.id, e.phase, e.position); break;
        case Event::Kind::GamepadAxis: {
            // The first motion of a pad creates its row. Rows get their full size at once, as
            // UpdateAxis indexes them without looking at their length.
            auto& axes = controllerAxes_[e.id];
            if (axes.size() < SDL_CONTROLLER_AXIS_MAX) axes.resize(SDL_CONTROLLER_AXIS_MAX, 0.0f);
            if (e.axis >= 0 && e.axis < SDL_CONTROLLER_AXIS_MAX) axes[static_cast<std::size_t>(e.axis)] = e.value;
            break;
        }
        case Event::Kind::GamepadGone:
            controllerAxes_.erase(e.id);
            // Key states are shared by all pads, not kept per pad, so this lets go of the buttons
            // of any other pad too. The loop relies on JoystickButton0 to JoystickButton13 being
            // consecutive codes.
            for (int k = static_cast<int>(KeyCode::JoystickButton0); k <= static_cast<int>(KeyCode::JoystickButton13); ++k)
                SetKey(static_cast<KeyCode>(k), false);
            break;
        case Event::Kind::VirtualAxis:
            if (AxisState* a = Axis(e.name)) a->virtualValue = std::clamp(Finite(e.value), -1.0f, 1.0f);
            break;
        case Event::Kind::VirtualButton:
            if (ButtonState* b = Button(e.name)) {
                // Only a change from up to down is stamped, so repeating "down" is no new press.
                // The stamp outlives a release in the same frame, which lets UpdateButton see a
                // quick tap.
                if (e.down && !b->virtualHeld) b->virtualDownFrame = frame_;
                b->virtualHeld = e.down;
            }
            break;
        case Event::Kind::InjectAxis:
            if (AxisState* a = Axis(e.name)) {
                // Unlike a virtual value, an injected one is not clamped to the range -1 to 1. A
                // frame count of 0 or less ends an injection under way.
                a->injected = Finite(e.value);
                a->injectedFrames = std::max(0, e.frames);
            }
            break;
        case Event::Kind::ReleaseAll:
            // Going through SetKey gives each held key its up stamp, so game code sees ordinary
            // releases. Cancelled touches stay listed until the next OnInput. With the finger ids
            // forgotten, a finger still resting on the screen is ignored until it lands anew.
            for (int k = 1; k < kKeyCount; ++k) SetKey(static_cast<KeyCode>(k), false);
            for (Touch& t : touches_) t.phase = TouchPhase::Canceled;
            primaryTouch_ = -1;
            fingerIds_.clear();
            for (auto& [name, b] : buttons_) b.virtualHeld = false;
            for (auto& [name, a] : axes_) a.virtualValue = 0;
            controllerAxes_.clear();
            break;
    }
}

// Key presses and releases from every source end here, including the mouse press made by a touch.
// Codes outside 1 to kKeyCount - 1 are ignored.
void InputSystem::SetKey(KeyCode key, bool down) {
    const int i = static_cast<int>(key);
    if (i <= 0 || i >= kKeyCount) return;
    KeyState& k = keys_[static_cast<std::size_t>(i)];
    if (down == k.held) return;  // repeats and stray releases change nothing
    k.held = down;
    (down ? k.downFrame : k.upFrame) = frame_;
}

// Adds to the frame's motion instead of replacing it: moves from x 0 to 3 and on to 5 leave a
// delta of 5.
void InputSystem::MovePointerTo(Vector2 position) {
    pointerDelta_ += position - pointer_.position;
    pointer_.position = position;
}

void InputSystem::ApplyTouch(int fingerId, TouchPhase phase, Vector2 position) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [fingerId](const Touch& t) { return t.fingerId == fingerId; });
    if (phase == TouchPhase::Began) {
        // A second Began for a live finger is ignored. If the id's former touch ended in this same
        // frame, its entry is replaced, so the list holds one touch per id.
        if (it != touches_.end() && it->phase != TouchPhase::Ended && it->phase != TouchPhase::Canceled) return;
        if (it != touches_.end()) touches_.erase(it);
        touches_.push_back(Touch{fingerId, position, Vector2(0), TouchPhase::Began});
        // Only one finger drives the pointer. When it lifts, the fingers still down do not take
        // over; the next one to land does.
        if (primaryTouch_ < 0) {
            primaryTouch_ = fingerId;
            pointer_.position = position;  // a finger lands: no motion
            SetKey(KeyCode::Mouse0, true);
        }
        return;
    }
    if (it == touches_.end()) return;  // moved or lifted without having begun
    Touch& t = *it;
    t.deltaPosition += position - t.position;
    t.position = position;
    if (phase == TouchPhase::Moved) {
        if (t.phase == TouchPhase::Stationary) t.phase = TouchPhase::Moved;  // Began stays Began for its frame
    } else if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
        // Overwrites even Began, so a tap that starts and ends within one frame is listed only
        // with its final phase.
        t.phase = phase;
    }
    if (fingerId == primaryTouch_) {
        // The pointer moves before Mouse0 is released, so whoever handles the release finds the
        // place where the finger lifted.
        MovePointerTo(position);
        if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
            SetKey(KeyCode::Mouse0, false);
            primaryTouch_ = -1;
        }
    }
}

// Produces two results: `raw` jumps with the keys, `value` eases them. Analog sources are the same
// in both. With a sensitivity of 3 and a dt of 0.1, a held key takes `value` through 0.3, 0.6 and
// 0.9 to 1.
void InputSystem::UpdateAxis(AxisState& a, float dt) {
    const AxisBinding& b = a.binding;
    auto held = [this](KeyCode k) { return k != KeyCode::None && keys_[static_cast<std::size_t>(k)].held; };
    // A key and its alternative count once together, and opposite directions cancel: left and
    // right held at once give 1 - 1 = 0.
    const float keyRaw = static_cast<float>((held(b.positive) || held(b.altPositive)) - (held(b.negative) || held(b.altNegative)));
    if (keyRaw != 0) {
        // With snap, reversing starts from the centre. At 0.8 with the opposite key held and a
        // step of 0.3, the result is -0.3 rather than 0.5.
        if (b.snap && a.keyValue * keyRaw < 0) a.keyValue = 0;
        a.keyValue = MoveTowards(a.keyValue, keyRaw, b.sensitivity * dt);
    } else {
        a.keyValue = MoveTowards(a.keyValue, 0, b.gravity * dt);
    }

    float analog = 0;
    if (b.gamepadAxis >= 0 && b.gamepadAxis < SDL_CONTROLLER_AXIS_MAX) {
        for (const auto& [id, axes] : controllerAxes_) {
            float v = axes[static_cast<std::size_t>(b.gamepadAxis)] * (b.invertGamepad ? -1.0f : 1.0f);
            const float m = std::fabs(v);
            // The range outside the dead zone is stretched back to 0..1, so the axis starts from 0
            // without a jump at its edge. With a dead zone of 0.2, a deflection of 0.1 gives 0,
            // 0.6 gives 0.5 and 1 gives 1. The dead zone must stay below 1, as it sets the
            // divisor.
            v = m < b.gamepadDeadZone ? 0.0f : std::copysign((m - b.gamepadDeadZone) / (1.0f - b.gamepadDeadZone), v);
            analog = Stronger(analog, v);
        }
    }
    // Mouse motion is the distance covered this frame, neither multiplied by dt nor clamped, so
    // these axes can exceed 1.
    if (b.mouse == MouseAxis::X) analog = Stronger(analog, pointer_.delta.x * b.mouseSensitivity);
    if (b.mouse == MouseAxis::Y) analog = Stronger(analog, pointer_.delta.y * b.mouseSensitivity);
    analog = Stronger(analog, a.virtualValue);
    // Counted down once per frame: an injection for 3 frames is seen by three updates. It competes
    // with the other sources, so injecting 0 does not silence a held key or stick.
    if (a.injectedFrames > 0) {
        analog = Stronger(analog, a.injected);
        --a.injectedFrames;
    }
    a.raw = Stronger(keyRaw, analog);
    a.value = Stronger(a.keyValue, analog);
}

// Merges all keys of the button and its virtual control into one state, so pressing a second key
// while the first is held is no new press. The keys index keys_ directly and must be below
// kKeyCount.
void InputSystem::UpdateButton(ButtonState& b) {
    bool held = b.virtualHeld;
    bool pressed = b.virtualDownFrame == frame_;
    for (KeyCode k : b.binding.keys) {
        const KeyState& s = keys_[static_cast<std::size_t>(k)];
        held = held || s.held;
        pressed = pressed || s.downFrame == frame_;
    }
    // `pressed` covers taps shorter than a frame: `held` is already false again, yet both the down
    // and the up stamp are set, and the button never reads as held.
    if (!b.held && (held || pressed)) b.downFrame = frame_;
    if ((b.held || pressed) && !held) b.upFrame = frame_;
    b.held = held;
}

// ---- Queries ------------------------------------------------------------------

InputSystem::AxisState* InputSystem::Axis(const std::string& name) {
    // An unknown name is reported once, not each frame, because insert succeeds only the first
    // time. The prefix keeps an axis and a button of the same name apart in warned_.
    auto it = axes_.find(name);
    if (it != axes_.end()) return &it->second;
    if (warned_.insert("axis:" + name).second) engine_.log().Warning("Input: no axis named '" + name + "'");
    return nullptr;
}

InputSystem::ButtonState* InputSystem::Button(const std::string& name) {
    auto it = buttons_.find(name);
    if (it != buttons_.end()) return &it->second;
    if (warned_.insert("button:" + name).second) engine_.log().Warning("Input: no button named '" + name + "'");
    return nullptr;
}

float InputSystem::GetAxis(const std::string& name) {
    const AxisState* a = Axis(name);
    return a ? a->value : 0.0f;
}
float InputSystem::GetAxisRaw(const std::string& name) {
    const AxisState* a = Axis(name);
    return a ? a->raw : 0.0f;
}
bool InputSystem::GetButton(const std::string& name) {
    const ButtonState* b = Button(name);
    return b && b->held;
}
// Compares stamps instead of clearing a flag, so any number of callers get the same answer until
// the next OnInput.
bool InputSystem::GetButtonDown(const std::string& name) {
    const ButtonState* b = Button(name);
    return b && b->downFrame == frame_;
}
bool InputSystem::GetButtonUp(const std::string& name) {
    const ButtonState* b = Button(name);
    return b && b->upFrame == frame_;
}

bool InputSystem::GetKey(KeyCode key) const {
    const int i = static_cast<int>(key);
    return i > 0 && i < kKeyCount && keys_[static_cast<std::size_t>(i)].held;
}
bool InputSystem::GetKeyDown(KeyCode key) const {
    const int i = static_cast<int>(key);
    return i > 0 && i < kKeyCount && keys_[static_cast<std::size_t>(i)].downFrame == frame_;
}
bool InputSystem::GetKeyUp(KeyCode key) const {
    const int i = static_cast<int>(key);
    return i > 0 && i < kKeyCount && keys_[static_cast<std::size_t>(i)].upFrame == frame_;
}
// Mouse and gamepad buttons count as keys here, as does the primary touch through Mouse0. Virtual
// buttons do not, since they never enter keys_.
bool InputSystem::anyKey() const {
    return std::any_of(keys_.begin(), keys_.end(), [](const KeyState& k) { return k.held; });
}
bool InputSystem::anyKeyDown() const {
    return std::any_of(keys_.begin(), keys_.end(), [this](const KeyState& k) { return k.downFrame == frame_; });
}

// ---- Sources ------------------------------------------------------------------

void InputSystem::SetScreenSize(int width, int height, float pointsPerWindowUnit) {
    // At least 1 in each direction, so a window reported with no area does not leave a zero size
    // behind.
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
    pointScale_ = pointsPerWindowUnit > 0 ? pointsPerWindowUnit : 1.0f;
}

// Window coordinates run down from the top, screen points run up from the bottom. With a height of
// 600 points and a scale of 2, window (10, 20) becomes (20, 560).
Vector2 InputSystem::FromWindow(float x, float y) const {
    return Vector2(x * pointScale_, static_cast<float>(screenHeight_) - y * pointScale_);
}
// SDL gives touches as fractions of the window: (0.25, 0.25) on 800 by 600 points becomes (200,
// 450).
Vector2 InputSystem::FromNormalized(float x, float y) const {
    return Vector2(x * static_cast<float>(screenWidth_), (1.0f - y) * static_cast<float>(screenHeight_));
}

// Gives SDL's arbitrary finger ids small numbers that are used again. With fingers 0 and 1 down,
// lifting the first frees 0 for the next one to land. A finger that never began gets -1, which the
// caller drops.
int InputSystem::FingerIdFor(SDL_FingerID finger, bool begin) {
    if (auto it = fingerIds_.find(finger); it != fingerIds_.end()) return it->second;
    if (!begin) return -1;
    auto taken = [this](int n) {
        return std::any_of(fingerIds_.begin(), fingerIds_.end(), [n](const auto& f) { return f.second == n; });
    };
    int id = 0;  // the lowest id no finger holds
    while (taken(id)) ++id;
    fingerIds_[finger] = id;
    return id;
}

// Input events are only translated and pushed; keys, pointer and touches change when OnInput
// applies them. Pads, by contrast, are opened and closed at once.
void InputSystem::HandleSdlEvent(const SDL_Event& e) {
    using K = Event::Kind;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) return;
            if (KeyCode k = KeyCodeFromSdlKey(e.key.keysym.sym); k != KeyCode::None)
                Push(Event{.kind = K::Key, .key = k, .down = e.type == SDL_KEYDOWN});
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // touches arrive as touches
            Push(Event{.kind = K::PointerBy,
                                   .position = FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
                                   .delta = Vector2(static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel)) *
                                            pointScale_});
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            if (KeyCode k = KeyCodeFromSdlMouseButton(e.button.button); k != KeyCode::None) {
                // Placed before the key event, so the press is read at its own position even when
                // no motion event came first.
                Push(Event{.kind = K::PointerPlace,
                                       .position = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
                Push(Event{.kind = K::Key, .key = k, .down = e.type == SDL_MOUSEBUTTONDOWN});
            }
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const bool begin = e.type == SDL_FINGERDOWN;
            const int id = FingerIdFor(e.tfinger.fingerId, begin);
            if (id < 0) return;
            // The number is freed after it was looked up, so the Ended event still carries it. A
            // finger landing in the same frame may already get it again, which ApplyTouch allows
            // for.
            if (e.type == SDL_FINGERUP) fingerIds_.erase(e.tfinger.fingerId);
            const TouchPhase phase = begin ? TouchPhase::Began : e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved;
            Push(Event{.kind = K::Touch, .position = FromNormalized(e.tfinger.x, e.tfinger.y), .id = id, .phase = phase});
            return;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // In this event `which` is a device index, while the later controller events carry an
            // instance id; hence the lookup of the id that controllers_ is keyed by.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                // SDL counts how often a pad is opened, so closing the extra handle leaves the one
                // already stored usable.
                if (controllers_.count(id)) SDL_GameControllerClose(pad);
                else controllers_[id] = pad;
            } else {
                engine_.log().Warning(std::string("Input: a gamepad could not be opened (") + SDL_GetError() + ")");
            }
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
                SDL_GameControllerClose(it->second);
                controllers_.erase(it);
            }
            Push(Event{.kind = K::GamepadGone, .id = e.cdevice.which});
            return;
        case SDL_CONTROLLERAXISMOTION:
            // The stick's range is -32768 to 32767, so the lowest value would come out slightly
            // below -1 without the clamp.
            Push(Event{.kind = K::GamepadAxis, .id = e.caxis.which, .axis = e.caxis.axis,
                                   .value = std::clamp(e.caxis.value / 32767.0f, -1.0f, 1.0f)});
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (KeyCode k = KeyCodeFromSdlControllerButton(e.cbutton.button); k != KeyCode::None)
                Push(Event{.kind = K::Key, .key = k, .down = e.type == SDL_CONTROLLERBUTTONDOWN});
            return;
        case SDL_WINDOWEVENT:
            // Once the focus is gone, key releases go to another window; without this, keys held
            // at that moment would stay held.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                SetScreenSize(static_cast<int>(std::lround(e.window.data1 * pointScale_)),
                              static_cast<int>(std::lround(e.window.data2 * pointScale_)), pointScale_);
            return;
        default: return;
    }
}

void InputSystem::DefineNamed(const Event& e) {
    using K = Event::Kind;
    // A control's first event creates its axis or button without keys, so on-screen controls may
    // use new names without registering them. An existing binding is left alone.
    if ((e.kind == K::VirtualAxis || e.kind == K::InjectAxis) && !axes_.count(e.name)) DefineAxis(AxisBinding{.name = e.name});
    if (e.kind == K::VirtualButton && !buttons_.count(e.name)) DefineButton(ButtonBinding{.name = e.name});
}

void InputSystem::Push(Event e) {
    e.outside = !inFrame_ && (tap_ || replaySource_);
    // Returns before DefineNamed, so a dropped event does not define its name either.
    if (e.outside && replaySource_) return;  // a replay plays the recorded input alone
    DefineNamed(e);
    queue_.push_back(std::move(e));
}

// The tap sees an event when OnInput applies it, not when it is pushed. An empty function ends the
// recording.
void InputSystem::Record(std::function<void(const InputEvent&)> tap) { tap_ = std::move(tap); }

// The source is asked once per OnInput and fills in the events of that frame. An empty function
// lets outside input in again.
void InputSystem::Replay(std::function<void(std::vector<InputEvent>&)> source) { replaySource_ = std::move(source); }

// Stays in force until it is set again, the scene is cleared or everything is released;
// InjectAxis, in contrast, runs out after its frames.
void InputSystem::SetVirtualAxis(const std::string& name, float value) {
    Push(Event{.kind = Event::Kind::VirtualAxis, .value = value, .name = name});
}

void InputSystem::SetVirtualButton(const std::string& name, bool down) {
    Push(Event{.kind = Event::Kind::VirtualButton, .down = down, .name = name});
}

// ---- Injection ----------------------------------------------------------------

void InputSystem::InjectKey(KeyCode key, bool down) { Push(Event{.kind = Event::Kind::Key, .key = key, .down = down}); }

void InputSystem::InjectAxis(const std::string& name, float value, int frames) {
    Push(Event{.kind = Event::Kind::InjectAxis, .frames = frames, .value = value, .name = name});
}

// Buttons outside 0 to 2 are clamped, so 5 presses the middle button, whereas Input's mouse
// queries answer such numbers with KeyCode::None.
void InputSystem::InjectPointerPress(Vector2 position, int button) {
    Push(Event{.kind = Event::Kind::PointerPlace, .position = position});
    InjectKey(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + std::clamp(button, 0, 2)), true);
}

void InputSystem::InjectPointerMove(Vector2 position) {
    Push(Event{.kind = Event::Kind::PointerTo, .position = position});
}

// Moves rather than places the pointer, so the way to the release point counts as a drag.
void InputSystem::InjectPointerRelease(Vector2 position, int button) {
    Push(Event{.kind = Event::Kind::PointerTo, .position = position});
    InjectKey(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + std::clamp(button, 0, 2)), false);
}

// The id is used as given, in the same number range as those from FingerIdFor. It must not be
// negative, as a negative primaryTouch_ means that no finger leads.
void InputSystem::InjectTouch(int fingerId, TouchPhase phase, Vector2 position) {
    Push(Event{.kind = Event::Kind::Touch, .position = position, .id = fingerId, .phase = phase});
}

// Queued like other input, so events pushed before it are applied first and those after it still
// count.
void InputSystem::ReleaseAll() { Push(Event{.kind = Event::Kind::ReleaseAll}); }

}  // namespace platform
