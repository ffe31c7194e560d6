/*
 * Forwards static input calls to the InputSystem of the current engine, so game code needs no
 * reference to either. Reads return what the system worked out in its latest OnInput, while the
 * virtual setters only queue an event. Nothing is stored here; mouse buttons are turned into key
 * codes on the way.
 */
#include "platform/input/Input.h"

#include <stdexcept>

#include "platform/core/Engine.h"

namespace platform {

namespace {
// Relies on the codes for Mouse0 to Mouse2 being consecutive. Another button number gives
// KeyCode::None, which HandleSdlEvent never pushes as a key.
KeyCode MouseKey(int button) {
    if (button < 0 || button > 2) return KeyCode::None;
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}
}  // namespace

// Looked up on each call rather than cached, so a change of the current engine takes effect at
// once.
InputSystem& Input::System() { return Engine::Current().System<InputSystem>(); }

float Input::GetAxis(const std::string& name) { return System().GetAxis(name); }
float Input::GetAxisRaw(const std::string& name) { return System().GetAxisRaw(name); }
bool Input::GetButton(const std::string& name) { return System().GetButton(name); }
bool Input::GetButtonDown(const std::string& name) { return System().GetButtonDown(name); }
bool Input::GetButtonUp(const std::string& name) { return System().GetButtonUp(name); }
bool Input::GetKey(KeyCode key) { return System().GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return System().GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return System().GetKeyUp(key); }
bool Input::GetMouseButton(int button) { return System().GetKey(MouseKey(button)); }
bool Input::GetMouseButtonDown(int button) { return System().GetKeyDown(MouseKey(button)); }
bool Input::GetMouseButtonUp(int button) { return System().GetKeyUp(MouseKey(button)); }
Vector3 Input::mousePosition() {
    const Vector2 p = System().pointer().position;
    return Vector3(p.x, p.y, 0.0f);
}
bool Input::anyKey() { return System().anyKey(); }
bool Input::anyKeyDown() { return System().anyKeyDown(); }
// A touch that ended or was cancelled still counts until the next OnInput removes it.
int Input::touchCount() { return static_cast<int>(System().touches().size()); }
// `index` is a place in the list, not a finger id, and a finger's place can shift when an earlier
// touch is removed. Follow a finger by its fingerId. The result is a copy.
Touch Input::GetTouch(int index) {
    const auto& touches = System().touches();
    if (index < 0 || index >= static_cast<int>(touches.size()))
        throw std::out_of_range("Input::GetTouch(" + std::to_string(index) + "): there are " +
                                std::to_string(touches.size()) + " touches");
    return touches[static_cast<std::size_t>(index)];
}
// Takes effect when OnInput drains the queue, so a GetAxis straight after this call still returns
// the old value.
void Input::SetVirtualAxis(const std::string& name, float value) { System().SetVirtualAxis(name, value); }
void Input::SetVirtualButton(const std::string& name, bool down) { System().SetVirtualButton(name, down); }

}  // namespace platform
