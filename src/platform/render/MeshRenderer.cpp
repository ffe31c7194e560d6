/*
 * Registers MeshRenderer as a component that builds on Renderer's registration.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Registry.h"

using platform::MeshRenderer;
MECHA_COMPONENT(MeshRenderer) { t.Base<platform::Renderer>(); }
