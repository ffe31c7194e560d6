// The animator: clip events, transitions on parameters, layer weights, the
// enabled flag, root motion, and the controller files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

using namespace platform;

namespace {

// Receives the robot controller's clip events.
struct EventLog : Behaviour {
    // One entry per call, in call order, so a test can compare the order, the number and the
    // arguments of the events in one go.
    std::vector<std::string> calls;
    void Hit() { calls.push_back("Hit"); }
    void Mid(int v) { calls.push_back("Mid " + std::to_string(v)); }
    void End() { calls.push_back("End"); }
    void Footstep() { calls.push_back("Footstep"); }
    void Takeoff() { calls.push_back("Takeoff"); }
    int Count(const std::string& name) const { return static_cast<int>(std::count(calls.begin(), calls.end(), name)); }
};

// Takes over root motion, as a walking enemy does.
struct RootReader : Behaviour {
    Animator* anim = nullptr;
    std::vector<float> speeds;
    void OnAnimatorMove() override { speeds.push_back(anim->rootMotionSpeed()); }
};

}  // namespace

// Op binds a method to the name a clip event calls it by, so these strings must match the function
// names in the controller's events.
MECHA_COMPONENT(EventLog) {
    t.Op("Hit", &EventLog::Hit);
    t.Op("Mid", &EventLog::Mid);
    t.Op("End", &EventLog::End);
    t.Op("Footstep", &EventLog::Footstep);
    t.Op("Takeoff", &EventLog::Takeoff);
}
MECHA_COMPONENT(RootReader) {}

class AnimatorTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.05f;

    // The data directory comes before Get, which looks the controller up there. Animator and
    // EventLog sit on the same object, so the clip events reach the log.
    AnimatorTest() : engine(Quiet()) {
        engine.System<Assets>().SetDataDir(MECHA_TEST_DATA);
        robot = engine.CreateGameObject("Robot");
        anim = robot->AddComponent<Animator>();
        events = robot->AddComponent<EventLog>();
        anim->controller = &engine.System<Assets>().Get<AnimatorController>("controller", "robot");
    }
    static EngineConfig Quiet() {
        EngineConfig c;
        c.echoLog = false;
        return c;
    }
    // Rounds to the nearest whole number of frames: 1.2 s at 0.3 s is 4 frames. A plain cast could
    // lose a frame when the float quotient lands just under the whole number.
    void Run(float seconds, float dt = kFrame) {
        const int frames = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < frames; ++i) engine.Step(dt);
    }
    // Starts the stomp on the attack layer: its transition fires in the next frame.
    void Stomp(float weight = 1) {
        anim->SetLayerWeight(1, weight);
        anim->SetTrigger("Stomp");
        engine.Step(kFrame);
        // The stomp is still fading in here, so it is the next state and not yet the current one.
        // ASSERT_EQ returns from this helper alone; the calling test goes on after a failure.
        ASSERT_EQ(anim->GetNextStateName(1), "Stomp");
    }

    Engine engine;
    GameObject* robot;
    Animator* anim;
    EventLog* events;
};

TEST_F(AnimatorTest, ClipEventsFireOnceEachInTimeOrder) {
    Stomp();
    // The frame that starts the stomp adds nothing to its clock, so four frames put it at 0.2 s,
    // short of the first event.
    Run(0.2f);
    EXPECT_TRUE(events->calls.empty()) << "the first event is at 0.25 s";
    Run(1.0f);
    EXPECT_EQ(events->calls, (std::vector<std::string>{"Hit", "Mid 7", "End"}));
    EXPECT_TRUE(anim->IsInState("Empty", 1)) << "the stomp leaves at its exit time";
    Run(1.0f);
    EXPECT_EQ(events->calls.size(), 3u) << "no event fires twice";
}

TEST_F(AnimatorTest, OneLongFramePassingSeveralEventsFiresEachOnce) {
    // The cap must lie above the 1.5 s frame below, or the step would be cut short and might miss
    // the later events.
    engine.time().maximumDeltaTime = 5;
    Stomp();
    engine.Step(1.5f);
    EXPECT_EQ(events->calls, (std::vector<std::string>{"Hit", "Mid 7", "End"}));
}

TEST_F(AnimatorTest, LoopedClipEventsFireOncePerPassAcrossTheWrap) {
    // Walk is a 0.5 s loop with a footstep at 0.4 s.
    struct Case {
        float dt;
        float seconds;
        int footsteps;
    };
    // Footsteps fall at 0.4, 0.9, 1.4 and 1.9 s. One second passes two of them. Four frames of 0.3
    // s reach 1.2 s and pass two as well, the first in the frame from 0.3 to 0.6 that also wraps.
    // A single 2 s frame passes four.
    for (const Case c : {Case{kFrame, 1.0f, 2}, Case{0.3f, 1.2f, 2}, Case{2.0f, 2.0f, 4}}) {
        SCOPED_TRACE("frame " + std::to_string(c.dt));
        engine.time().maximumDeltaTime = 5;
        anim->Play("Idle");
        events->calls.clear();
        anim->SetBool("Walk", true);
        engine.Step(kFrame);  // Idle -> Walk
        ASSERT_TRUE(anim->IsInState("Walk"));
        Run(c.seconds, c.dt);
        EXPECT_EQ(events->Count("Footstep"), c.footsteps);
        // Normalized time counts whole passes and is not wrapped to 0..1: 1.2 s of a 0.5 s loop
        // gives 2.4. The sum has no extra frame in it because the frame that entered Walk did not
        // advance the clip.
        EXPECT_NEAR(anim->GetCurrentStateNormalizedTime(), c.seconds / 0.5f, 1e-3);
        anim->SetBool("Walk", false);
        engine.Step(kFrame);
    }
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionItFires) {
    anim->SetTrigger("Jump");
    engine.Step(kFrame);
    EXPECT_TRUE(anim->IsInState("Jump"));
    EXPECT_FALSE(anim->GetBool("Jump")) << "taken by Idle -> Jump";
    Run(0.6f);
    EXPECT_TRUE(anim->IsInState("Idle")) << "back after the jump's exit time";
    Run(0.5f);
    EXPECT_TRUE(anim->IsInState("Idle")) << "one trigger, one jump";
    EXPECT_EQ(events->Count("Takeoff"), 1);

    // ResetTrigger takes back a trigger no transition used yet.
    anim->SetTrigger("Stomp");
    // Taken back before a frame runs, so the transition out of Empty does not see it.
    anim->ResetTrigger("Stomp");
    engine.Step(kFrame);
    EXPECT_TRUE(anim->IsInState("Empty", 1));
}

TEST_F(AnimatorTest, BoolAndFloatConditionsPickTheState) {
    struct Case {
        bool walk;
        float speed;
        const char* state;
    };
    // The rows pin both conditions: speed alone does not leave Idle, and with Walk set a speed of
    // 0.5 still walks while 0.6 runs.
    for (const Case c : {Case{false, 0.9f, "Idle"}, Case{true, 0.0f, "Walk"}, Case{true, 0.5f, "Walk"},
                         Case{true, 0.6f, "Run"}}) {
        SCOPED_TRACE(std::string(c.state) + " at speed " + std::to_string(c.speed));
        anim->Play("Idle");
        anim->SetBool("Walk", c.walk);
        anim->SetFloat("Speed", c.speed);
        // Idle -> Walk -> Run takes two frames, and the third shows that the result holds.
        Run(3 * kFrame);  // one transition a frame
        EXPECT_EQ(anim->GetCurrentStateName(), c.state);
    }
    // Run -> Walk -> Idle as the parameters fall again.
    anim->SetFloat("Speed", 0.1f);
    // The last case left the animator in Run with Walk still true, so the lower speed brings it
    // back to Walk and no further.
    engine.Step(kFrame);
    EXPECT_TRUE(anim->IsInState("Walk"));
    anim->SetBool("Walk", false);
    engine.Step(kFrame);
    EXPECT_TRUE(anim->IsInState("Idle"));
}

TEST_F(AnimatorTest, ParametersKeepTheirTypesAndUnknownNamesAreReportedOnce) {
    // Nothing has set Form yet, so 2 is the default from the controller file.
    EXPECT_EQ(anim->GetInteger("Form"), 2);
    anim->SetInteger("Form", 5);
    EXPECT_EQ(anim->GetInteger("Form"), 5);
    anim->SetFloat("Nope", 1);
    anim->SetFloat("Nope", 2);
    anim->SetTrigger("Walk");  // a bool, not a trigger
    EXPECT_EQ(engine.log().Count("no parameter 'Nope'"), 1u);
    EXPECT_TRUE(engine.log().Contains("parameter 'Walk' of controller 'robot' is a bool, not a trigger"));
    EXPECT_FALSE(anim->GetBool("Walk"));
}

TEST_F(AnimatorTest, LayerWeightGatesEventsAndShowsInThePose) {
    Stomp(0);
    Run(0.5f);
    EXPECT_TRUE(anim->IsInState("Stomp", 1)) << "a silent layer still plays";
    EXPECT_TRUE(events->calls.empty()) << "but fires nothing";

    anim->SetLayerWeight(1, 3);
    EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 1) << "weights are clamped to 0..1";
    // Events passed at weight 0 are lost, not saved up: the stomp's clock goes from 0.5 s to 1.1
    // s, so Mid and End fire and Hit, at 0.25 s, does not.
    Run(0.6f);
    EXPECT_EQ(events->calls, (std::vector<std::string>{"Mid 7", "End"}));

    anim->SetLayerWeight(1, 0.25f);
    anim->SetTrigger("Stomp");
    engine.Step(kFrame);  // a 0.1 s cross-fade begins
    // The fade stands at 0 after its first frame, so one more frame takes it to 0.05 / 0.1 = 0.5.
    engine.Step(kFrame);
    const auto pose = anim->Pose();
    ASSERT_EQ(pose.size(), 2u);
    EXPECT_EQ(pose[0].layer, "Base");
    EXPECT_FLOAT_EQ(pose[1].weight, 0.25f);
    // During a cross-fade the pose lists the outgoing state first and the incoming one second. The
    // assertion guards the indexing that follows.
    ASSERT_EQ(pose[1].states.size(), 2u);
    EXPECT_EQ(pose[1].states[0].state, "Empty");
    EXPECT_EQ(pose[1].states[1].state, "Stomp");
    // State weights are shares within the layer and add up to 1; the layer's own 0.25 is kept
    // apart from them.
    EXPECT_NEAR(pose[1].states[1].weight, 0.5f, 1e-4);
    EXPECT_NEAR(pose[1].states[0].weight + pose[1].states[1].weight, 1, 1e-6);

    anim->SetLayerWeight(4, 1);
    EXPECT_TRUE(engine.log().Contains("has no layer 4"));
}

TEST_F(AnimatorTest, DisabledAnimatorStandsStillAndFiresNothing) {
    anim->SetLayerWeight(1, 1);
    // Set before the animator is disabled, so the trigger is pending through the 2 s pause. It is
    // neither dropped nor used until the animator runs again.
    anim->SetTrigger("Stomp");
    anim->SetEnabled(false);
    Run(2);
    EXPECT_TRUE(anim->IsInState("Empty", 1));
    EXPECT_FLOAT_EQ(anim->GetCurrentStateNormalizedTime(), 0);
    anim->SetEnabled(true);
    Run(1.5f);
    EXPECT_EQ(events->calls, (std::vector<std::string>{"Hit", "Mid 7", "End"})) << "the trigger waited";
}

TEST_F(AnimatorTest, UpdateModeChoosesTheClock) {
    auto* menu = engine.CreateGameObject("Menu")->AddComponent<Animator>();
    // Both animators use the same controller, yet each keeps its own clock: with the time scale at
    // 0, one stands still and the other moves.
    menu->controller = anim->controller;
    menu->updateMode = AnimatorUpdateMode::UnscaledTime;
    engine.time().timeScale = 0;
    Run(0.5f);
    EXPECT_FLOAT_EQ(anim->GetCurrentStateNormalizedTime(), 0);
    EXPECT_NEAR(menu->GetCurrentStateNormalizedTime(), 0.5f, 1e-4);
}

TEST_F(AnimatorTest, RootMotionGoesToOnAnimatorMoveOrMovesTheObject) {
    robot->transform().SetEulerAngles({0, 90, 0});  // forward is +X
    anim->applyRootMotion = true;
    anim->SetBool("Walk", true);
    // This frame enters Walk and moves nothing; the tolerance of 0.01 would catch the 0.1 m that a
    // frame of walking adds. The next 20 frames give 20 * 0.05 * 2 = 2 m.
    engine.Step(kFrame);
    Run(1);
    EXPECT_NEAR(robot->transform().position().x, 2.0f, 0.01f) << "Walk carries the root at 2 m/s";
    EXPECT_NEAR(robot->transform().position().z, 0.0f, 1e-4);

    anim->applyRootMotion = false;
    Run(1);
    EXPECT_NEAR(robot->transform().position().x, 2.0f, 0.01f);

    // A receiver takes over: it reads the speed, the animator moves nothing.
    anim->applyRootMotion = true;
    anim->speed = 2;
    auto* reader = robot->AddComponent<RootReader>();
    // Must be set before the next frame, since OnAnimatorMove dereferences it without a check.
    reader->anim = anim;
    Run(1);
    ASSERT_FALSE(reader->speeds.empty());
    EXPECT_FLOAT_EQ(reader->speeds.back(), 4.0f) << "root motion scales with playback speed";
    EXPECT_NEAR(robot->transform().position().x, 2.0f, 0.01f);
    // The frame's displacement is still worked out and readable, 4 * 0.05 = 0.2 m along the turned
    // forward axis, even though it is not applied.
    EXPECT_NEAR(anim->deltaPosition().x, 4.0f * kFrame, 1e-5);
}

TEST_F(AnimatorTest, ControllerFieldReadsAndWritesByName) {
    // Resolves assets for real, refuses object paths, and runs deferred work at once, so a read
    // has finished when it returns.
    struct Context : ReadContext {
        Assets& assets;
        explicit Context(Assets& a) : assets(a) {}
        GameObject& ResolvePath(const std::string& p) override { throw FieldError("no path " + p); }
        Object& ResolveAsset(const std::string& kind, const std::string& name) override {
            // The checks below expect FieldError from a read, so an asset fault is passed on as
            // one, with its text kept.
            try {
                return assets.Get(kind, name);
            } catch (const AssetError& e) {
                throw FieldError(e.what());
            }
        }
        void Defer(std::function<void()> f) override { f(); }
    } ctx(engine.System<Assets>());

    const FieldInfo* field = Registry::Instance().Of<Animator>().FindField("controller");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->type, "controller");
    auto* other = engine.CreateGameObject("Other")->AddComponent<Animator>();
    field->read(*other, json{{"controller", "robot"}}, ctx);
    EXPECT_EQ(other->controller.get(), anim->controller.get()) << "one shared asset";
    EXPECT_EQ(field->write(*other), (json{{"controller", "robot"}}));
    EXPECT_THROW(field->read(*other, json{{"controler", "robot"}}, ctx), FieldError);
    EXPECT_THROW(field->read(*other, json{{"controller", "../robot"}}, ctx), FieldError);
}

TEST(AnimatorControllerFile, FaultsNameTheFileAndTheEntry) {
    const auto dir = std::filesystem::temp_directory_path() / ("mecha_anim_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "anims" / "clips");
    // Scale has x, y and z but no w. The temporary stream closes at the end of the statement, so
    // the file is complete before a controller refers to it.
    std::ofstream(dir / "anims" / "clips" / "Broken.json") << R"({"curves": [{"property": "localScale.w", "keys": [[0, 1]]}]})";
    const std::string good_state = R"({"name": "Idle", "length": 1})";
    // Left open inside the states array: a case adds a state and then closes the brackets. Its
    // parameter On is a bool, the wrong type for the curve and blend cases.
    const std::string one = R"({"parameters": [{"name": "On", "type": "bool"}], "layers": [{"name": "B", "states": [)";
    struct Case {
        std::string text;
        std::string fault;
    };
    // Order counts where a row breaks two rules: the row with type 'color' also has no layers, and
    // the parameter is the one reported.
    const std::vector<Case> cases = {
        {R"({"layers": []})", "layers: needs at least one layer"},
        {R"({"layers": [{"name": "B", "states": [{"name": "Idle", "length": 0}]}]})", "layers[0].states[0].length: must be greater than 0"},
        {R"({"layers": [{"name": "B", "states": [{"name": "Idle", "lenght": 1}]}]})", "layers[0].states[0].lenght: unknown key"},
        {R"({"layers": [{"name": "B", "states": [{"name": "Idle", "length": 1, "events": [{"time": 2, "function": "F"}]}]}]})",
         "layers[0].states[0].events[0].time: must lie within the clip"},
        {R"({"layers": [{"name": "B", "states": [)" + good_state + R"(], "transitions": [{"from": "Idle", "to": "Run", "exitTime": 1}]}]})",
         "layers[0].transitions[0].to: no state 'Run'"},
        {R"({"layers": [{"name": "B", "states": [)" + good_state +
             R"(], "transitions": [{"from": "any", "to": "Idle", "conditions": [{"parameter": "Go", "mode": "if"}]}]}]})",
         "layers[0].transitions[0].conditions[0].parameter: no parameter 'Go'"},
        {R"({"parameters": [{"name": "Go", "type": "bool"}], "layers": [{"name": "B", "states": [)" + good_state +
             R"(], "transitions": [{"from": "any", "to": "Idle", "conditions": [{"parameter": "Go", "mode": "greater", "threshold": 1}]}]}]})",
         "conditions[0].mode: 'greater' needs a float or int parameter"},
        {R"({"layers": [{"name": "B", "states": [)" + good_state + R"(], "transitions": [{"from": "any", "to": "Idle"}]}]})",
         "layers[0].transitions[0]: needs conditions or an exitTime"},
        {R"({"parameters": [{"name": "Go", "type": "color"}], "layers": []})", "parameters[0].type: unknown parameter type 'color'"},
        {R"({"layers": [ {"name": "B", )", "not valid JSON"},
        // Clips: by file, inline, and in blend states.
        {one + R"({"name": "S", "clip": "Absent"}]}]})", "layers[0].states[0].clip: clip 'Absent': "},
        {one + R"({"name": "S", "clip": "Broken"}]}]})", "Broken.json: curves[0].property"},
        {one + R"({"name": "S", "clip": "../x"}]}]})", "clip name '../x' is not a plain file name"},
        {one + R"({"name": "S", "clip": {"length": 1, "curves": [{"parameter": "On", "keys": [[0, 1]]}]}}]}]})",
         "layers[0].states[0].clip.curves[0].parameter: parameter 'On' is not a float"},
        {one + R"({"name": "S", "clip": {"curves": [{"property": "localScale.x", "keys": [[0, "a"]]}]}}]}]})",
         "layers[0].states[0].clip: curves[0].keys[0]"},
        {one + R"({"name": "S", "blend": {"parameter": "On", "motions": []}}]}]})", "parameter 'On' is not a float"},
        {R"({"parameters": [{"name": "F", "type": "float"}], "layers": [{"name": "B", "states": [{"name": "S", "blend": {"parameter": "F",
             "motions": [{"clip": {"length": 1, "curves": []}, "threshold": 1}, {"clip": {"length": 1, "curves": []}, "threshold": 1}]}}]}]})",
         "motions[1].threshold: thresholds must increase"},
        {one + R"({"name": "S", "length": 1}], "mask": [3]}]})", "layers[0].mask[0]: expected a part path"},
    };
    // The index makes the file name, bad0.json and up, so a message that names another file fails
    // the check.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].fault);
        const std::string name = "bad" + std::to_string(i);
        std::ofstream(dir / "anims" / (name + ".json")) << cases[i].text;
        Engine engine(EngineConfig{.echoLog = false});
        engine.System<Assets>().SetDataDir(dir);
        try {
            engine.System<Assets>().Get("controller", name);
            ADD_FAILURE() << "loaded a broken controller";
        } catch (const AssetError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(name + ".json"), std::string::npos) << what;
            EXPECT_NE(what.find(cases[i].fault), std::string::npos) << what;
        }
        // A failed load must not stay in the cache, or a later Get would return a broken
        // controller.
        EXPECT_FALSE(engine.System<Assets>().IsLoaded("controller", name)) << "nothing half-loaded";
    }
    Engine engine(EngineConfig{.echoLog = false});
    engine.System<Assets>().SetDataDir(dir);
    EXPECT_THROW(engine.System<Assets>().Get("controller", "absent"), AssetError);
    std::filesystem::remove_all(dir);
}
