// Switching scenes: by name and build index, at the end of the frame, in the
// background, across DontDestroyOnLoad, and refusing unknown scenes.
#include <unistd.h>

#include <fstream>

#include <gmock/gmock.h>

#include "platform/scene/SceneFixture.h"

using namespace platform;
using namespace scenetest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {
constexpr float kFrame = 1.0f / 60;
// The tests rely on the fixture's data: Alpha is build index 0, Beta is 1, and Events() collects
// lifecycle calls in order.
class SceneManagerTest : public SceneFixture {};
}  // namespace

TEST_F(SceneManagerTest, SwitchesAtTheEndOfTheFrameByNameOrIndex) {
    // LoadSceneNow switches without a Step and returns its faults, so an empty list means success.
    ASSERT_THAT(scenes().LoadSceneNow("Alpha"), ElementsAre());
    EXPECT_EQ(scenes().GetActiveScene().buildIndex, 0);
    EXPECT_EQ(scenes().sceneCountInBuildSettings(), 2);
    std::vector<std::string> loaded;
    // Registered after the first Alpha load, so that load is missing from the list and the end
    // result is Beta@1, Alpha@0. The callback holds references to locals and is valid only while
    // this test body runs.
    scenes().AddSceneLoaded([&](const Scene& s) {
        loaded.push_back(s.name + "@" + std::to_string(s.buildIndex));
        Events().push_back("loaded " + s.name);
    });

    // Asked from Update: the old scene still finishes the frame (LateUpdate).
    At("/Keeper").GetComponent<Probe>()->loadOnUpdate = "Beta";
    // Empties the log so that front() is the first event of the frame that switches.
    Events().clear();
    engine.Step(kFrame);
    EXPECT_THAT(Roots(), ElementsAre("BetaRoot"));
    EXPECT_EQ(scenes().GetActiveScene().name, "Beta");
    EXPECT_EQ(scenes().GetActiveScene().buildIndex, 1);
    ASSERT_GE(Events().size(), 3u);
    EXPECT_EQ(Events().front(), "LateUpdate /Keeper");
    EXPECT_NE(std::find(Events().begin(), Events().end(), "OnDestroy /World"), Events().end());
    // The new scene woke before the loaded callbacks ran.
    const auto awake = std::find(Events().begin(), Events().end(), "Awake /BetaRoot hp=1");
    const auto done = std::find(Events().begin(), Events().end(), "loaded Beta");
    // If the Awake event were missing, awake would be end() and could not lie before done, so the
    // check covers that case too.
    EXPECT_LT(awake, done);
    EXPECT_EQ(done, Events().end() - 1);

    // By index: requested between frames, nothing happens until the frame ends.
    EXPECT_TRUE(scenes().LoadScene(0));
    // A true result means only that the request was accepted; the switch waits for the next Step.
    EXPECT_EQ(scenes().GetActiveScene().name, "Beta");
    engine.Step(kFrame);
    EXPECT_EQ(scenes().GetActiveScene().name, "Alpha");
    EXPECT_THAT(Roots(), ElementsAre("World", "Keeper"));
    EXPECT_THAT(loaded, ElementsAre("Beta@1", "Alpha@0"));
}

TEST_F(SceneManagerTest, UnknownScenesLeaveTheRunningSceneInPlace) {
    ASSERT_THAT(scenes().LoadSceneNow("Beta"), ElementsAre());
    // request returns false on refusal; the async case turns failed() into the same form, so one
    // loop can check them all.
    struct Case {
        std::function<bool()> request;
        std::string message;
    };
    // The build list holds two scenes, so valid indexes are 0 and 1. The cases 2 and -1 lie just
    // outside each end.
    const std::vector<Case> cases = {
        {[&] { return scenes().LoadScene("Gamma"); }, "LoadScene: no scene named 'Gamma' (build list: Alpha, Beta)"},
        {[&] { return scenes().LoadScene(2); }, "LoadScene: build index 2 is out of range (the build list has 2 scenes)"},
        {[&] { return scenes().LoadScene(-1); }, "LoadScene: build index -1 is out of range"},
        {[&] { return scenes().LoadScene("../prefabs/Tank"); }, "LoadScene: '../prefabs/Tank' is not a scene name"},
        {[&] { return scenes().LoadSceneFromFile("/no/such/Scene.json"); }, "LoadScene: no scene file /no/such/Scene.json"},
        {[&] { return !scenes().LoadSceneAsync("Gamma")->failed(); }, "LoadSceneAsync: no scene named 'Gamma'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        engine.log().Clear();
        EXPECT_FALSE(c.request());
        EXPECT_TRUE(engine.log().Contains(c.message));
        EXPECT_TRUE(engine.log().Contains("the running scene stays"));
        // Requests take effect at the end of a frame, so a wrongly queued load would show only
        // after this Step.
        engine.Step(kFrame);
        EXPECT_EQ(scenes().GetActiveScene().name, "Beta");
        EXPECT_THAT(Roots(), ElementsAre("BetaRoot"));
    }
    // A refused async load still returns an operation, already done and carrying its faults,
    // without any Step.
    auto op = scenes().LoadSceneAsync(9);
    EXPECT_TRUE(op->isDone());
    EXPECT_THAT(op->faults(), ElementsAre(HasSubstr("build index 9 is out of range")));
    EXPECT_THAT(scenes().LoadSceneNow("Gamma"), ElementsAre(HasSubstr("no scene named 'Gamma'")));
}

TEST_F(SceneManagerTest, DontDestroyOnLoadKeepsAnObjectAcrossLoads) {
    ASSERT_THAT(scenes().LoadSceneNow("Alpha"), ElementsAre());
    GameObject& keeper = At("/Keeper");
    engine.DontDestroyOnLoad(&keeper);
    // A Ref turns false once its object is destroyed, so both objects can be tested after the
    // switch without touching freed memory.
    Ref<GameObject> kept(&keeper), world(&At("/World"));
    scenes().LoadScene("Beta");
    engine.Step(kFrame);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(world);
    EXPECT_THAT(Roots(), ElementsAre("Keeper", "BetaRoot"));
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "OnDestroy /Keeper"), 0);
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "Awake /Keeper hp=1"), 1);  // not woken again
}

TEST_F(SceneManagerTest, BackgroundLoadReportsProgressAndSwitchesOnlyAtOne) {
    ASSERT_THAT(scenes().LoadSceneNow("Alpha"), ElementsAre());
    scenes().SetObjectsPerFrame(1);  // Beta has 6 objects: the work spreads over frames
    auto op = scenes().LoadSceneAsync("Beta");
    // Set before the first Step, so that the load can finish building but not switch.
    op->allowSceneActivation = false;
    EXPECT_EQ(op->progress(), 0.0f);

    std::vector<float> seen;
    // Twenty frames are more than the six objects need at one per frame, so the load has time to
    // reach kReadyProgress and stay there.
    for (int frame = 0; frame < 20; ++frame) {
        engine.Step(kFrame);
        seen.push_back(op->progress());
        EXPECT_FALSE(op->isDone());
        EXPECT_EQ(scenes().GetActiveScene().name, "Alpha");
    }
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // At least four frames must show partial progress, which proves the work was spread out.
    EXPECT_GT(std::count_if(seen.begin(), seen.end(), [](float p) { return p > 0 && p < AsyncOperation::kReadyProgress; }), 3);
    EXPECT_FLOAT_EQ(seen.back(), AsyncOperation::kReadyProgress);  // built, waiting for activation
    EXPECT_THAT(Roots(), ElementsAre("World", "Keeper"));
    for (const std::string& e : Events()) EXPECT_THAT(e, ::testing::Not(HasSubstr("BetaRoot")));

    op->allowSceneActivation = true;
    engine.Step(kFrame);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(scenes().GetActiveScene().name, "Beta");
    EXPECT_THAT(Roots(), ElementsAre("BetaRoot"));

    // A load still under way when the engine shuts down is dropped cleanly.
    scenes().LoadSceneAsync("Alpha");
    engine.Step(kFrame);
}

TEST_F(SceneManagerTest, FaultyBackgroundLoadFailsAndKeepsTheScene) {
    ASSERT_THAT(scenes().LoadSceneNow("Beta"), ElementsAre());
    auto op = scenes().LoadSceneAsync("Faulty");
    // The limit of five frames makes a load that never ends fail the test instead of hanging it.
    for (int frame = 0; frame < 5 && !op->isDone(); ++frame) engine.Step(kFrame);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    // A failed load is done without reaching 1, so progress alone does not tell that it has ended.
    EXPECT_LT(op->progress(), 1.0f);
    EXPECT_THAT(op->faults(), ::testing::Contains(HasSubstr("Probe.target: no object at /Root/Missing")));
    EXPECT_TRUE(engine.log().Contains("scene 'Faulty' not loaded"));
    EXPECT_THAT(Roots(), ElementsAre("BetaRoot"));
}

TEST_F(SceneManagerTest, LoadsASceneFileFromAnyFolder) {
    const auto dir = std::filesystem::temp_directory_path() / ("mecha_scene_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "Loose.json") << R"({"roots": [{"name": "Loose", "children": [{"prefab": "Shell"}]}]})";
    EXPECT_TRUE(scenes().LoadSceneFromFile(dir / "Loose.json"));
    engine.Step(kFrame);
    // Removed only after the Step that switches, so the file is there for the whole load.
    std::filesystem::remove_all(dir);
    EXPECT_EQ(scenes().GetActiveScene().name, "Loose");
    // -1 marks a scene that is not in the build list.
    EXPECT_EQ(scenes().GetActiveScene().buildIndex, -1);
    EXPECT_EQ(At("/Loose/Shell").tag, "FlyingBullet");  // templates still come from the data folder
}
