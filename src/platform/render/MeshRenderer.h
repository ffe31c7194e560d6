#pragma once
// Draws the object's MeshFilter shape with its material slots.
#include "platform/render/Renderer.h"

namespace platform {

class MeshRenderer : public Renderer {};

}  // namespace platform
