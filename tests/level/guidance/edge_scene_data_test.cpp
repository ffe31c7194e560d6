// Objects pinned to the view's edges as scenes write them: each choice by its
// number or its name, and a choice outside the list refused, naming the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "level/CameraSideScriptAndExpansion.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/Prefs.h"

using namespace platform;
using Side = game::CameraSideScriptAndExpansion;

namespace {

// Loads one-object scene files whose CameraSideScriptAndExpansion fields hold enum choices, and
// checks what the loader makes of them. Load wraps a test's field text in a scene, writes it to a
// temporary file and hands back the loader's faults, where an empty list means success. The tests
// then look up /Wall to read the component, or to see that a refused scene left no object behind.
class EdgeSceneData : public ::testing::Test {
protected:
    EdgeSceneData() : engine(EngineConfig{.echoLog = false}) { Prefs::Use(nullptr); }

    std::vector<std::string> Load(const std::string& name, const std::string& fields) {
        const auto file = std::filesystem::path(::testing::TempDir()) / (name + ".json");
        // The stream is a temporary, closed at the end of this statement, so the whole text is on
        // disk before the loader opens the file.
        std::ofstream(file) << R"({"roots": [{"name": "Wall", "components": [
            {"type": "CameraSideScriptAndExpansion", "fields": )" << fields << "}]}]}";
        return engine.System<SceneManager>().LoadSceneFileNow(file);
    }

    Engine engine;
};

TEST_F(EdgeSceneData, ChoicesReadByNumberOrName) {
    ASSERT_TRUE(Load("edge_names", R"({"myExpansion": "VERTICAL", "Mode": "SETPOSITION", "screenEdge": "BOTTOMRIGHT"})").empty());
    const Side* byName = engine.FindByPath("/Wall")->GetComponent<Side>();
    EXPECT_EQ(byName->myExpansion, Side::ExpansionState::VERTICAL);
    EXPECT_EQ(byName->Mode, Side::PlacementMode::SETPOSITION);
    EXPECT_EQ(byName->screenEdge, Side::ScreenEdge::BOTTOMRIGHT);

    // Each load names its object Wall, so the old one has to go or the lookup could find it
    // instead.
    engine.ClearScene();
    ASSERT_TRUE(Load("edge_numbers", R"({"myExpansion": 1, "Mode": 1, "screenEdge": 5})").empty());
    const Side* byNumber = engine.FindByPath("/Wall")->GetComponent<Side>();
    EXPECT_EQ(byNumber->myExpansion, Side::ExpansionState::HORIZONTAL);
    EXPECT_EQ(byNumber->Mode, Side::PlacementMode::EXPAND);
    EXPECT_EQ(byNumber->screenEdge, Side::ScreenEdge::TOPRIGHT);
}

TEST_F(EdgeSceneData, AChoiceOutsideTheListIsRefusedNamingTheFieldAndValue) {
    // Covers a number past the end, a negative number and unknown names; the fault must quote the
    // value as it was written.
    struct Case {
        const char* fields;
        const char* field;
        const char* value;
    } cases[] = {
        {R"({"screenEdge": 8})", "screenEdge", "8"},
        {R"({"screenEdge": "CENTER"})", "screenEdge", "CENTER"},
        {R"({"Mode": -1})", "Mode", "-1"},
        {R"({"myExpansion": "DIAGONAL"})", "myExpansion", "DIAGONAL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        engine.ClearScene();
        const auto faults = Load("edge_bad", c.fields);
        ASSERT_FALSE(faults.empty());
        // Only the first fault is examined, so it has to carry both the field and the value.
        EXPECT_NE(faults.front().find(c.field), std::string::npos) << faults.front();
        EXPECT_NE(faults.front().find(c.value), std::string::npos) << faults.front();
        EXPECT_EQ(engine.FindByPath("/Wall"), nullptr) << "nothing loads half-way";
    }
}

}  // namespace
