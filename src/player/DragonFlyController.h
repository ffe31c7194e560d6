#pragma once
// The dragon form: it walks on the character kit (input and motor) and takes
// off to fly on the helicopter controller (flight model and control panel),
// with a button set for each mode: the take-off button and the ground fire
// buttons while walking, the flight controls and the air fire buttons while
// flying. Every take-off brings one flying enemy into the level. It breathes
// fire through a launcher while the fire button is held, and plays its
// footsteps, roar and wing beats.
//
// Walking, its body is kinematic: the character motor moves it and gravity
// does not pull against the motor. Taking off makes the body dynamic again
// for the flight model; the walking capsule meets the world on foot and the
// body's own colliders in the air, never both at once.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace platform {
class Animator;
class AudioClip;
class AudioSource;
class HelicopterControlPanel;
class HelicopterController;
class MissileLauncher;
class Rigidbody;
class ThirdPersonInput;
class ThirdPersonMotor;
}  // namespace platform

namespace game {

class DragonFlyController : public platform::Behaviour {
public:
    using ObjectRef = platform::Ref<platform::GameObject>;
    using SourceRef = platform::Ref<platform::AudioSource>;
    using ClipRef = platform::Ref<platform::AudioClip>;

    static constexpr int kFlyLayer = 1;
    static constexpr int kGroundFireLayer = 2;

    platform::Ref<platform::Animator> dragonanim;  // layer 1 flying, layer 2 ground fire
    platform::Ref<platform::Rigidbody> dragonrigidbody;
    platform::Ref<platform::ThirdPersonInput> vinput;
    platform::Ref<platform::ThirdPersonMotor> vcontroller;
    platform::Ref<platform::HelicopterController> helicontroller;
    platform::Ref<platform::HelicopterControlPanel> helicontrolpanel;
    ObjectRef flyButton;
    std::vector<ObjectRef> flycontrol;
    platform::Ref<platform::MissileLauncher> fire;
    ObjectRef groundfire;
    ObjectRef Flyfire;
    SourceRef walksource;
    ClipRef walksound;
    SourceRef dragonsource;
    ClipRef dragonroar;
    SourceRef dragonflysource;
    ClipRef dragonfly;

    void Start() override;

    // ---- Buttons ----------------------------------------------------------
    void FlyingDragon();
    void WalkDragon();
    void GroundAttack();
    void GroundAttack_2();
    void pointdownfire();
    void pointup();

    // ---- Clip events -------------------------------------------------------
    void DragonWalk();
    void DragonFly();

    // ---- Delayed calls -------------------------------------------------------
    void UnWeightLayer();

private:
    void SetFlightControls(bool flying);
};

}  // namespace game
