// The beasts in the shipped gameplay scene: the robot's beast change on its
// key and gamepad button brings each beast in turn with its camera and
// canvas, the way back on R, and a beast level that starts as the dinosaur.
#include <gtest/gtest.h>

#include "level/GameManager.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/kits/character/FollowCamera.h"
#include "world/WorldFixture.h"

using namespace worldtest;

namespace {

// Plays the shipped scene and steers it only through its buttons and keys. Key() taps an input,
// Form() reads from the game manager which form is in play, and the scene paths show whether
// bodies, cameras and canvases have followed. The form in play changes at once while the visible
// change takes seconds, so the tests check Form() directly after a key and the rest after a wait.
class BeastPlayTest : public World {
protected:
    // One frame down and one frame up, so a key that is tapped twice gives two separate presses.
    void Key(KeyCode key) {
        Input::System().InjectKey(key, true);
        Frames(1);
        Input::System().InjectKey(key, false);
        Frames(1);
    }
    // Reads the singleton on every call instead of keeping it, so it refers to the manager of the
    // scene Play() has started; call it only after Play().
    game::GameManager& Gm() { return *game::GameManager::instance; }
    // With no active player it returns a readable placeholder, so a comparison fails with a clear
    // text instead of following null.
    std::string Form() { return Gm().activePlayer ? Gm().activePlayer->name : "(none)"; }
};

TEST_F(BeastPlayTest, TheBeastChangeBringsEachBeastInTurnAndRGoesBackToTheRobot) {
    Play(0, 0);
    Press("/HUD/LevelInfoPanel/Close");
    Seconds(0.5f);
    EXPECT_TRUE(Shown("/HUD/RobotCanvas/FormButtons/ToBeast"));
    // Dino stands at both ends: the sixth change has to wrap round after the five beasts.
    const char* beasts[] = {"Dino", "Lemo", "Tiger", "Dragon", "Croc", "Dino"};
    int i = 0;
    for (const char* beast : beasts) {
        SCOPED_TRACE(beast);
        // Even turns use the keyboard and odd turns the gamepad: Dino, Tiger and Croc come on B,
        // Lemo, Dragon and the second Dino on the button.
        Key(i++ % 2 == 0 ? KeyCode::B : KeyCode::JoystickButton10);
        EXPECT_EQ(Form(), beast);
        // Waits until the change is over; the B press below would otherwise be refused because a
        // change is running, not because a beast is in play.
        Seconds(4.2f);
        GameObject* form = At("/Player/BeastSlot/" + std::string(beast));
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->activeInHierarchy());
        EXPECT_FALSE(Shown("/Player/RobotSlot/RobotPlayer"));
        EXPECT_TRUE(Shown("/Player/DinoCamera"));
        // One camera serves all the beasts, so its target has to be moved at each change.
        EXPECT_EQ(At("/Player/DinoCamera")->GetComponent<FollowCamera>()->target.get(), &form->transform());
        EXPECT_TRUE(Shown("/Player/BeastSlot/" + std::string(beast) + "/" + beast + "Canvas"));
        EXPECT_TRUE(Shown("/HUD/DinoCanvas/Controls/ToRobot"));
        // The form buttons and their keys are the robot's: none in a beast.
        EXPECT_FALSE(Shown("/HUD/RobotCanvas/FormButtons/ToCar"));
        Key(KeyCode::B);
        EXPECT_EQ(Form(), beast);
        EXPECT_FALSE(Gm().isTransforming);

        Key(KeyCode::R);
        EXPECT_EQ(Form(), "RobotPlayer");
        Seconds(4.2f);
        EXPECT_TRUE(Shown("/Player/RobotSlot/RobotPlayer"));
        EXPECT_FALSE(form->activeInHierarchy());
    }
    EXPECT_EQ(HookFailures(), "");
}

TEST_F(BeastPlayTest, TheCarAndHelicopterKeysGoThereAndBackOnTheirOwnKeys) {
    Play(0, 0);
    Press("/HUD/LevelInfoPanel/Close");
    Seconds(0.5f);
    struct Row {
        KeyCode there, back;
        const char* form;
    };
    // The last row uses the same gamepad button both ways, as car key for the robot and as way
    // back for the car. One press must therefore be handled once, or the form would flip straight
    // back.
    for (const Row& row : {Row{KeyCode::C, KeyCode::R, "CarPlayer"}, Row{KeyCode::JoystickButton6, KeyCode::JoystickButton8,
                                                                          "HelicopterPlayer"},
                           Row{KeyCode::JoystickButton8, KeyCode::JoystickButton8, "CarPlayer"}}) {
        SCOPED_TRACE(row.form);
        Key(row.there);
        EXPECT_EQ(Form(), row.form);
        Seconds(3.2f);
        EXPECT_FALSE(Gm().isTransforming);
        Key(row.back);  // the same press does not also change the form again
        EXPECT_EQ(Form(), "RobotPlayer");
        Seconds(3.2f);
        EXPECT_TRUE(Shown("/Player/RobotSlot/RobotPlayer"));
    }
    EXPECT_EQ(HookFailures(), "");
}

TEST_F(BeastPlayTest, ABeastLevelStartsAsTheDinosaurWithoutTheWayBack) {
    // The second argument counts levels from zero.
    Play(0, 6);  // level 7
    Seconds(0.5f);
    EXPECT_EQ(Form(), "Dino");
    EXPECT_TRUE(Shown("/Player/BeastSlot/Dino"));
    EXPECT_TRUE(Shown("/Player/DinoCamera"));
    EXPECT_FALSE(Shown("/Player/MainCamera"));
    EXPECT_FALSE(Shown("/HUD/DinoCanvas/Controls/ToRobot"));
    EXPECT_FALSE(Shown("/HUD/RobotCanvas/FormButtons/ToCar"));
    EXPECT_FALSE(Shown("/RobotLanding")) << "no robot falls from the sky onto the plaza";
    bool atAStart = false;
    // Height is left out of the distance: only x and z have to lie within half a unit of one of
    // the starts.
    const Vector3 dino = At("/Player/BeastSlot/Dino")->transform().position();
    for (Transform* start : Children("/City/PlayerStarts"))
        atAStart = atAStart || glm::distance(Vector2(dino.x, dino.z), Vector2(start->position().x, start->position().z)) < 0.5f;
    EXPECT_TRUE(atAStart) << "the dinosaur stands at one of the level's starts";
    Key(KeyCode::R);
    Key(KeyCode::C);
    // Longer than the 4.2 s the other test allows for a beast change, so a change wrongly begun by
    // either key would have finished and shown.
    Seconds(4.5f);
    EXPECT_EQ(Form(), "Dino");
    EXPECT_EQ(HookFailures(), "");
}

}  // namespace
