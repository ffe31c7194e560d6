// The robot's attack controller: button locks, muted footsteps, attack-layer
// pulses, the stomp's cool-down, shock wave, area damage and shake, the wreck
// on death, and a transformation in the middle of each attack.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "PlayerRig.h"
#include "effects/ShakeObject.h"
#include "platform/render/Camera.h"

using namespace player_test;

namespace {

// Each test starts with a robot whose first frame has run. Weight reads layer 1, the attack layer.
class AttacksTest : public PlayerRig {
protected:
    AttacksTest() {
        Robot();
        Frame();  // Start: the melee volumes go off
    }
    float Weight() const { return anim->GetLayerWeight(1); }
};

struct AttackRow {
    const char* starter;
    float lock;         // 0: no lock
    // Whether the footsteps go silent; a muting attack unmutes them when its lock ends.
    bool mutes;
    const char* state;  // what layer 1 plays
    float weightBack;   // when SetLayerWeight drops layer 1
};

// Lock and weightBack are independent: the stomp's layer drops at 3.2 s, before its 3.3 s lock
// ends, while the tornado's lock ends at 3.0 s, before its layer drops at 3.1 s.
const AttackRow kAttacks[] = {
    {"StompAnim", 3.3f, true, "Stomp", 3.2f},
    {"KickAnim", 1.3f, true, "Hurricane", 1.2f},
    {"LaserAnim", 2.8f, true, "Laser", 2.6f},
    {"flyingpunchAnim", 1.3f, true, "chrpunch", 1.2f},
    {"Attack_Tornado", 3.0f, false, "frontattack", 3.1f},
    {"JumpForwardEffect", 0, false, "jumpforward", 3.5f},
    {"Victoryanimation", 0, false, "victory", 2.5f},
    {"healthgainanimation", 0, false, "health", 2.5f},
};

TEST_F(AttacksTest, EveryStarterLocksMutesAndPulsesTheAttackLayerAsItsRowSays) {
    for (const AttackRow& row : kAttacks) {
        SCOPED_TRACE(row.starter);
        // A fresh robot for each row, so that no lock or cool-down carries over from the last one.
        // The lists are emptied because Robot() appends to them.
        engine.ClearScene();
        buttons.clear();
        sounds.clear();
        Robot();
        Frame();
        const float t0 = Time::time();
        // Runs up to t seconds after t0, measured from the current time, so frames already spent
        // count and rounding does not add up. Once the Frame() below has used 0.01 s, at(3.17)
        // runs 3.16 s. Moments have to be visited in rising order.
        auto at = [&](float t) { Run(t0 + t - Time::time()); };

        ASSERT_TRUE(shooting->CallOperation(row.starter));
        // Weight, mute and locks change within the call itself, with no frame in between. The
        // state name is checked after a frame, as the animator takes the trigger when it updates.
        EXPECT_FLOAT_EQ(Weight(), 1);
        EXPECT_EQ(footsteps->mute, row.mutes);
        EXPECT_EQ(ButtonsLocked(), row.lock > 0);
        EXPECT_EQ(ButtonsFree(), row.lock == 0);
        Frame();
        EXPECT_TRUE(anim->IsInState(row.state, 1)) << anim->GetCurrentStateName(1);

        // The checks in the order of their moments: the lock may end before
        // or after the layer drops.
        struct Check {
            float t;
            std::function<void()> expect;
        };
        std::vector<Check> checks = {
            {row.weightBack - 0.03f, [&] { EXPECT_FLOAT_EQ(Weight(), 1); }},
            {row.weightBack + 0.03f, [&] { EXPECT_FLOAT_EQ(Weight(), 0); }},
        };
        if (row.lock > 0) {
            // buttons[1] and not buttons[0], because the stomp button stays locked by its own
            // cool-down after the attack's lock ends.
            checks.push_back({row.lock - 0.03f, [&] {
                                  EXPECT_TRUE(shooting->locked());
                                  EXPECT_FALSE(buttons[1]->interactable);
                                  EXPECT_EQ(footsteps->mute, row.mutes);
                              }});
            checks.push_back({row.lock + 0.03f, [&] {
                                  EXPECT_FALSE(shooting->locked());
                                  EXPECT_TRUE(buttons[1]->interactable && shooting->btnPowers[1]->raycastTarget);
                                  EXPECT_FALSE(footsteps->mute);
                              }});
        }
        // For the tornado the lock checks at 2.97 and 3.03 must come before the weight checks at
        // 3.07 and 3.13, though they were added after them; unsorted, at() would be asked to run a
        // negative time.
        std::sort(checks.begin(), checks.end(), [](const Check& a, const Check& b) { return a.t < b.t; });
        for (const Check& check : checks) {
            SCOPED_TRACE(check.t);
            at(check.t);
            check.expect();
        }
    }
}

TEST_F(AttacksTest, KickUnmutesAtTheLockEndAndAgainWhenItStops) {
    shooting->KickAnim();
    Run(1.33f);
    EXPECT_FALSE(footsteps->mute);
    // Set by hand, so that the next unmute has to come from the kick's later stop, before 1.33 +
    // 0.2 = 1.53 s.
    footsteps->mute = true;  // another attack's mute, say
    Run(0.2f);               // 1.53 s: StopKick
    EXPECT_FALSE(footsteps->mute);
    EXPECT_FLOAT_EQ(Weight(), 0);
}

TEST_F(AttacksTest, OverlappingLocksEndWithTheFirstToRunOut) {
    shooting->LaserAnim();  // 2.8 s
    Run(0.5f);
    // The lock is one shared state, not a count per attack: the first to run out frees everything,
    // so at 1.83 s the buttons are free although the laser's own 2.8 s are not over.
    shooting->KickAnim();   // 1.3 s from 0.5 s: ends at 1.8 s, before the laser's
    Run(1.33f);
    EXPECT_TRUE(ButtonsFree());
    EXPECT_FALSE(footsteps->mute);
}

TEST_F(AttacksTest, StompCoolDownFillsInFourSecondsToExactlyOneThenFreesTheButton) {
    shooting->StompAnim();
    EXPECT_TRUE(shooting->stomp);
    EXPECT_TRUE(stompOverlay->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(stompOverlay->fillAmount(), 0);

    Run(2);
    EXPECT_NEAR(stompOverlay->fillAmount(), 0.5f, 0.01f);
    // Paused, nothing fills.
    Time::SetTimeScale(0);
    // Had the paused 3 s counted, 2 + 3 would be past the 4 s fill time. The time scale is static
    // and is set back to 1 for what follows.
    Run(3);
    EXPECT_NEAR(stompOverlay->fillAmount(), 0.5f, 0.01f);
    Time::SetTimeScale(1);

    // Past the attack's 3.3 s lock the stomp button stays locked while it fills.
    Run(1.9f);
    EXPECT_TRUE(shooting->stomp);
    EXPECT_FALSE(buttons[0]->interactable);
    EXPECT_TRUE(buttons[1]->interactable);
    // 2 + 1.9 = 3.9 s out of 4 is a fill of 0.975: nearly full, but not yet released.
    EXPECT_GT(stompOverlay->fillAmount(), 0.97f);
    EXPECT_LT(stompOverlay->fillAmount(), 1.0f);

    Run(0.15f);  // 4.05 s of unpaused play
    EXPECT_FALSE(shooting->stomp);
    EXPECT_TRUE(buttons[0]->interactable);
    EXPECT_TRUE(shooting->btnPowers[0]->raycastTarget);
    EXPECT_FALSE(stompOverlay->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(stompOverlay->fillAmount(), 0);

    // The next stomp starts from an empty overlay.
    shooting->StompAnim();
    EXPECT_FLOAT_EQ(stompOverlay->fillAmount(), 0);
}

TEST_F(AttacksTest, StompLandsTheShockWaveAtMinusEightHurtsTrafficInRangeOncePerColliderAndShakes) {
    GameObject* cameraObject = Make("MainCamera");
    cameraObject->AddComponent<Camera>();
    auto* shaker = cameraObject->AddComponent<game::ShakeObject>();
    // The height shows that the wave's -8 is a world height and not an offset from the robot.
    shooting->transform()->SetPosition({0, 40, 0});  // high above the ground

    DamageManager* near = TrafficCar({10, 40, 0});
    DamageManager* twoColliders = TrafficCar({-10, 40, 5});
    twoColliders->gameObject()->AddComponent<SphereCollider>();
    DamageManager* far = TrafficCar({40, 40, 0});
    GameObject* untagged = Make("Lamp");
    untagged->transform().SetPosition({5, 40, 0});
    untagged->AddComponent<BoxCollider>();
    auto* lampDamage = untagged->AddComponent<DamageManager>();
    lampDamage->maxHealth = lampDamage->health = 5000;
    Frame(3);  // the bodies reach the physics world

    shooting->StompAnim();
    Run(0.1f);
    // Called by hand, as the rig's controller has no clip event to do it.
    shooting->StompDamage();
    EXPECT_FLOAT_EQ(shaker->shakeAmount, 0.5f);
    EXPECT_FLOAT_EQ(shaker->shakeTimer, 0.3f);
    // 200 for each collider in range: one gives 5000 - 200 = 4800, two give 5000 - 400 = 4600. The
    // car 40 away is out of range, and the lamp is near but lacks the TrafficCar tag.
    EXPECT_EQ(near->health, 4800);
    EXPECT_EQ(twoColliders->health, 4600);
    EXPECT_EQ(far->health, 5000);
    EXPECT_EQ(lampDamage->health, 5000);

    GameObject* wave = Clone("ShockWave");
    ASSERT_NE(wave, nullptr);
    const Vector3 foot = shooting->transform()->GetChild(3)->position();
    EXPECT_FLOAT_EQ(wave->transform().position().x, foot.x);
    EXPECT_FLOAT_EQ(wave->transform().position().y, -8);
    EXPECT_FLOAT_EQ(wave->transform().position().z, foot.z);
    EXPECT_NEAR(wave->transform().eulerAngles().x, 90, 1e-3f);

    // StopStomp drops the attack layer 1 s after the impact; the wave is gone after 1.5 s.
    Run(1.05f);
    // Only about 1.15 s into the stomp: the drop counted from the impact comes well before the one
    // at 3.2 s.
    EXPECT_FLOAT_EQ(Weight(), 0);
    Run(0.5f);
    EXPECT_EQ(Clones("ShockWave"), 0);
}

TEST_F(AttacksTest, ClipEventsSwitchTheVolumesBeamTornadoAndSounds) {
    EXPECT_FALSE(shooting->characterpunch->activeSelf());
    EXPECT_FALSE(shooting->kickCollider->activeSelf());
    shooting->OnJumpCollider();
    shooting->OnkickCollider();
    shooting->ActivateLaserBeam();
    shooting->Attack1();
    EXPECT_TRUE(shooting->characterpunch->activeSelf());
    EXPECT_TRUE(shooting->kickCollider->activeSelf());
    EXPECT_TRUE(shooting->_lasebeam->activeSelf());
    EXPECT_TRUE(shooting->TornadoEffect->activeSelf());
    shooting->OffJumpCollider();
    shooting->OffkickCollider();
    shooting->DeactivateLaserBeam();
    EXPECT_FALSE(shooting->characterpunch->activeSelf());
    EXPECT_FALSE(shooting->kickCollider->activeSelf());
    EXPECT_FALSE(shooting->_lasebeam->activeSelf());

    anim->SetBool("Punch", true);
    shooting->falsepunchanim();
    EXPECT_FALSE(anim->GetBool("Punch"));

    shooting->PlayKickAudio();
    EXPECT_TRUE(sounds[2]->isPlaying());
    shooting->PlayNewStompAudio();
    shooting->PlayPunchAudio();
    // The delays are bracketed: the punch starts between 0.45 and 0.55 s and the stomp between
    // 0.55 and 0.75 s, while the kick sounds at once.
    Run(0.45f);
    EXPECT_FALSE(sounds[3]->isPlaying());
    Run(0.1f);
    EXPECT_TRUE(sounds[3]->isPlaying());
    EXPECT_FALSE(sounds[1]->isPlaying());
    Run(0.2f);
    EXPECT_TRUE(sounds[1]->isPlaying());

    // The entries clips name that do nothing are there to be called.
    for (const char* op : {"StopBazForEffect", "KickCollider", "ActivateCharacterEffect", "ActivateCharacterEffect2",
                           "PlayNewCrouchAudio", "RightFoot", "LeftFoot"})
        EXPECT_TRUE(shooting->CallOperation(op)) << op;
    EXPECT_EQ(engine.log().Count("exception"), 0u);
}

TEST_F(AttacksTest, UsedUpHealthLeavesExactlyOneWreckAndSwitchesTheRobotOff) {
    shooting->transform()->SetPosition({3, 0, 7});
    gm->playerHealth = 0;
    Run(0.1f);
    EXPECT_EQ(Clones("RobotWreck"), 1);
    EXPECT_FALSE(shooting->gameObject()->activeSelf());
    EXPECT_EQ(Clone("RobotWreck")->transform().position(), Vector3(3, 0, 7));
    // More frames with health still at 0: a second wreck would show here.
    Run(0.5f);
    EXPECT_EQ(Clones("RobotWreck"), 1);
}

TEST_F(AttacksTest, ATransformationInTheMiddleOfEachAttackLeavesTheFormReady) {
    // One robot goes through all rows here, unlike the table test, so anything left behind by one
    // attack could spoil the next.
    for (const AttackRow& row : kAttacks) {
        SCOPED_TRACE(row.starter);
        shooting->gameObject()->SetActive(true);
        Run(4.5f);  // every earlier lock and cool-down over
        ASSERT_TRUE(shooting->CallOperation(row.starter));
        shooting->OnJumpCollider();
        shooting->OnkickCollider();
        shooting->ActivateLaserBeam();
        Run(0.5f);

        shooting->gameObject()->SetActive(false);  // the form changes
        // Checked with no frame in between, so the reset has to happen inside SetActive(false).
        EXPECT_FALSE(shooting->locked());
        EXPECT_FALSE(footsteps->mute);
        EXPECT_FALSE(shooting->characterpunch->activeSelf());
        EXPECT_FALSE(shooting->kickCollider->activeSelf());
        EXPECT_FALSE(shooting->_lasebeam->activeSelf());
        // Starts at 1 to leave out the stomp button, whose 4 s cool-down is only 0.5 s old in the
        // first row.
        for (std::size_t i = 1; i < buttons.size(); ++i) EXPECT_TRUE(buttons[i]->interactable);

        // Back as the robot after the change: still ready, and the attack
        // layer dropped by its delayed call, which ran while it was away.
        Run(4);
        shooting->gameObject()->SetActive(true);
        Frame();
        // 0.5 + 4 s is past the latest drop in the table, at 3.5 s.
        EXPECT_FLOAT_EQ(Weight(), 0);
        EXPECT_FALSE(footsteps->mute);
        for (std::size_t i = 1; i < buttons.size(); ++i) EXPECT_TRUE(buttons[i]->interactable);
    }
}

}  // namespace
