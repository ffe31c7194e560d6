#pragma once
// Input as game code reads it, from the running engine's InputSystem (see
// InputSystem.h for how axes, buttons, pointer and touches behave).
//
//     float turn = Input::GetAxis("Horizontal");
//     if (Input::GetButton("FireBullets")) ...
//     if (Input::GetKeyDown(KeyCode::Escape)) ShowExitDialogue();
#include <string>

#include "platform/core/Math.h"
#include "platform/input/InputSystem.h"
#include "platform/input/KeyCode.h"

namespace platform {

class Input {
public:
    static float GetAxis(const std::string& name);
    static float GetAxisRaw(const std::string& name);
    static bool GetButton(const std::string& name);
    static bool GetButtonDown(const std::string& name);
    static bool GetButtonUp(const std::string& name);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // 0 primary (left, or a touch), 1 secondary (right), 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // The primary pointer in screen points (z is 0).
    static Vector3 mousePosition();
    static bool anyKey();
    static bool anyKeyDown();
    static int touchCount();
    // Throws std::out_of_range past the last touch.
    static Touch GetTouch(int index);

    // For on-screen controls (joysticks, fire buttons).
    static void SetVirtualAxis(const std::string& name, float value);
    static void SetVirtualButton(const std::string& name, bool down);

    static InputSystem& System();
};

}  // namespace platform
