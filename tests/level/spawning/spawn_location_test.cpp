// The spawn index a robot carries: read from scene data, kept by template
// copies (robots enter play as copies), and changed by a scene event by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "level/ObjectSpawner.h"
#include "level/SpawnLocation.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/Prefs.h"

using namespace platform;

namespace {

// Writes a small scene to a temporary file, loads it, and follows one robot's spawn index through
// a copy and a change. The copy starts with the loaded 3, takes 7 by message, and leaves the robot
// it came from at 3.
TEST(SpawnLocationTest, SceneIndexSurvivesCopiesAndScenesCanSetIt) {
    Engine engine(EngineConfig{.echoLog = false});
    Prefs::Use(nullptr);
    const auto file = std::filesystem::path(::testing::TempDir()) / "spawn_location.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the load below reads it.
    std::ofstream(file) << R"({"roots": [
        {"name": "Robot", "components": [{"type": "SpawnLocation", "fields": {"spawnIndex": 3}}]},
        {"name": "SpawnArea", "components": [{"type": "ObjectSpawner"}]}]})";
    const auto faults = engine.System<SceneManager>().LoadSceneFileNow(file);
    // Stops the test on a bad load, since the lookups below are dereferenced unchecked. The
    // message is built on failure alone, so front() is not called on an empty list.
    ASSERT_TRUE(faults.empty()) << faults.front();
    EXPECT_NE(engine.FindByPath("/SpawnArea")->GetComponent<game::ObjectSpawner>(), nullptr);

    GameObject* robot = engine.FindByPath("/Robot");
    EXPECT_EQ(robot->GetComponent<game::SpawnLocation>()->GetIndex(), 3);
    GameObject* copy = Instantiate(*robot, Vector3{5, 0, 5}, Quaternion{1, 0, 0, 0});
    auto* copied = copy->GetComponent<game::SpawnLocation>();
    EXPECT_EQ(copied->GetIndex(), 3);

    // The method is found by its text name, so renaming SetIndex would still compile and fail
    // here.
    EXPECT_EQ(copy->SendMessage("SetIndex", 7), 1);
    EXPECT_EQ(copied->GetIndex(), 7);
    EXPECT_EQ(robot->GetComponent<game::SpawnLocation>()->GetIndex(), 3) << "the original keeps its own";
}

}  // namespace
