/*
 * Prepares the engine and shared assets in the constructor; Robot() then builds the robot in the
 * scene and stores pointers to its parts in the members, through which tests drive and inspect it.
 * Run and Frame move engine time on in steps of kFrame. The pointers Robot() stores are borrowed
 * from the scene and go stale when it is cleared, while the health manager, the clip and the
 * animator controller stay. ButtonsLocked and ButtonsFree read the robot last built, so Robot()
 * has to come first.
 */
#pragma once
// A small world for the player's components: an engine with physics and
// animation, a GameManager holding the player's health (installed by hand,
// outside the scene), and builders for the robot form with its attack
// buttons, hit volumes and sounds, and for the things its volumes hurt.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "level/GameManager.h"
#include "level/UIManager.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/kits/weapons/DamageManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "player/PlayerShootingControls.h"

namespace player_test {

using namespace platform;

// Steps of 10 ms, fine enough for tests that look 0.03 s to either side of a timed event.
constexpr float kFrame = 0.01f;

class PlayerRig : public ::testing::Test {
protected:
    PlayerRig() : engine(EngineConfig{.echoLog = false}) {
        Prefs::Use(nullptr);
        engine.System<PhysicsWorld>().SetGravity({0, 0, 0});
        engine.System<AnimationSystem>();
        engine.System<AudioMixer>();
        // The player's health lives in a GameManager outside the scene.
        GameObject* gmObject = engine.CreateDetached("GameManager");
        gm = gmObject->AddComponent<game::GameManager>();
        gm->playerHealth = 100;
        gm->temphealth = 100;
        gm->healthbar = engine.CreateDetached("HealthBar")->AddComponent<Image>();
        game::GameManager::instance = gm;
        // One channel at 8000 samples a second, so 16000 zeros make the 2 s, long enough that
        // isPlaying still holds when a test looks well under a second after the start.
        clip = std::make_unique<AudioClip>("sound", 1, 8000, std::vector<float>(16000));  // 2 s
        robotController = AnimatorController::FromJson(kRobotController, "robot", "test");
    }
    ~PlayerRig() override {
        // Components hold raw pointers to clip and robotController, so the scene goes first,
        // before those members are destroyed. The static instances outlive the fixture and are
        // reset so that the next test cannot reach into this one's engine.
        engine.ClearScene();
        game::GameManager::instance = nullptr;
        game::UIManager::instance = nullptr;
    }

    void Run(float seconds) { engine.RunSeconds(seconds, kFrame); }
    void Frame(int n = 1) { engine.RunFrames(n, kFrame); }

    GameObject* Make(const std::string& name, GameObject* parent = nullptr, bool active = true) {
        // A child starts detached and enters the scene through its parent; without a parent the
        // object is a scene root, which is where Clones and Clone look. The active flag is set
        // before the caller adds components.
        GameObject* go = parent ? engine.CreateDetached(name) : engine.CreateGameObject(name);
        if (parent) go->transform().SetParent(&parent->transform(), false);
        go->SetActive(active);
        return go;
    }
    // A template: a detached root, never in the scene.
    GameObject* Template(const std::string& name) { return engine.CreateDetached(name); }

    // Copies of a template in the scene ("Name(Clone)" roots).
    int Clones(const std::string& name) {
        // Adds a bool, so 1 for each match. Copies placed below a parent are not counted.
        int n = 0;
        for (Transform* t : engine.SceneRoots()) n += t->gameObject()->name == name + "(Clone)";
        return n;
    }
    GameObject* Clone(const std::string& name) {
        for (Transform* t : engine.SceneRoots())
            if (t->gameObject()->name == name + "(Clone)") return t->gameObject();
        return nullptr;
    }

    // A traffic car with the weapon kit's damage manager.
    DamageManager* TrafficCar(const Vector3& at, int health = 5000) {
        GameObject* car = Make("TrafficCar");
        car->tag = "TrafficCar";
        car->transform().SetPosition(at);
        car->AddComponent<BoxCollider>();
        auto* damage = car->AddComponent<DamageManager>();
        // Current and full health start equal, so a test reads damage as the difference: 5000 down
        // to 4800 is 200.
        damage->maxHealth = damage->health = health;
        return damage;
    }

    // The robot form: attack layer, buttons (the stomp's first, with its
    // overlay), footstep and attack sounds, hit volumes, laser, tornado, the
    // landing point at child 3, and its wreck template.
    game::PlayerShootingControls* Robot() {
        // buttons and sounds are appended to and not cleared here. A second call needs ClearScene
        // and both lists emptied first, or buttons[0] and sounds[0] would still be the old
        // robot's.
        GameObject* robot = Make("RobotPlayer");
        robot->tag = "Player";
        anim = robot->AddComponent<Animator>();
        anim->controller = robotController.get();
        footsteps = robot->AddComponent<AudioSource>();
        footsteps->playOnAwake = false;
        auto* robotShooting = robot->AddComponent<game::PlayerShootingControls>();
        robotShooting->anim = anim;
        robotShooting->myAudio = footsteps;
        robotShooting->footAudio = {clip.get(), clip.get()};
        // The order fixes the indexes used below and in the tests: 0 tornado, 1 stomp, 2 kick, 3
        // punch. With playOnAwake off, isPlaying tells whether the controls started a sound.
        for (const char* name : {"Tornado", "Stomp", "Kick", "Punch"}) {
            auto* source = robot->AddComponent<AudioSource>();
            source->clip = clip.get();
            source->playOnAwake = false;
            sounds.push_back(source);
        }
        robotShooting->Attack_tornado = sounds[0];
        robotShooting->stompNewAudio = sounds[1];
        robotShooting->KickNewAudio = sounds[2];
        robotShooting->PunchClip = sounds[3];

        // The punch and kick volumes start active and the component switches them off on its first
        // frame; the beam and the tornado are made inactive from the start.
        robotShooting->characterpunch = Make("PunchVolume", robot);
        robotShooting->kickCollider = Make("KickVolume", robot);
        GameObject* foot = Make("StompPoint", robot);  // child 3
        foot->transform().SetLocalPosition({2, 0.5f, 3});
        robotShooting->_lasebeam = Make("LaserBeam", robot, false);
        robotShooting->TornadoEffect = Make("Tornado", robot, false);

        GameObject* canvas = Make("RobotCanvas");
        // buttons and btnPowers grow together, so index i means the same button in both, which
        // ButtonsLocked and ButtonsFree rely on.
        for (const char* name : {"StompButton", "KickButton", "LaserButton", "PunchButton", "TornadoButton"}) {
            GameObject* button = Make(name, canvas);
            buttons.push_back(button->AddComponent<Button>());
            robotShooting->btnPowers.push_back(button->AddComponent<Image>());
        }
        GameObject* overlay = Make("CoolDown", buttons[0]->gameObject(), false);
        stompOverlay = overlay->AddComponent<Image>();
        stompOverlay->SetFillAmount(0);
        robotShooting->stompButton = buttons[0]->gameObject();

        wreck = Template("RobotWreck");
        robotShooting->deadPlayer = wreck;
        shockWave = Template("ShockWave");
        robotShooting->stomp_effect = shockWave;
        shooting = robotShooting;
        return robotShooting;
    }

    bool ButtonsLocked() const {
        // One free button or one raycast target is enough for false. This is not the opposite of
        // ButtonsFree: while the stomp button alone is cooling down, both return false. With no
        // robot built, both return true.
        for (std::size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i]->interactable || shooting->btnPowers[i]->raycastTarget) return false;
        return true;
    }
    bool ButtonsFree() const {
        for (std::size_t i = 0; i < buttons.size(); ++i)
            if (!buttons[i]->interactable || !shooting->btnPowers[i]->raycastTarget) return false;
        return true;
    }

    // The attack layer starts at weight 0, so its states show once the controls raise it. No
    // transition leads back to Empty, and victory and health are entered from Empty alone, so
    // those two need a robot that has not attacked yet. The attack lengths equal the weightBack
    // values in attacks_test.cpp. The states carry no clip events, so tests call those methods by
    // hand.
    static inline const nlohmann::json kRobotController = nlohmann::json::parse(R"({
      "parameters": [ {"name": "Stomp", "type": "trigger"}, {"name": "Hurricane", "type": "trigger"},
                      {"name": "Laser", "type": "trigger"}, {"name": "chrpunch", "type": "trigger"},
                      {"name": "frontattack", "type": "trigger"}, {"name": "jumpforward", "type": "trigger"},
                      {"name": "Death", "type": "trigger"}, {"name": "victory", "type": "bool"},
                      {"name": "health", "type": "bool"}, {"name": "Punch", "type": "bool"},
                      {"name": "land", "type": "bool"}, {"name": "air", "type": "trigger"} ],
      "layers": [
        { "name": "Base", "weight": 1, "defaultState": "Idle",
          "states": [ {"name": "Idle", "length": 1, "loop": true}, {"name": "Death", "length": 2} ],
          "transitions": [ {"from": "any", "to": "Death", "conditions": [ {"parameter": "Death", "mode": "if"} ]} ] },
        { "name": "Attack", "weight": 0, "defaultState": "Empty",
          "states": [ {"name": "Empty", "length": 1, "loop": true},
                      {"name": "Stomp", "length": 3.2}, {"name": "Hurricane", "length": 1.2},
                      {"name": "Laser", "length": 2.6}, {"name": "chrpunch", "length": 1.2},
                      {"name": "frontattack", "length": 3.1}, {"name": "jumpforward", "length": 3.5},
                      {"name": "victory", "length": 2.5}, {"name": "health", "length": 2.5} ],
          "transitions": [
            {"from": "any", "to": "Stomp", "conditions": [ {"parameter": "Stomp", "mode": "if"} ]},
            {"from": "any", "to": "Hurricane", "conditions": [ {"parameter": "Hurricane", "mode": "if"} ]},
            {"from": "any", "to": "Laser", "conditions": [ {"parameter": "Laser", "mode": "if"} ]},
            {"from": "any", "to": "chrpunch", "conditions": [ {"parameter": "chrpunch", "mode": "if"} ]},
            {"from": "any", "to": "frontattack", "conditions": [ {"parameter": "frontattack", "mode": "if"} ]},
            {"from": "any", "to": "jumpforward", "conditions": [ {"parameter": "jumpforward", "mode": "if"} ]},
            {"from": "Empty", "to": "victory", "conditions": [ {"parameter": "victory", "mode": "if"} ]},
            {"from": "Empty", "to": "health", "conditions": [ {"parameter": "health", "mode": "if"} ]} ] } ]
    })");

    Engine engine;
    game::GameManager* gm = nullptr;
    std::unique_ptr<AudioClip> clip;
    std::unique_ptr<AnimatorController> robotController;
    game::PlayerShootingControls* shooting = nullptr;
    Animator* anim = nullptr;
    AudioSource* footsteps = nullptr;
    std::vector<AudioSource*> sounds;
    std::vector<Button*> buttons;
    Image* stompOverlay = nullptr;
    GameObject* wreck = nullptr;
    GameObject* shockWave = nullptr;
};

}  // namespace player_test
