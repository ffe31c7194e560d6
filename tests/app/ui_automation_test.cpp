// The UI and input commands of the automation interface, on a small menu made in code.
#include <gtest/gtest.h>

#include "app/Automation.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

using namespace app;
using namespace platform;

namespace {

// Notes what the game sees of the input: clicks by button name, and for each frame the held key,
// the held button and the raw axis. Counting in Update makes the numbers frames, which is the unit
// the commands use.
struct Recorder : Behaviour {
    std::vector<std::string> clicks;
    int escapeFrames = 0, fireFrames = 0;
    std::vector<float> horizontal;
    void Update() override {
        if (Input::GetKey(KeyCode::Escape)) ++escapeFrames;
        if (Input::GetButton("FireBullets")) ++fireFrames;
        horizontal.push_back(Input::GetAxisRaw("Horizontal"));
    }
};

// Builds a small menu in an engine inside the test process and sends it automation requests as
// JSON lines, without files or a window of its own making. The buttons and the Recorder component
// turn the effects of a request into values a test can compare. Members are built in the order
// declared, and that order matters: ctx needs engine, and automation needs ctx.
class UiAutomationTest : public testing::Test {
protected:
    Engine engine{EngineConfig{.echoLog = false}};
    AutomationContext ctx{engine};
    Automation automation{ctx};
    Recorder* recorder = nullptr;
    Slider* volume = nullptr;

    void SetUp() override {
        recorder = engine.CreateGameObject("Recorder")->AddComponent<Recorder>();
        GameObject* canvas = engine.CreateGameObject("Canvas");
        canvas->AddComponent<RectTransform>();
        // Keeps layout units equal to screen pixels, so the positions below serve directly as
        // pointer coordinates.
        canvas->AddComponent<Canvas>()->scaleMode = CanvasScaleMode::ConstantPixelSize;
        MakeButton(canvas, "Play", {100, 100});
        MakeButton(canvas, "Locked", {300, 100})->interactable = false;
        MakeButton(canvas, "Shop", {500, 100});
        // Spans x 480 to 680 and y 80 to 280, around Shop's 500 to 600 and 100 to 150. It is
        // created after Shop and lies above it.
        Element(canvas, "Dialog", {480, 80}, {200, 200})->AddComponent<Image>();  // covers Shop
        Element(canvas, "Score", {0, 600}, {200, 50})->AddComponent<Text>()->text = "1200";
        GameObject* track = Element(canvas, "Volume", {100, 400}, {200, 20});
        track->AddComponent<Image>();
        volume = track->AddComponent<Slider>();
        // With a range of 100 the slider's value reads as a percentage of the track, which runs
        // from x 100 to 300.
        volume->maxValue = 100;
    }
    GameObject* Element(GameObject* parent, const std::string& name, Vector2 at, Vector2 size) {
        GameObject* go = engine.CreateGameObject(name);
        go->transform().SetParent(&parent->transform(), false);
        auto* r = go->AddComponent<RectTransform>();
        // With both anchors and the pivot on the same corner, at is the position of the element's
        // corner and sizeDelta is its full size.
        r->anchorMin = r->anchorMax = r->pivot = {0, 0};
        r->anchoredPosition = at;
        r->sizeDelta = size;
        return go;
    }
    Button* MakeButton(GameObject* canvas, const std::string& name, Vector2 at) {
        GameObject* go = Element(canvas, name, at, {100, 50});
        go->AddComponent<Image>();
        auto* b = go->AddComponent<Button>();
        // Copies the name, because the parameter is gone when the click comes, but reads recorder
        // through this at that moment.
        b->onClick.AddListener([this, name] { recorder->clicks.push_back(name); });
        return b;
    }
    json Send(const std::string& line) { return automation.Handle(line); }
};

}  // namespace

// A click aims at the middle of the element and goes to whatever lies on top there. The answer's
// ok says the click was made, not that the named button reacted.
TEST_F(UiAutomationTest, ClickGoesThroughTheEventSystemAsAPlayerWould) {
    json a = Send(R"({"cmd":"click","path":"/Canvas/Play"})");
    ASSERT_TRUE(a["ok"]) << a;
    // Play starts at (100, 100) and is 100 by 50, so its middle is (150, 125).
    EXPECT_EQ(a["x"], 150);
    EXPECT_EQ(a["y"], 125);
    EXPECT_EQ(a["hit"], "/Canvas/Play");
    EXPECT_EQ(recorder->clicks, std::vector<std::string>{"Play"});

    // The press is delivered, but a button that is not interactable runs no listener; the
    // unchanged click list below shows it.
    a = Send(R"({"cmd":"click","path":"/Canvas/Locked"})");
    EXPECT_TRUE(a["ok"]) << a;
    a = Send(R"({"cmd":"click","path":"/Canvas/Shop"})");
    EXPECT_EQ(a["hit"], "/Canvas/Dialog") << "the dialog on top takes the press";
    EXPECT_EQ(recorder->clicks, std::vector<std::string>{"Play"});

    engine.FindByPath("/Canvas/Play")->SetActive(false);
    // A hidden button, a path that does not exist, and an object with no place on the screen.
    for (const char* bad : {R"({"cmd":"click","path":"/Canvas/Play"})", R"({"cmd":"click","path":"/Nowhere"})",
                            R"({"cmd":"click","path":"/Recorder"})"}) {
        a = Send(bad);
        EXPECT_FALSE(a["ok"]) << bad;
        EXPECT_FALSE(a["error"].get<std::string>().empty());
    }
}

TEST_F(UiAutomationTest, ReadsTexts) {
    EXPECT_EQ(Send(R"({"cmd":"text","path":"/Canvas/Score"})")["text"], "1200");
    // Play has an image and a button but no text of its own, which must be an error rather than an
    // empty string.
    const json a = Send(R"({"cmd":"text","path":"/Canvas/Play"})");
    EXPECT_FALSE(a["ok"]);
    EXPECT_NE(a["error"].get<std::string>().find("no Text"), std::string::npos) << a;
}

TEST_F(UiAutomationTest, PointerStrokesDragASlider) {
    EXPECT_EQ(Send(R"({"cmd":"press","x":150,"y":410})")["hit"], "/Canvas/Volume");
    // The press alone sets the value: (150 - 100) / 200 of the track is a quarter, so 25 of 100.
    // Moving to x 250 gives 75.
    EXPECT_FLOAT_EQ(volume->value(), 25);
    Send(R"({"cmd":"move","x":250,"y":410})");
    EXPECT_FLOAT_EQ(volume->value(), 75);
    Send(R"({"cmd":"release","x":250,"y":410})");

    Send(R"({"cmd":"press","x":110,"y":410,"finger":2})");
    // y 500 is well outside the track's 400 to 420, yet the drag holds and only x counts: (200 -
    // 100) / 200 gives 50.
    Send(R"({"cmd":"move","x":200,"y":500,"finger":2})");
    EXPECT_TRUE(Send(R"({"cmd":"release","x":200,"y":500,"finger":2})")["ok"]);
    EXPECT_FLOAT_EQ(volume->value(), 50);
    EXPECT_FALSE(Send(R"({"cmd":"press","x":"left","y":1})")["ok"]);
}

TEST_F(UiAutomationTest, HoldsKeysButtonsAndAxesForFrames) {
    json a = Send(R"({"cmd":"key","key":"Escape","frames":3})");
    ASSERT_TRUE(a["ok"]) << a;
    // One frame more than asked for: three with the key down, then one in which it is up again.
    EXPECT_EQ(a["frames"], 4);
    EXPECT_EQ(recorder->escapeFrames, 3);
    Send(R"({"cmd":"button","name":"FireBullets","frames":5})");
    EXPECT_EQ(recorder->fireFrames, 5);

    // Update has added a value in each frame so far, so the list must be emptied before the exact
    // comparison.
    recorder->horizontal.clear();
    Send(R"({"cmd":"axis","name":"Horizontal","value":-1,"frames":2})");
    Send(R"({"cmd":"advance","frames":1})");
    // The axis holds -1 for its two frames and takes no extra one; the 0 belongs to the advance
    // that follows.
    EXPECT_EQ(recorder->horizontal, (std::vector<float>{-1, -1, 0}));

    // An unknown key name, a hold of no frames, and an axis value out of range.
    for (const char* bad : {R"({"cmd":"key","key":"Esc"})", R"({"cmd":"key","key":"Escape","frames":0})",
                            R"({"cmd":"axis","name":"Horizontal","value":3})"})
        EXPECT_FALSE(Send(bad)["ok"]) << bad;
}
