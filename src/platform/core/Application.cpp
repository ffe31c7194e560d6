/*
 * Passes quit requests and queries to the current engine, but keeps the frame-rate wish itself, in
 * one value independent of engines.
 */
#include "platform/core/Application.h"

#include "platform/core/Engine.h"

namespace platform {

namespace {
int g_targetFrameRate = 60;
}

void Application::Quit() { Engine::Current().RequestQuit(); }
bool Application::isQuitRequested() { return Engine::Current().quitRequested(); }
int Application::targetFrameRate() { return g_targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { g_targetFrameRate = fps; }

}  // namespace platform
