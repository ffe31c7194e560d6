#pragma once
// Tests that draw: each opens a small offscreen GL context (whatever
// SDL_VIDEODRIVER the test preset set), and fails with the reason when none
// can be made, unless MECHA_ALLOW_NO_GL=1 lets it skip.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/render/gl/GlContext.h"

#define MECHA_REQUIRE_GL(ctx, w, h)                                                                           \
    std::string glWhy_;                                                                                       \
    auto ctx = ::platform::GlContext::OpenOffscreen((w), (h), glWhy_);                                        \
    if (!ctx) {                                                                                               \
        if (::platform::GlContext::NoGlAllowed()) GTEST_SKIP() << "no GL (MECHA_ALLOW_NO_GL=1): " << glWhy_; \
        FAIL() << "cannot make an OpenGL ES 3.0 context: " << glWhy_                                         \
               << " (install Mesa's EGL/GL drivers: scripts/setup; or set MECHA_ALLOW_NO_GL=1 to skip)";     \
    }
