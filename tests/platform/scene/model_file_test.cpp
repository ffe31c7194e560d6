// Model files placed under scene objects as child parts, and their faults.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/DataCheck.h"
#include "platform/scene/SceneLoader.h"

using namespace platform;
using ::testing::Contains;
using ::testing::HasSubstr;

namespace {

// Each test gets its own data folder and engine. SetUp fills the folder with two materials, one
// model and a build list, and Load writes the scene text to Arena.json before loading it into the
// engine.
class ModelFileTest : public ::testing::Test {
protected:
    // The process id and the test name keep tests apart when they run in parallel or one after
    // another, so no test reads files left by another.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("mecha_models_" + std::to_string(::getpid()) + "_" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Engine engine{EngineConfig{.echoLog = false}};

    void SetUp() override {
        for (const char* sub : {"scenes", "models", "materials", "prefabs"}) std::filesystem::create_directories(dir / sub);
        Write("materials/Blue.json", R"({"color": "#3070ff"})");
        Write("materials/Silver.json", R"({"color": "#c0c0c8", "emission": "#101010"})");
        // Torso and Hips are the top-level parts, with one child each. Hips has no shape and
        // serves as a bare pivot. The tests depend on these names, sizes and the order.
        Write("models/Robot.json", R"({"parts": [
            {"name": "Torso", "shape": "box", "size": [1.2, 1.4, 0.7], "position": [0, 1.6, 0], "material": "Blue",
             "children": [{"name": "Head", "shape": "sphere", "size": [0.6, 0.6, 0.6], "position": [0, 0.95, 0],
                           "material": "Silver"}]},
            {"name": "Hips", "rotation": [0, 90, 0],
             "children": [{"name": "Leg", "shape": "roundedBox", "size": [0.3, 1, 0.3], "radius": 0.05,
                           "material": "Blue"}]}]})");
        Write("scenes/build.json", R"({"scenes": ["Arena"]})");
        engine.System<Assets>().SetDataDir(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the next call reads it. An existing file is replaced; the parent folder must exist, since a
    // stream does not create one.
    void Write(const std::string& file, const std::string& text) { std::ofstream(dir / file, std::ios::trunc) << text; }
    // Passes the full path for reading and the short name for messages, which is why expected
    // faults start with scenes/Arena.json and not with the temporary folder.
    LoadResult Load(const std::string& sceneText) {
        Write("scenes/Arena.json", sceneText);
        return LoadTree(engine, dir / "scenes/Arena.json", "scenes/Arena.json");
    }
};

}  // namespace

// Order matters here: the model's parts come first, in file order, then the object's own child,
// giving Torso, Hips, Sensor.
TEST_F(ModelFileTest, PartsBecomeChildObjectsBeforeTheObjectsOwnChildren) {
    LoadResult r = Load(R"({"roots": [{"name": "Player", "model": "Robot", "scale": [2, 2, 2],
                                       "children": [{"name": "Sensor"}]}]})");
    ASSERT_TRUE(r.ok()) << ::testing::PrintToString(r.faults);
    Transform& player = r.roots.at(0)->transform();
    ASSERT_EQ(player.childCount(), 3);
    EXPECT_EQ(player.GetChild(0)->gameObject()->name, "Torso");
    EXPECT_EQ(player.GetChild(1)->gameObject()->name, "Hips");
    EXPECT_EQ(player.GetChild(2)->gameObject()->name, "Sensor");

    GameObject* head = player.Find("Torso/Head") ? player.Find("Torso/Head")->gameObject() : nullptr;
    ASSERT_NE(head, nullptr);
    // The position is local to Torso, so it stays 0.95 as in the file although Player is scaled by
    // 2.
    EXPECT_EQ(head->transform().localPosition(), Vector3(0, 0.95f, 0));
    // The size shapes the mesh only: the head keeps scale 1 under a torso 1.2 wide.
    EXPECT_EQ(head->transform().localScale(), Vector3(1));
    auto* torsoMesh = player.GetChild(0)->gameObject()->GetComponent<MeshFilter>();
    ASSERT_NE(torsoMesh, nullptr);
    EXPECT_EQ(torsoMesh->mesh, PrimitiveType::Cube);
    EXPECT_EQ(torsoMesh->size, Vector3(1.2f, 1.4f, 0.7f));
    EXPECT_EQ(torsoMesh->meshScale(), Vector3(1.2f, 1.4f, 0.7f));
    auto* headRenderer = head->GetComponent<MeshRenderer>();
    ASSERT_NE(headRenderer, nullptr);
    ASSERT_NE(headRenderer->sharedMaterial(), nullptr);
    EXPECT_EQ(headRenderer->sharedMaterial()->name, "Silver");

    // A pivot without a shape has no mesh; its children do.
    GameObject* hips = player.GetChild(1)->gameObject();
    EXPECT_EQ(hips->GetComponent<MeshFilter>(), nullptr);
    // Compared with a tolerance because the angle may pick up rounding when it is stored as a
    // rotation and read back.
    EXPECT_NEAR(hips->transform().localEulerAngles().y, 90, 1e-3);
    auto* leg = hips->transform().GetChild(0)->gameObject()->GetComponent<MeshFilter>();
    ASSERT_NE(leg, nullptr);
    EXPECT_EQ(leg->mesh, PrimitiveType::RoundedBox);
    EXPECT_FLOAT_EQ(leg->radius, 0.05f);
    for (GameObject* root : r.roots) engine.DestroyImmediate(root);
}

// The model is reached in two ways: through a prefab, and on a nested scene object.
// Bot1/Torso/Head shows that the parts hang directly below the renamed prefab instance.
TEST_F(ModelFileTest, ReferencesReachParts) {
    Write("prefabs/Bot.json", R"({"model": "Robot", "components": []})");
    LoadResult r = Load(R"({"roots": [{"name": "World", "children": [{"prefab": "Bot", "name": "Bot1"}]},
        {"name": "Aim", "components": [{"type": "LineRenderer", "fields": {}}],
         "children": [{"name": "Probe", "model": "Robot"}]}]})");
    ASSERT_TRUE(r.ok()) << ::testing::PrintToString(r.faults);
    EXPECT_NE(r.roots.at(0)->transform().Find("Bot1/Torso/Head"), nullptr);
    for (GameObject* root : r.roots) engine.DestroyImmediate(root);
}

TEST_F(ModelFileTest, MissingOrBrokenModelsAreFaultsNamingTheFile) {
    struct Case {
        const char* model;  // null: no file
        const char* expected;
    };
    // Faults locate a part by index, and some add its name in brackets. The child in the third
    // case has no name, so only parts[0].children[0] can point to it.
    const Case cases[] = {
        {nullptr, "models/Thing.json: no such model file"},
        {R"({"parts": [{"name": "A", "shape": "teapot", "material": "Blue"}]})",
         "models/Thing.json: parts[0] (A): \"shape\": unknown primitive \"teapot\""},
        {R"({"parts": [{"name": "A", "children": [{"shape": "cube", "material": "Blue"}]}]})",
         "models/Thing.json: parts[0].children[0]: \"name\""},
        {R"({"parts": [{"name": "A", "shape": "cube"}]})", "models/Thing.json: parts[0] (A): \"material\""},
        {R"({"parts": [{"name": "A", "shape": "cube", "size": [1, 2], "material": "Blue"}]})",
         "models/Thing.json: parts[0] (A): \"size\": expected [x, y, z]"},
        {R"({"parts": [{"name": "A", "colour": 1}]})", "models/Thing.json: parts[0]: unknown key \"colour\""},
        {R"({"parts": [)", "models/Thing.json: [json.exception.parse_error"},
        {R"({"parts": [{"name": "A", "shape": "cube", "material": "Nope"}]})", "material 'Nope'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model ? c.model : "(no file)");
        // A new engine per case keeps assets loaded by an earlier case from answering for Thing.
        Engine fresh(EngineConfig{.echoLog = false});
        fresh.System<Assets>().SetDataDir(dir);
        // Clears the previous case's file, so the null case really finds none. Removing an absent
        // file is not an error.
        std::filesystem::remove(dir / "models/Thing.json");
        if (c.model) Write("models/Thing.json", c.model);
        Write("scenes/Arena.json", R"({"roots": [{"name": "Player", "model": "Thing"}]})");
        LoadResult r = LoadTree(fresh, dir / "scenes/Arena.json", "scenes/Arena.json");
        EXPECT_TRUE(r.roots.empty());
        EXPECT_THAT(r.faults, Contains(HasSubstr(c.expected)));
        EXPECT_THAT(r.faults, Contains(HasSubstr("scenes/Arena.json: /Player")));
        // --check-data finds it too, whether a scene uses the model or not.
        std::filesystem::remove(dir / "scenes/Arena.json");
        Write("scenes/Arena.json", R"({"roots": [{"name": "Empty"}]})");
        // The null case is skipped: with no file and no scene asking for it, there is nothing to
        // report.
        if (c.model) EXPECT_THAT(ValidateDataFolder(dir), Contains(HasSubstr(c.expected)));
    }
    LoadResult bad = Load(R"({"roots": [{"name": "Player", "model": 3}]})");
    // No HasSubstr here, so one fault must equal this text in full.
    EXPECT_THAT(bad.faults, Contains("scenes/Arena.json: /Player: model: expected a model name, got 3"));
}

TEST_F(ModelFileTest, DataCheckValidatesMaterialsAndTextureDescriptions) {
    std::filesystem::create_directories(dir / "textures");
    // Gives the Arena entry of the build list a valid scene, so only the three files below are at
    // fault.
    Write("scenes/Arena.json", R"({"roots": [{"name": "Empty"}]})");
    Write("materials/Glow.json", R"({"blend": "shiny"})");
    Write("textures/Bricks.json", R"({"kind": "checker", "cells": 0})");
    Write("textures/Broken.png", "not an image");
    const auto faults = ValidateDataFolder(dir);
    EXPECT_THAT(faults, Contains(HasSubstr("Glow.json: \"blend\"")));
    EXPECT_THAT(faults, Contains(HasSubstr("Bricks.json: \"cells\"")));
    EXPECT_THAT(faults, Contains(HasSubstr("Broken.png: not a readable image")));
    // The exact count also shows that the files written by SetUp raise no faults.
    EXPECT_EQ(faults.size(), 3u) << ::testing::PrintToString(faults);
}
