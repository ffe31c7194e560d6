#pragma once
// The tweens the menu decorations share. They run on real time: menus and
// dialogs keep moving while the game is paused.
#include "platform/tween/Tween.h"

namespace game::ui_tween {

// An endless elastic ping-pong of the local scale's x and y to (x, y), z kept.
platform::TweenHandle Squash(platform::GameObject* object, float x, float y, float seconds);

}  // namespace game::ui_tween
