#pragma once
// An engine reading the fixture data folder (tests/data), with a fresh hook record.
#include <gtest/gtest.h>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TestComponents.h"

namespace scenetest {

class SceneFixture : public ::testing::Test {
protected:
    SceneFixture() : engine(EngineConfig{.echoLog = false}) {
        engine.System<Assets>().SetDataDir(MECHA_TEST_DATA);
        Events().clear();
    }
    SceneManager& scenes() { return engine.System<SceneManager>(); }
    GameObject& At(const std::string& path) {
        GameObject* go = engine.FindByPath(path);
        if (!go) throw std::runtime_error("no object at " + path);
        return *go;
    }
    // Names of the scene's roots, in order.
    std::vector<std::string> Roots() const {
        std::vector<std::string> out;
        for (Transform* t : engine.SceneRoots()) out.push_back(t->gameObject()->name);
        return out;
    }

    Engine engine;
};

}  // namespace scenetest
