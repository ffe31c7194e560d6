#pragma once
// The OpenGL ES 3.0 scene renderer: one lit shader (sun with a filtered
// shadow map, hemisphere ambient, a few point lights, emission, distance fog;
// or unlit), instanced draws of the frame plan's batches, a sky gradient
// behind, lines and particles as camera-facing strips, render textures for
// cameras with a target. Needs a current GlContext.
#include <memory>

#include "platform/render/SceneRenderer.h"

namespace platform {

std::unique_ptr<SceneRenderer> MakeGlRenderer();

}  // namespace platform
