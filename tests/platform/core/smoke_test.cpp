/*
 * Checks that a component's Update runs once per frame: three frames leave the counter at 3.
 */
#include <gtest/gtest.h>
#include "platform/core/Engine.h"
using namespace platform;
struct Counter : Behaviour { int n = 0; void Update() override { ++n; } };
TEST(Smoke, UpdateRuns) {
    Engine e;
    auto* go = e.CreateGameObject("a");
    auto* c = go->AddComponent<Counter>();
    e.RunFrames(3, 0.016f);
    EXPECT_EQ(c->n, 3);
}
