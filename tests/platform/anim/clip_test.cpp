// Clips posing a model: curves between and at their keys, layers with masks
// and weights, cross-fades, blend states, component fields, parameters, and
// the bool operations a button binds to.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/anim/Animator.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

using namespace platform;

namespace {

// Builds a one-curve clip around keys, which is raw JSON text. No length is given, so the keys
// must end after time 0, or the clip is refused for its length.
AnimationCurve Curve(const std::string& interpolation, const std::string& keys) {
    const auto clip = AnimationClip::FromJson(
        json::parse(R"({"curves": [{"property": "localPosition.x", "interpolation": ")" + interpolation +
                    R"(", "keys": )" + keys + "}]}"),
        "c", "test");
    return clip->curves.at(0);
}

}  // namespace

TEST(AnimationCurve, SamplesAtAndBetweenKeys) {
    struct Case {
        const char* interpolation;
        const char* keys;
        float time;
        float value;
    };
    // Times outside the keys hold the nearest end value, and a step key takes over exactly at its
    // own time. Hermite with flat tangents is 3t^2 - 2t^3: at 0.25 that is 0.15625, times 10 gives
    // 1.5625. The steep start adds its tangent times t^3 - 2t^2 + t, which is 0.140625 there. In
    // the last row the middle tangent is (10 - 0) / 2 = 5 and the end one is 0, so half way gives
    // 7.5 + 5 * 0.125 = 8.125.
    const Case cases[] = {
        {"linear", "[[0, 0], [1, 10], [3, 30]]", 0.0f, 0},
        {"linear", "[[0, 0], [1, 10], [3, 30]]", 0.25f, 2.5f},
        {"linear", "[[0, 0], [1, 10], [3, 30]]", 1.0f, 10},
        {"linear", "[[0, 0], [1, 10], [3, 30]]", 2.0f, 20},
        {"linear", "[[0.5, 4], [1, 10]]", 0.1f, 4},  // before the first key: its value
        {"linear", "[[0, 0], [1, 10], [3, 30]]", 9.0f, 30},
        {"step", "[[0, 0], [1, 10], [3, 30]]", 0.99f, 0},
        {"step", "[[0, 0], [1, 10], [3, 30]]", 1.0f, 10},
        {"step", "[[0, 0], [1, 10], [3, 30]]", 2.9f, 10},
        // Flat tangents: a smooth step, half way at the middle, slow near the ends.
        {"hermite", "[[0, 0, 0, 0], [1, 10, 0, 0]]", 0.5f, 5},
        {"hermite", "[[0, 0, 0, 0], [1, 10, 0, 0]]", 0.25f, 1.5625f},
        // Tangents matching the straight line give the line.
        {"hermite", "[[0, 0, 10, 10], [1, 10, 10, 10]]", 0.3f, 3},
        // A steep start overshoots the straight line early on.
        {"hermite", "[[0, 0, 40, 40], [1, 10, 0, 0]]", 0.25f, 1.5625f + 40 * 0.140625f},
        // No tangents: the middle key takes its neighbours' slope (here 0, a peak).
        {"hermite", "[[0, 0], [1, 10], [2, 0]]", 1.0f, 10},
        {"hermite", "[[0, 0], [1, 10], [2, 0]]", 0.5f, 5},
        // ... and the end keys lie flat: past the straight line's 7.5 on the way in.
        {"hermite", "[[0, 0], [1, 5], [2, 10]]", 1.5f, 8.125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.interpolation) + " " + c.keys + " at " + std::to_string(c.time));
        EXPECT_NEAR(Curve(c.interpolation, c.keys).Evaluate(c.time), c.value, 1e-4);
    }
}

TEST(AnimationClipFile, FaultsNameTheEntry) {
    struct Case {
        const char* text;
        const char* fault;
    };
    // Several rows have a single key at 0 and no length, so they break the length rule too; their
    // messages show that the curves are checked first. An unknown key is likewise reported ahead
    // of the missing length.
    const Case cases[] = {
        {R"({"curves": [{"property": "localPosition", "keys": [[0, 1]]}]})", "curves[0].property: 'localPosition' needs an axis"},
        {R"({"curves": [{"property": "localRotation.q", "keys": [[0, 1]]}]})", "needs an axis: localRotation.x|y|z|w"},
        {R"({"curves": [{"property": "Image.fillAmont", "keys": [[0, 1]]}]})", "component type 'Image' has no field 'fillAmont'"},
        {R"({"curves": [{"property": "Image.sprite", "keys": [[0, 1]]}]})", "field 'Image.sprite' is a texture, not a float"},
        {R"({"curves": [{"property": "Image.color.q", "keys": [[0, 1]]}]})", "field 'Image.color' has no channel 'q'"},
        {R"({"curves": [{"property": "Gizmo.size", "keys": [[0, 1]]}]})", "no component type 'Gizmo'"},
        {R"({"curves": [{"property": "localScale.x", "keys": [[0, 1], [0, 2]]}]})", "curves[0].keys[1]: keys must be in increasing time"},
        {R"({"curves": [{"property": "localScale.x", "keys": [[0, 1, 2]]}]})", "curves[0].keys[0]: expected [time, value]"},
        {R"({"curves": [{"property": "localScale.x", "keys": []}]})", "curves[0].keys: expected at least one key"},
        {R"({"curves": [{"property": "localScale.x", "interpolation": "cubic", "keys": [[0, 1]]}]})", "unknown interpolation 'cubic'"},
        {R"({"curves": [{"property": "localScale.x", "keys": [[0, 1]]}]})", "length: must be greater than 0"},
        {R"({"curves": [{"parameter": "Speed", "path": "Arm", "keys": [[0, 1]]}]})", "a parameter curve has neither path nor property"},
        {R"({"curves": [], "lenght": 1})", "lenght: unknown key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        try {
            // The last argument is just the name that messages carry; the JSON comes in already
            // parsed, so no such file has to exist.
            AnimationClip::FromJson(json::parse(c.text), "bad", "clips/bad.json");
            ADD_FAILURE() << "accepted a broken clip";
        } catch (const AssetError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("clips/bad.json: "), std::string::npos) << what;
            EXPECT_NE(what.find(c.fault), std::string::npos) << what;
        }
    }
}

class PoserTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.05f;

    // Builds Robot with Torso and Bar under it, and both arms and Head under Torso; a parent must
    // exist before its parts. Green starts at 0.5, so that a clip setting it to 0 or to 1 shows.
    PoserTest() : engine(EngineConfig{.echoLog = false}) {
        engine.System<Assets>().SetDataDir(MECHA_TEST_DATA);
        robot = engine.CreateGameObject("Robot");
        torso = Part("Torso", robot);
        left = Part("LeftArm", torso);
        right = Part("RightArm", torso);
        head = Part("Head", torso);
        head->gameObject()->AddComponent<MeshRenderer>()->SetSharedMaterial(&paint);
        bar = Part("Bar", robot)->gameObject()->AddComponent<Image>();
        bar->color = Color{1, 0.5f, 1, 1};
        anim = robot->AddComponent<Animator>();
        anim->controller = &engine.System<Assets>().Get<AnimatorController>("controller", "poser");
    }
    Transform* Part(const std::string& name, GameObject* parent) { return Part(name, &parent->transform()); }
    Transform* Part(const std::string& name, Transform* parent) {
        GameObject* o = engine.CreateGameObject(name);
        o->transform().SetParent(parent, false);
        return &o->transform();
    }
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) engine.Step(kFrame);
    }
    static float X(const Transform* t) { return t->localEulerAngles().x; }
    static float Z(const Transform* t) { return t->localEulerAngles().z; }

    Engine engine;
    Material paint{"Paint"};
    GameObject* robot;
    Transform *torso, *left, *right, *head;
    Image* bar;
    Animator* anim;
};

TEST_F(PoserTest, MaskedLayerMovesOnlyItsPartsByItsWeight) {
    Run(kFrame);
    EXPECT_NEAR(X(left), 10, 1e-3) << "the base layer's idle";
    EXPECT_NEAR(X(right), 10, 1e-3);

    anim->Play("Raise", 1);
    Run(kFrame);
    EXPECT_NEAR(X(right), 90, 1e-3) << "the arm layer overrides the right arm";
    EXPECT_NEAR(X(left), 10, 1e-3) << "its mask keeps it off the left arm";

    anim->SetLayerWeight(1, 0.25f);
    Run(kFrame);
    // The layer blends over what the base layer gives: a quarter of the way from 10 to 90 is 30,
    // and at weight 0 the base shows again.
    EXPECT_NEAR(X(right), 10 + 0.25f * 80, 1e-3);
    anim->SetLayerWeight(1, 0);
    Run(kFrame);
    EXPECT_NEAR(X(right), 10, 1e-3);

    // A part the model lacks is reported once and the rest still moves.
    EXPECT_EQ(engine.log().Count("moves part 'Tail', which /Robot does not have"), 1u);
}

TEST_F(PoserTest, CrossFadesBlendFromThePoseShown) {
    Run(kFrame);
    anim->SetBool("Wave", true);
    engine.Step(kFrame);  // Idle -> Wave begins, 0.5 s
    ASSERT_EQ(anim->GetNextStateName(0), "Wave");
    Run(0.25f);
    // Half way: the wave (at 0.25 s, z = 22.5) half in, the idle's arm (x = 10) half out
    // towards the rest pose, since the wave leaves x alone.
    EXPECT_NEAR(Z(right), 0.5f * 22.5f, 0.05f);
    EXPECT_NEAR(X(right), 5, 0.05f);

    // Cut short by a fade back to idle: it starts from that mixed pose.
    anim->SetBool("Wave", false);
    // Wave is already false, so the Idle -> Wave transition does not take the animator back. The
    // fade starts from z = 11.25 and x = 5; half way through, z is halved to 5.625 and x is 5 +
    // 0.5 * (10 - 5) = 7.5.
    anim->CrossFade("Idle", 1.0f);
    Run(0.5f);
    EXPECT_NEAR(Z(right), 0.5f * 11.25f, 0.05f);
    EXPECT_NEAR(X(right), 7.5f, 0.05f);
    // The fade has 0.5 s left, so 0.6 s ends it with two frames to spare.
    Run(0.6f);
    EXPECT_TRUE(anim->IsInState("Idle"));
    EXPECT_NEAR(Z(right), 0, 1e-3) << "back to the idle, which leaves z at rest";
    EXPECT_NEAR(X(right), 10, 1e-3);
}

TEST_F(PoserTest, BlendStateMixesClipsByItsParameter) {
    struct Case {
        float speed;
        float y;
    };
    anim->Play("Move");
    // Within 0..2 the height is the speed plus 1; 5 and -1 fall outside and hold the end values 3
    // and 1.
    for (const Case c : {Case{0, 1}, Case{0.5f, 1.5f}, Case{1.5f, 2.5f}, Case{2, 3}, Case{5, 3}, Case{-1, 1}}) {
        SCOPED_TRACE(c.speed);
        anim->SetFloat("Speed", c.speed);
        Run(kFrame);
        EXPECT_NEAR(left->localPosition().y, c.y, 1e-4);
    }
    // Six cases of one frame each add up to 0.3 s, so changing the parameter does not restart the
    // state. The factor 1.0 is the length in seconds.
    EXPECT_FLOAT_EQ(anim->GetCurrentStateNormalizedTime() * 1.0f, 6 * kFrame) << "the longest motion sets the length";
}

TEST_F(PoserTest, ClipsDriveComponentFieldsMaterialColourAndParameters) {
    anim->Play("Charge", 2);
    // Five frames put the clip at 0.25 s; the fill equals that time here and again at 0.75 s
    // below.
    Run(0.25f);
    EXPECT_NEAR(bar->fillAmount(), 0.25f, 1e-4);
    EXPECT_FLOAT_EQ(bar->color.g, 0) << "a step key holds";
    EXPECT_FLOAT_EQ(bar->color.r, 1) << "other channels keep their value";
    EXPECT_NEAR(anim->GetFloat("Glow"), 0.5f, 1e-4);
    // material() gives the renderer's own copy, which the clip writes to; the paint handed to
    // SetSharedMaterial keeps its alpha of 1.
    Material& own = head->gameObject()->GetComponent<MeshRenderer>()->material();
    EXPECT_NEAR(own.color.a, 0.75f, 1e-4);
    EXPECT_FLOAT_EQ(paint.color.a, 1) << "the shared material is left alone";
    // Green goes from 0 to 1 somewhere between 0.25 s and 0.75 s, in one jump because its keys are
    // steps.
    Run(0.5f);
    EXPECT_NEAR(bar->fillAmount(), 0.75f, 1e-4);
    EXPECT_FLOAT_EQ(bar->color.g, 1);
    Run(1);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1) << "a clip that does not loop holds its end";
}

TEST_F(PoserTest, ButtonBindingSetsABool) {
    // Object paths resolve against the live engine here, while asking for an asset is an error,
    // since these bindings name none.
    struct Context : ReadContext {
        Engine& engine;
        explicit Context(Engine& e) : engine(e) {}
        GameObject& ResolvePath(const std::string& p) override {
            if (GameObject* o = engine.Find(p)) return *o;
            throw FieldError("no " + p);
        }
        Object& ResolveAsset(const std::string& kind, const std::string& name) override { throw FieldError(name); }
        void Defer(std::function<void()> f) override { f(); }
    } ctx(engine);
    auto* on = engine.CreateGameObject("On")->AddComponent<Button>();
    auto* off = engine.CreateGameObject("Off")->AddComponent<Button>();
    const FieldInfo* click = Registry::Instance().Of<Button>().FindField("onClick");
    ASSERT_NE(click, nullptr);
    // This binding names the component and the next one leaves it out; both must reach the
    // Animator on /Robot. The arg is the name of the parameter to set.
    click->read(*on, json::parse(R"([{"target": {"ref": "/Robot"}, "component": "Animator", "operation": "SetBoolTrue", "arg": "Wave"}])"), ctx);
    click->read(*off, json::parse(R"([{"target": {"ref": "/Robot"}, "operation": "SetBoolFalse", "arg": "Wave"}])"), ctx);
    // The press takes effect at once, with no frame in between; the transition it allows waits for
    // the next frame.
    on->Press();
    EXPECT_TRUE(anim->GetBool("Wave"));
    Run(kFrame);
    EXPECT_EQ(anim->GetNextStateName(0), "Wave");
    off->Press();
    EXPECT_FALSE(anim->GetBool("Wave"));
}
