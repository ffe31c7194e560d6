// Axes, buttons, keys, pointer and touches, from injected input and from SDL events.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

using namespace platform;

namespace {

// At this frame length a rate of 3 per second moves a smoothed axis by 0.05 per frame, the step
// behind the expected values below.
constexpr float kFrame = 1.0f / 60.0f;

// The event starts zeroed and gets just its type, key symbol and repeat flag, so a test must set
// any further field it relies on.
SDL_Event KeyEvent(SDL_Keycode sym, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

// Tests queue input through in_, run a frame so that the input phase applies it, and then read the
// result through the static Input functions. Reading before Frame gives the state of the previous
// frame.
class InputTest : public ::testing::Test {
protected:
    InputTest() : engine_(EngineConfig{.echoLog = false}), in_(engine_.System<InputSystem>()) {}
    void Frame(int n = 1) { engine_.RunFrames(n, kFrame); }
    void Hold(std::initializer_list<KeyCode> keys, bool down) {
        for (KeyCode k : keys) in_.InjectKey(k, down);
    }

    Engine engine_;
    // Refers to a system obtained from engine_, so engine_ must be declared first and live longer.
    InputSystem& in_;
};

TEST_F(InputTest, KeysGiveRawAxesAndBothDirectionsCancel) {
    using K = KeyCode;
    struct Case {
        std::initializer_list<KeyCode> keys;
        float horizontal, vertical;
    };
    // Opposite directions cancel even across the arrow and letter keys. Two keys for the same
    // direction count once: UpArrow, W and S together give 0, not 2 - 1 = 1.
    const Case cases[] = {
        {{K::RightArrow}, 1, 0},           {{K::A}, -1, 0},  {{K::RightArrow, K::LeftArrow}, 0, 0},
        {{K::D, K::LeftArrow}, 0, 0},      {{K::W}, 0, 1},   {{K::DownArrow, K::RightArrow}, 1, -1},
        {{K::UpArrow, K::W, K::S}, 0, 0},  {{}, 0, 0},
    };
    for (const Case& c : cases) {
        Hold(c.keys, true);
        Frame();
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal);
        EXPECT_EQ(Input::GetAxisRaw("Vertical"), c.vertical);
        Hold(c.keys, false);
        // At 0.05 per frame a full deflection needs 20 frames to fall to 0, so 30 leave a margin
        // before the next case.
        Frame(30);  // let the smoothed values settle back to 0
    }
}

TEST_F(InputTest, SmoothedAxisRisesAtSensitivityFallsAtGravityAndSnapsOnReversal) {
    in_.InjectKey(KeyCode::RightArrow, true);
    Frame();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 3.0f * kFrame, 1e-5f);  // sensitivity 3 per second
    // Ten frames in all give 10 × 0.05 = 0.5; twenty more would reach 1.5 without the cap.
    Frame(9);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4f);
    Frame(20);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f) << "capped at 1";

    in_.InjectKey(KeyCode::RightArrow, false);
    Frame(10);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4f);  // gravity 3 per second
    // The raw value drops to 0 as soon as the release is applied, while the smoothed one is still
    // on its way down.
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);

    in_.InjectKey(KeyCode::LeftArrow, true);
    Frame();
    // The axis stood at +0.5. Without the snap the first frame to the left would give 0.45 instead
    // of -0.05.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -3.0f * kFrame, 1e-5f) << "reversing starts from 0";
}

TEST_F(InputTest, ButtonsGoDownOnTheFirstFrameStayHeldAndGoUpOnRelease) {
    struct Source {
        const char* what;
        const char* button;
        // Hides how a source is pressed, so the same sequence of checks runs for a key, the mouse,
        // an on-screen button and a gamepad.
        std::function<void(InputSystem&, bool)> press;
    };
    const Source sources[] = {
        {"key", "Fire1", [](InputSystem& in, bool d) { in.InjectKey(KeyCode::LeftControl, d); }},
        {"mouse", "Fire1",
         [](InputSystem& in, bool d) { d ? in.InjectPointerPress({10, 10}) : in.InjectPointerRelease({10, 10}); }},
        {"on-screen button", "FireBullets", [](InputSystem& in, bool d) { in.SetVirtualButton("FireBullets", d); }},
        {"gamepad", "FireMissile",
         [](InputSystem& in, bool d) {
             // The gamepad goes through the SDL event path instead of an inject call, so the
             // mapping from controller button to named button is covered too.
             SDL_Event e{};
             e.type = d ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
             e.cbutton.button = SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
             in.HandleSdlEvent(e);
         }},
    };
    for (const Source& s : sources) {
        SCOPED_TRACE(s.what);
        s.press(in_, true);
        EXPECT_FALSE(Input::GetButton(s.button)) << "applied in the next input phase, not at once";
        Frame();
        EXPECT_TRUE(Input::GetButtonDown(s.button));
        EXPECT_TRUE(Input::GetButton(s.button));
        EXPECT_FALSE(Input::GetButtonUp(s.button));
        // The down edge lasts a single frame, but the button reads as held until the release is
        // applied.
        Frame(3);
        EXPECT_FALSE(Input::GetButtonDown(s.button));
        EXPECT_TRUE(Input::GetButton(s.button));
        s.press(in_, false);
        Frame();
        EXPECT_TRUE(Input::GetButtonUp(s.button));
        EXPECT_FALSE(Input::GetButton(s.button));
        Frame();
        EXPECT_FALSE(Input::GetButtonUp(s.button));

        // A tap between two frames: down and up in the same frame.
        s.press(in_, true);
        s.press(in_, false);
        // Both edges are reported although the button is already up when the frame reads it.
        // Comparing just the held state between frames would lose such a tap.
        Frame();
        EXPECT_TRUE(Input::GetButtonDown(s.button));
        EXPECT_TRUE(Input::GetButtonUp(s.button));
        EXPECT_FALSE(Input::GetButton(s.button));
        // Clears the up edge of the tap, so the next source starts from a button at rest.
        Frame();
    }

    // A second key on a held button is no new press.
    in_.InjectKey(KeyCode::LeftControl, true);
    Frame();
    in_.InjectPointerPress({0, 0});
    Frame();
    // Fire1 is fed by both LeftControl and the mouse. It is held while at least one source is
    // down, so edges come with the first press and the last release.
    EXPECT_FALSE(Input::GetButtonDown("Fire1"));
    in_.InjectKey(KeyCode::LeftControl, false);
    Frame();
    EXPECT_TRUE(Input::GetButton("Fire1")) << "the mouse still holds it";
    EXPECT_FALSE(Input::GetButtonUp("Fire1"));
}

TEST_F(InputTest, EscapeAndThePhonesBackKeyAreTheBackKey) {
    for (SDL_Keycode sym : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        in_.HandleSdlEvent(KeyEvent(sym, true));
        Frame();
        EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
        EXPECT_TRUE(Input::GetButtonDown("Cancel"));
        // The system sends repeated key-down events for a held key; they must keep it held without
        // raising a new down edge.
        in_.HandleSdlEvent(KeyEvent(sym, true, /*repeat=*/true));
        Frame();
        EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape)) << "key repeat is no new press";
        EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
        in_.HandleSdlEvent(KeyEvent(sym, false));
        Frame();
        EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
        // No key may stay held after the release, or the second symbol in the loop would start
        // with Escape already down and show no new press.
        EXPECT_FALSE(Input::anyKey());
    }
}

TEST_F(InputTest, TheDPadsFourDirectionsAreButtonsTenToThirteenByName) {
    const std::pair<Uint8, const char*> pads[] = {{SDL_CONTROLLER_BUTTON_DPAD_UP, "JoystickButton10"},
                                                  {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "JoystickButton11"},
                                                  {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "JoystickButton12"},
                                                  {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "JoystickButton13"}};
    for (const auto& [button, name] : pads) {
        SCOPED_TRACE(name);
        const KeyCode key = KeyCodeFromName(name);
        ASSERT_NE(key, KeyCode::None);
        // The name must survive the trip to a key code and back, so a binding stored as text reads
        // the same when written out again.
        EXPECT_EQ(KeyCodeName(key), name);
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = button;
        in_.HandleSdlEvent(e);
        Frame();
        EXPECT_TRUE(Input::GetKeyDown(key));
        // The same event is reused with just its type changed, so the release names the same
        // button as the press.
        e.type = SDL_CONTROLLERBUTTONUP;
        in_.HandleSdlEvent(e);
        Frame();
        EXPECT_TRUE(Input::GetKeyUp(key));
    }
}

TEST_F(InputTest, OnScreenJoystickFeedsAxesAlongsideKeysAndGamepad) {
    Input::SetVirtualAxis("Horizontal", 0.6f);
    Input::SetVirtualAxis("Vertical", -1.5f);  // out of range: clamped
    Frame();
    // An on-screen axis is not smoothed: GetAxis and GetAxisRaw both show 0.6 in the first frame.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.6f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.6f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -1.0f);

    in_.InjectKey(KeyCode::LeftArrow, true);  // the stronger source wins
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.6f);  // smoothed key still at -0.05
    // Strength is compared by magnitude, separately for the two readings: raw, the key's -1 beats
    // 0.6, while smoothed its -0.05 does not.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    in_.InjectKey(KeyCode::LeftArrow, false);

    SDL_Event stick{};
    stick.type = SDL_CONTROLLERAXISMOTION;
    stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    // SDL's vertical stick axis grows downwards, so a negative value means up and has to come out
    // as +1.
    stick.caxis.value = -32767;  // pushed up
    in_.HandleSdlEvent(stick);
    // Takes back the -1 set earlier; otherwise it would be as strong as the fully pushed stick.
    Input::SetVirtualAxis("Vertical", 0.0f);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    // About 0.15 of the full range, and the result must be exactly 0, not a small drift.
    stick.caxis.value = 5000;  // inside the dead zone
    in_.HandleSdlEvent(stick);
    Frame();
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);

    // Drops the 0.6 that the on-screen joystick had left on Horizontal. The frames after it let
    // the smoothed key value settle too.
    engine_.ClearScene();  // the joystick went with the scene
    Frame(30);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputTest, MouseAxesFollowPointerMotionFromMouseAndTouch) {
    in_.InjectPointerPress({100, 100});
    Frame();
    // The press sets the pointer's place, and the jump to (100, 100) does not count as motion.
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_TRUE(in_.pointer().down);
    in_.InjectPointerMove({130, 120});
    in_.InjectPointerMove({150, 80});  // motions within a frame add up
    Frame();
    // The moves add up to (50, -20) from (100, 100) to (150, 80). The mouse axes are a tenth of
    // the distance in pixels, hence 5 and -2.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 5.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -2.0f);
    EXPECT_EQ(in_.pointer().delta, Vector2(50, -20));
    EXPECT_TRUE(in_.pointer().pressed);
    // The down flag marks just the frame of the press, while pressed lasts until the release.
    EXPECT_FALSE(in_.pointer().down);
    Frame();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f) << "no motion, no axis";
    in_.InjectPointerRelease({150, 80});
    Frame();
    EXPECT_TRUE(in_.pointer().up);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    // SDL window coordinates grow downwards; screen points grow upwards.
    in_.SetScreenSize(800, 600);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 200;
    motion.motion.y = 100;
    motion.motion.xrel = -10;
    motion.motion.yrel = 20;
    in_.HandleSdlEvent(motion);
    Frame();
    // The window's y of 100 becomes 600 - 100 = 500, which depends on the screen size set above.
    EXPECT_EQ(Input::mousePosition(), Vector3(200, 500, 0));
    // The axes use the event's relative motion, not the change of position: x went from 150 to
    // 200, which would give +5, but xrel of -10 gives -1. Moving down by 20 gives -2 on the upward
    // axis.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), -1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -2.0f);

    // A finger drags the primary pointer and presses it.
    in_.InjectTouch(0, TouchPhase::Began, {400, 300});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The pointer jumps from (200, 500) to the finger at (400, 300); counting that as motion would
    // jerk whatever follows the mouse axes.
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f) << "a finger landing is no motion";
    in_.InjectTouch(0, TouchPhase::Moved, {430, 300});
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);
    in_.InjectTouch(0, TouchPhase::Ended, {430, 300});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, TouchesReportTheirPhasesAndSmallFingerIds) {
    in_.SetScreenSize(1000, 500);
    // SDL reports finger positions as fractions of the window with y growing downwards, so the
    // screen size must be set before these events are handled.
    auto finger = [this](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        in_.HandleSdlEvent(e);
    };
    finger(SDL_FINGERDOWN, 9001, 0.5f, 0.2f);
    finger(SDL_FINGERDOWN, 4242, 0.1f, 0.9f);
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    // SDL's own finger ids can be large numbers; games see small ones counted from 0 in order of
    // landing.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // x is 0.5 × 1000 = 500 and y is (1 - 0.2) × 500 = 400.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(500, 400));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

    finger(SDL_FINGERMOTION, 4242, 0.2f, 0.9f);
    Frame();
    // A finger without an event in this frame is still listed, as Stationary, and keeps its index.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    // The finger moved 0.2 - 0.1 of a 1000 pixel width, which is 100 pixels; the tolerance covers
    // rounding in the fractions.
    EXPECT_NEAR(Input::GetTouch(1).deltaPosition.x, 100.0f, 1e-3f);

    finger(SDL_FINGERUP, 9001, 0.5f, 0.2f);
    Frame();
    // A lifted finger stays in the list for one frame so that its end can be seen, and is gone in
    // the next.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    finger(SDL_FINGERDOWN, 777, 0.3f, 0.3f);  // takes the freed id
    Frame();
    // The new finger gets the freed id 0 but stands at index 1, behind the one still down. Code
    // that follows a finger must compare fingerId, not the index.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
    // Valid indexes run from 0 to touchCount() - 1; two fingers are down, so 2 is past the end.
    EXPECT_THROW(Input::GetTouch(2), std::out_of_range);

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    // Once the window loses focus, the release events may never arrive. The remaining touch is
    // therefore ended as Canceled for one frame, and the mouse button no longer reads as held.
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    in_.HandleSdlEvent(focus);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_FALSE(Input::GetMouseButton(0));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, InjectedAxisHoldsForExactlyItsFrames) {
    in_.InjectAxis("Horizontal", -0.4f, 3);
    for (int i = 0; i < 3; ++i) {
        Frame();
        EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.4f) << "frame " << i;
        EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -0.4f);
    }
    Frame();
    // The axis falls back to 0 at once in the fourth frame; an injected value has no smoothing to
    // run out.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputTest, UnknownNamesReadAsNothingWithOneWarning) {
    Frame();
    EXPECT_FALSE(Input::GetButton("Nitro"));
    EXPECT_FALSE(Input::GetButtonDown("Nitro"));
    EXPECT_EQ(Input::GetAxis("Throttle"), 0.0f);
    // Two different queries asked for the same unknown name, yet one warning is logged, so a query
    // made every frame does not flood the log.
    EXPECT_EQ(engine_.log().Count("no button named 'Nitro'"), 1u);
    EXPECT_EQ(engine_.log().Count("no axis named 'Throttle'"), 1u);

    // Setting a virtual button makes its name known, so the same query that read as nothing now
    // reports a press.
    Input::SetVirtualButton("Nitro", true);  // an on-screen control defines it
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("Nitro"));
}

// An on-screen stick: queues its axis during every frame, as the game's own input.
struct StickProbe : Behaviour {
    float value = 0.5f;
    // Called from within the frame, which marks this as the game's own input: a recording leaves
    // it out and a replay does not block it.
    void Update() override { Input::SetVirtualAxis("Vertical", value); }
};

TEST_F(InputTest, RecordingTapsOutsideInputAloneAndAReplayPlaysItInItsFrames) {
    engine_.CreateGameObject("stick")->AddComponent<StickProbe>();
    std::vector<std::pair<std::uint64_t, InputEvent>> tapped;
    // Stores every tapped event with its frame number, which the replay needs for timing. The
    // callback holds tapped by reference, so recording must be stopped before the list goes away.
    in_.Record([&](const InputEvent& e) { tapped.emplace_back(engine_.time().frameCount, e); });
    Frame();  // the stick queues its axis during the frame: the game's own
    in_.InjectKey(KeyCode::Space, true);
    in_.InjectPointerPress(Vector2(100, 50));
    Frame();
    in_.InjectKey(KeyCode::Space, false);
    in_.InjectPointerRelease(Vector2(120, 50));
    Frame(2);
    in_.Record(nullptr);
    // ASSERT stops the test here on a wrong count, since the checks below index into the list. One
    // pointer press makes two events, first its place and then Mouse0 going down.
    ASSERT_EQ(tapped.size(), 6u) << "the key, the pointer's place, press, move and release, the key; never the stick";
    EXPECT_EQ(tapped[0].first, 2u);
    EXPECT_EQ(tapped[0].second.kind, InputEvent::Kind::Key);
    EXPECT_EQ(tapped[1].second.kind, InputEvent::Kind::PointerPlace);
    EXPECT_EQ(tapped[1].second.position, Vector2(100, 50));
    EXPECT_EQ(tapped[2].second.key, KeyCode::Mouse0);
    EXPECT_EQ(tapped[3].first, 3u);
    EXPECT_FALSE(tapped[3].second.down);

    // The replay drops input from outside and plays the tapped events in their frames.
    const std::uint64_t offset = engine_.time().frameCount + 1 - tapped[0].first;
    // The callback adds the events due in the current frame. With the offset, those recorded in
    // frame 2 play in the next frame and those of frame 3 in the one after. It refers to tapped
    // and offset, so both must live until Replay(nullptr).
    in_.Replay([&](std::vector<InputEvent>& out) {
        for (const auto& [frame, e] : tapped)
            if (frame + offset == engine_.time().frameCount) out.push_back(e);
    });
    in_.InjectKey(KeyCode::Escape, true);  // a stray key from the window
    Frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(in_.pointer().down);
    EXPECT_EQ(in_.pointer().position, Vector2(100, 50));
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.5f) << "the stick still feeds its axis itself";
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_TRUE(in_.pointer().up);
    // The replayed release moves the pointer from x 100 to 120, so the motion comes back along
    // with the button.
    EXPECT_EQ(in_.pointer().delta, Vector2(20, 0));
    in_.Replay(nullptr);
    in_.InjectKey(KeyCode::Escape, true);
    Frame();
    // A down edge here also shows that the Escape press dropped during the replay left no held
    // state behind; otherwise this would not count as a new press.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape)) << "outside input counts again once the replay stops";
}

}  // namespace
