#pragma once
// Keys, mouse buttons and gamepad buttons, as game code names them. Gamepad
// buttons follow the common controller layout: JoystickButton0 = A (bottom),
// 1 = B (right), 2 = X (left), 3 = Y (top), 4/5 = left/right shoulder,
// 6 = back, 7 = start, 8/9 = left/right stick press, 10 to 13 = the d-pad's
// up, down, left and right. The phone's back key
// arrives as Escape.
#include <string>

#include <SDL.h>

namespace platform {

enum class KeyCode {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab, Delete,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Mouse0, Mouse1, Mouse2,
    JoystickButton0, JoystickButton1, JoystickButton2, JoystickButton3, JoystickButton4,
    JoystickButton5, JoystickButton6, JoystickButton7, JoystickButton8, JoystickButton9,
    JoystickButton10, JoystickButton11, JoystickButton12, JoystickButton13,
    Count
};

constexpr int kKeyCount = static_cast<int>(KeyCode::Count);

// "Escape", "LeftArrow", "A", "Mouse0", ...; KeyCode::None for an unknown name.
KeyCode KeyCodeFromName(const std::string& name);
std::string KeyCodeName(KeyCode key);

// SDL's keyboard key, mouse button and controller button in our names;
// KeyCode::None for those the game does not use.
KeyCode KeyCodeFromSdlKey(SDL_Keycode key);
KeyCode KeyCodeFromSdlMouseButton(Uint8 button);
KeyCode KeyCodeFromSdlControllerButton(Uint8 button);

}  // namespace platform
