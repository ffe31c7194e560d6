/*
 * Translates key and button identifiers in both directions between KeyCode and text, and one way
 * from SDL's numbering into KeyCode. Text goes through one table indexed by the enum's integer
 * value, while SDL values go through range arithmetic or a switch. No function here keeps state,
 * and input without a counterpart comes back as KeyCode::None, or "None" as text, rather than as
 * an error.
 */
#include "platform/input/KeyCode.h"

#include <array>

namespace platform {

namespace {

// Entry i names the KeyCode whose value is i, so the order must match the enum exactly. An extra
// entry fails to compile, but a missing one leaves a null pointer at the end, which the lookups
// below would then read.
constexpr std::array<const char*, kKeyCount> kNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W",
    "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Space", "Return", "Escape", "Backspace", "Tab", "Delete",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Mouse0", "Mouse1", "Mouse2",
    "JoystickButton0", "JoystickButton1", "JoystickButton2", "JoystickButton3", "JoystickButton4",
    "JoystickButton5", "JoystickButton6", "JoystickButton7", "JoystickButton8", "JoystickButton9",
    "JoystickButton10", "JoystickButton11", "JoystickButton12", "JoystickButton13",
};

// Valid only while the enum keeps A to Z, Alpha0 to Alpha9 and F1 to F12 as unbroken ascending
// runs: SDLK_c - SDLK_a is 2, and A + 2 is C.
KeyCode Offset(KeyCode first, int by) { return static_cast<KeyCode>(static_cast<int>(first) + by); }

}  // namespace

KeyCode KeyCodeFromName(const std::string& name) {
    // The match is exact, so "escape" finds nothing. Starting at 1 skips "None", which yields
    // KeyCode::None through the fall-through anyway.
    for (int i = 1; i < kKeyCount; ++i)
        if (name == kNames[static_cast<std::size_t>(i)]) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

std::string KeyCodeName(KeyCode key) {
    // The range check also covers KeyCode::Count and integers cast from elsewhere, which would
    // index past the table.
    const int i = static_cast<int>(key);
    return i >= 0 && i < kKeyCount ? kNames[static_cast<std::size_t>(i)] : "None";
}

KeyCode KeyCodeFromSdlKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return Offset(KeyCode::A, key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return Offset(KeyCode::Alpha0, key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return Offset(KeyCode::F1, key - SDLK_F1);
    switch (key) {
        case SDLK_SPACE: return KeyCode::Space;
        // Both keys become one KeyCode, so bindings cannot tell the main Return from the keypad's
        // Enter.
        case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_ESCAPE: case SDLK_AC_BACK: return KeyCode::Escape;  // the phone's back key
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        default: return KeyCode::None;
    }
}

// SDL numbers the middle button 2 and the right one 3, the reverse of Mouse1 and Mouse2, so
// subtracting an offset would swap them.
KeyCode KeyCodeFromSdlMouseButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return KeyCode::Mouse0;
        case SDL_BUTTON_RIGHT: return KeyCode::Mouse1;
        case SDL_BUTTON_MIDDLE: return KeyCode::Mouse2;
        default: return KeyCode::None;
    }
}

// SDL's own order puts back, guide and start ahead of the sticks and shoulders, so each button is
// mapped by hand. The guide button has no case and gives None.
KeyCode KeyCodeFromSdlControllerButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return KeyCode::JoystickButton0;
        case SDL_CONTROLLER_BUTTON_B: return KeyCode::JoystickButton1;
        case SDL_CONTROLLER_BUTTON_X: return KeyCode::JoystickButton2;
        case SDL_CONTROLLER_BUTTON_Y: return KeyCode::JoystickButton3;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return KeyCode::JoystickButton4;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return KeyCode::JoystickButton5;
        case SDL_CONTROLLER_BUTTON_BACK: return KeyCode::JoystickButton6;
        case SDL_CONTROLLER_BUTTON_START: return KeyCode::JoystickButton7;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return KeyCode::JoystickButton8;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return KeyCode::JoystickButton9;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::JoystickButton10;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::JoystickButton11;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::JoystickButton12;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::JoystickButton13;
        default: return KeyCode::None;
    }
}

}  // namespace platform
