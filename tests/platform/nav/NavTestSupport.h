#pragma once
// A small world for nav tests: a 40 m square floor, optionally with an 8 m
// building in its middle, and an engine whose nav-mesh cache is a scratch folder.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/nav/NavMeshGeometry.h"
#include "platform/nav/NavMeshSystem.h"

namespace navtest {

using namespace platform;

constexpr float kHalfFloor = 20.0f;
constexpr float kHalfBuilding = 4.0f;  // the building spans -4..4 in x and z, 10 m high

inline NavMeshGeometry Floor(bool withBuilding) {
    NavMeshGeometry g;
    g.AddQuad(-kHalfFloor, -kHalfFloor, kHalfFloor, kHalfFloor, 0);
    if (withBuilding) g.AddBox({0, 5, 0}, {kHalfBuilding, 5, kHalfBuilding});
    return g;
}

// True when p stands on the building's footprint.
inline bool InsideBuilding(const Vector3& p, float margin = 0) {
    return std::fabs(p.x) < kHalfBuilding + margin && std::fabs(p.z) < kHalfBuilding + margin;
}

class NavWorld : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        cacheDir = std::filesystem::temp_directory_path() /
                   ("mecha_nav_" + std::string(info->test_suite_name()) + "_" + info->name());
        std::filesystem::remove_all(cacheDir);
        NewEngine();
    }
    void TearDown() override {
        engine.reset();
        std::filesystem::remove_all(cacheDir);
    }
    void NewEngine() {
        engine.reset();
        EngineConfig config;
        config.echoLog = false;
        engine = std::make_unique<Engine>(config);
        nav = &engine->System<NavMeshSystem>();
        nav->SetCacheDir(cacheDir);
    }

    std::filesystem::path cacheDir;
    std::unique_ptr<Engine> engine;
    NavMeshSystem* nav = nullptr;
};

}  // namespace navtest
