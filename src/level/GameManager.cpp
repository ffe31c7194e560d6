/*
 * Runs a level from set-up to the player's death: it picks the level object for the saved mode and
 * index, places the player, spawns enemies, shows messages, takes damage and swaps the player
 * between forms. Awake has to come before Start, because StartLevel uses the mode, index and
 * player it chose. The methods share activePlayer: form changes reassign it, and placing,
 * spawning, damage and the mini-map read it. An animated form change has two stages, one at once
 * and one after a coroutine's wait, both driven by the same table row.
 */
#include "level/GameManager.h"

#include <algorithm>
#include <string>

#include "ads/AdsManager.h"
#include "common/ClampedAdd.h"
#include "common/ComponentOf.h"
#include "common/SavedKeys.h"
#include "enemies/EnemyCarAI.h"
#include "level/LevelStatistics.h"
#include "level/LevelStats.h"
#include "level/QuestTimer.h"
#include "level/TimerUI.h"
#include "level/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Utf8.h"
#include "platform/core/Time.h"
#include "platform/kits/analytics/Analytics.h"
#include "platform/kits/minimap/MiniMap.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/PlayerShootingControls.h"

namespace game {

using platform::GameObject;
using platform::MissingReference;
using platform::Prefs;
using platform::Ref;
using platform::Transform;
using platform::WaitForSeconds;

namespace {

constexpr float kTypingStep = 0.04f;      // seconds per typed character
constexpr float kFirstWaveDelay = 2.0f;   // after the objective box closes, or after start
constexpr float kLoseDelay = 2.5f;        // death to defeat screen
constexpr float kBlastLifetime = 2.0f;
constexpr int kOpenWorldStartClock = 15;  // seconds before the incoming call
constexpr int kEarlyWaveLevel = 5;        // classic index from which a wave comes at start

// Element `i` of a scene-assigned list; a missing element is a missing reference.
template <class T>
const Ref<T>& At(const std::vector<Ref<T>>& list, int i, const char* field) {
    // The index is signed, so a negative one is caught here too. In an empty list even index 0 is
    // missing.
    if (i < 0 || i >= static_cast<int>(list.size()))
        throw MissingReference(std::string(field) + "[" + std::to_string(i) + "] does not exist (" +
                               std::to_string(list.size()) + " assigned)");
    return list[i];
}

void SetActive(const Ref<GameObject>& object, bool active) { object->SetActive(active); }

// `to` takes the world position and rotation of `from`.
void CopyPose(const Ref<GameObject>& to, const Ref<GameObject>& from) {
    // Only position and rotation are copied; the scale of `to` stays as it is.
    Transform& source = from->transform();
    to->transform().SetPositionAndRotation(source.position(), source.rotation());
}

void Trigger(const Ref<GameObject>& model, const char* trigger) {
    ComponentOf<platform::Animator>(model).SetTrigger(trigger);
}

void Progression(const std::string& name) {
    platform::Engine::Current().System<platform::Analytics>().NewProgressionEvent(platform::ProgressionStatus::Start,
                                                                                   name);
}

}  // namespace

// ---- Creation and the first frame ---------------------------------------

void GameManager::Awake() {
    // The first manager to wake keeps the shared pointer. A later one leaves it alone but still
    // runs the set-up below.
    if (!instance) instance = this;

    // Corrected in the store and not just in the field, so that other readers of the saved mode
    // see classic as well.
    if (classicOnly && Prefs::GetInt(keys::mode) != modes::classic) Prefs::SetInt(keys::mode, modes::classic);
    mode = Prefs::GetInt(keys::mode);
    robotselection = Prefs::GetInt(keys::VehicleIndex);
    // Free mode matches neither branch, so levelNo keeps the value it had from the scene.
    if (mode == modes::classic) levelNo = Prefs::GetInt(levelKey);
    else if (mode == modes::openWorld) levelNo = Prefs::GetInt(keys::CurrentLevel_OpenWorld);

    // All four forms go dark before one is lit, so it does not matter which of them the scene left
    // active. Play begins as the robot.
    SetActive(robotPlayer, false);
    SetActive(Heliplayer, false);
    SetActive(carPlayer, false);
    SetActive(dinoPlayer, false);
    activePlayer = robotPlayer;
    SetActive(activePlayer, true);
    SetActive(mainCamera, true);
    SetActive(At(canvas, 2, "canvas"), true);

    platform::AudioListener::SetVolume(1);
    // Full health is taken before the ad manager is asked anything, so a
    // missing ad manager cannot leave the health bar without its scale.
    temphealth = playerHealth;
    AdsManager::Instance->HideBanner();
}

// UIManager::instance must be set by now, as must the instances that StartLevel uses.
void GameManager::Start() {
    SetActive(car_Canvas, false);
    SetActive(car_Camera, false);
    SetActive(At(canvas, 0, "canvas"), true);
    SetActive(At(canvas, 1, "canvas"), true);
    generalUI->gameObject()->SetActive(true);
    SetActive(bars, true);
    SetActive(UIManager::instance->playerControls, true);
    StartLevel();
}

// ---- Level set-up and flow ----------------------------------------------

GameManager::ObjectRef GameManager::LevelChild(const ObjectRef& container, const char* containerName, int index) {
    Transform& parent = container->transform();
    const int count = parent.childCount();
    // An empty container is logged and answered with nullptr. Callers must test for it before they
    // touch the level.
    if (count == 0) {
        engine().log().Error("GameManager: " + std::string(containerName) + " has no level objects; no level " +
                             std::to_string(index) + " to play");
        return nullptr;
    }
    // The early return above guarantees count >= 1, which std::clamp needs for a valid range. With
    // 10 levels a saved index of 12 plays index 9, and -1 plays index 0.
    const int chosen = std::clamp(index, 0, count - 1);
    if (chosen != index) {
        engine().log().Warning("GameManager: saved level index " + std::to_string(index) + " has no level object in " +
                               containerName + " (" + std::to_string(count) + " levels); playing level index " +
                               std::to_string(chosen) + " instead");
    }
    return parent.GetChild(chosen)->gameObject();
}

// First chooses the level object, then reads its stats into the timer and health bar, then sets up
// the display for the mode. The order matters, as the stats come from the object just chosen.
void GameManager::StartLevel() {
    if (mode == modes::openWorld) {
        SetActive(OpenWorldLevels, true);
        ObjectRef task = LevelChild(OpenWorldLevels, "OpenWorldLevels", levelNo);
        // With no task to play, nothing further is set up: no stats, no texts and no player
        // placement.
        if (!task) return;
        // Takes the index really played, which can differ from the saved one after clamping, so
        // that the text and the progression event match the level.
        levelNo = task->transform().GetSiblingIndex();
        activeLevel = task;  // revealed by ShowLevel
        LevelMg = task->GetComponent<LevelStatistics>();
    } else {
        SetActive(Levels, true);
        // Free mode plays the first level object whatever levelNo holds, and leaves levelNo
        // unchanged.
        const int wanted = mode == modes::freeMode ? 0 : levelNo;
        ObjectRef level = LevelChild(Levels, "Levels", wanted);
        if (!level) return;
        if (mode != modes::freeMode) levelNo = level->transform().GetSiblingIndex();
        activeLevel = level;
        // Classic and free levels show at once, whereas an open-world task is left for ShowLevel.
        SetActive(activeLevel, true);
    }

    levelStats = activeLevel->GetComponent<LevelStats>();
    targetTime = levelStats->time;
    UIManager::instance->ShowLevelPoints();
    // temphealth holds the full health taken in Awake, so an unhurt player gives 1, and 75 left of
    // 100 gives 0.75.
    healthbar->SetFillAmount(playerHealth / temphealth);
    TimerUI::instance->myTime = targetTime;

    // Players see numbers from 1, so index 0 shows as 1. The progression events below keep the
    // index counted from 0.
    const std::string number = std::to_string(levelNo + 1);
    switch (mode) {
        case modes::classic:
            levelnotext->text = "LEVEL: " + number;
            SetActive(levelbar, true);
            // Index 5, shown as LEVEL: 6, is the first to get this wave without waiting for
            // HideInfoPanel. Closing the panel schedules a further call to SpawnEnemy.
            if (levelNo >= kEarlyWaveLevel) {
                UIManager::instance->MissileLaunch(false);
                platform::AudioListener::SetVolume(1);
                Invoke("SpawnEnemy", kFirstWaveDelay);
            }
            SP_Player();
            Progression("Classic_ModeLevel No" + std::to_string(levelNo) + " Start");
            break;
        case modes::openWorld:
            levelnotext->text = "Task: " + number;
            SetActive(QuestTime, true);
            // The quest clock gets its own short time. The level's targetTime went to TimerUI
            // above, and the timer object is hidden in this mode.
            QuestTimer::instance->myTime = kOpenWorldStartClock;
            SetActive(timer, false);
            SetActive(levelbar, false);
            SetActive(openworldbar, false);
            SP_Player();
            Progression("Open WorldLevel No" + std::to_string(levelNo) + " Start");
            break;
        case modes::freeMode:
            levelnotext->text = "FREE MODE ";
            SP_Player();
            SetActive(levelbar, false);
            SetActive(freemodebar, true);
            Progression("Free_Mode");
            break;
        // An unknown mode has a level shown by the code above, but gets no level text and no
        // player placement.
        default:
            break;
    }
}

void GameManager::SP_Player() {
    Transform& starts = playerPosition->transform();
    // The upper bound is exclusive, so each child can be drawn: four children give indexes 0 to 3.
    Transform* start = starts.GetChild(engine().random().Range(0, starts.childCount()));
    activePlayer->transform().SetPositionAndRotation(start->position(), start->rotation());
    // The mini-map follows the player from the level's start, not only after
    // a form change.
    if (miniMapView) miniMapView->SetTarget(activePlayer.get());
}

// Ends the incoming call and reveals the task that StartLevel chose, so StartLevel must have found
// one before this is called.
void GameManager::ShowLevel() {
    SetActive(QuestTime, false);
    SetActive(Calling, false);
    SetActive(activeLevel, true);
    platform::AudioListener::SetVolume(1);
}

// Closes both panels whatever the mode. Classic and free mode then get enemies after two seconds,
// while open world opens its first checkpoint at once.
void GameManager::HideInfoPanel() {
    SetActive(Levelinfopanel, false);
    SetActive(openworldinfopanel, false);
    if (mode == modes::classic || mode == modes::freeMode) Invoke("SpawnEnemy", kFirstWaveDelay);
    else if (mode == modes::openWorld) StartingGame();
    platform::AudioListener::SetVolume(1);
}

// Needs LevelMg, which StartLevel sets only in open world and ChangeLevel sets as well.
void GameManager::ShowKillCounter() {
    enemydestroyer->text = std::to_string(robotdestroycounter);
    totalenemy->text = std::to_string(LevelMg->NumberOfenemies);
}

void GameManager::StartingGame() {
    SetActive(At(LevelMg->Checkpoints, 0, "LevelMg.Checkpoints"), true);
    ShowKillCounter();
}

// Switches to the saved open-world task within the running scene. The index is read again and
// clamped as in StartLevel, but the player is not placed anew and the timers are not touched.
void GameManager::ChangeLevel() {
    levelNo = Prefs::GetInt(keys::CurrentLevel_OpenWorld);
    ObjectRef task = LevelChild(OpenWorldLevels, "OpenWorldLevels", levelNo);
    if (!task) return;
    levelNo = task->transform().GetSiblingIndex();
    levelnotext->text = "LEVEL: " + std::to_string(levelNo + 1);
    activeLevel = task;
    SetActive(activeLevel, true);
    LevelMg = activeLevel->GetComponent<LevelStatistics>();
    SetActive(At(LevelMg->Checkpoints, levelNo, "LevelMg.Checkpoints"), true);
    ShowKillCounter();
}

void GameManager::ActivateObjectiveBox(std::string message) {
    // Cleared before the panel shows, so the previous message is not seen during the pause before
    // the first typed character.
    Levelinfopaneltext->text.clear();
    SetActive(Levelinfopanel, true);
    StartCoroutine(Typer(std::move(message)));
}

// Takes the string by value because the coroutine goes on after its caller has returned; a
// reference could dangle after the first wait. Character n appears after n waits, so 50 characters
// take about two seconds.
platform::Coroutine GameManager::Typer(std::string instruction) {
    co_await WaitForSeconds{kTypingStep};
    // One step per character, never per byte: "Détruis" shows no broken letter.
    const std::size_t length = platform::utf8::Length(instruction);
    for (std::size_t typed = 1; typed <= length; ++typed) {
        platform::Text& text = *Levelinfopaneltext;
        // The sound starts again for each character, so the text's own object needs an
        // AudioSource.
        ComponentOf<platform::AudioSource>(text.gameObject()).Play();
        text.text = platform::utf8::Prefix(instruction, typed);
        co_await WaitForSeconds{kTypingStep};
    }
}

// The open-world panel gets its whole message at once, without the typing that
// ActivateObjectiveBox uses.
void GameManager::ActivateOpenWorld(std::string message) {
    openworldpaneltext->text.clear();
    SetActive(openworldinfopanel, true);
    openworldpaneltext->text = std::move(message);
}

void GameManager::Promptmessage(std::string message) {
    messagetext->text = std::move(message);
    SetActive(messageprompt, true);
}

// Sets time back to normal speed and lights the controls in hidecontrol, although Promptmessage
// itself neither stops time nor hides them. Calling it with no prompt open still does both.
void GameManager::Hidepromptmessage() {
    platform::Time::SetTimeScale(1);
    SetActive(messageprompt, false);
    for (const ObjectRef& control : UIManager::instance->hidecontrol) SetActive(control, true);
}

void GameManager::Cutscenemessage(std::string message) {
    cutscenetext->text = std::move(message);
    SetActive(cutscenedialogue, true);
}

// ---- Health and forms ---------------------------------------------------

void GameManager::ReducePlayerHealth(float damage) {
    // A badly wired health bar, death effect or control group is named in the
    // log, but never keeps the player alive or the defeat screen away: every
    // step runs, and the faults are thrown together at the end.
    std::string faults;
    // Runs one action and collects its MissingReference under the given label. Other exceptions
    // are not caught and leave the method at once.
    auto step = [&faults](const char* what, auto&& run) {
        try {
            run();
        } catch (const MissingReference& e) {
            faults += (faults.empty() ? "" : "; ") + std::string(what) + ": " + e.what();
        }
    };

    // Health has no floor, so hits after death take it below zero.
    playerHealth -= damage;
    step("healthbar", [&] { healthbar->SetFillAmount(playerHealth / temphealth); });
    // deadOnce lets the death through a single time. It is cleared at once, so further hits only
    // update the bar and do not schedule the defeat again.
    if (playerHealth <= 0 && deadOnce) {
        gameOver = true;
        deadOnce = false;
        step("death effect", [&] {
            // Only a form with PlayerShootingControls plays the death animation and the blast. For
            // other forms this step does nothing and the defeat follows as usual.
            if (auto* robot = activePlayer->GetComponent<PlayerShootingControls>()) {
                robot->anim->SetTrigger("Death");
                Transform& at = activePlayer->transform();
                GameObject* wreck = platform::Instantiate(*blast, at.position(), at.rotation());
                // The blast lasts 2 seconds and the defeat comes after 2.5, so it is gone before
                // then.
                platform::Destroy(wreck, kBlastLifetime);
            }
        });
        UIManager& ui = *UIManager::instance;
        // Each control group has its own step, so a missing first entry does not keep the second
        // one on screen.
        step("UIManager.Controls[0]", [&] { SetActive(At(ui.Controls, 0, "UIManager.Controls"), false); });
        step("UIManager.Controls[1]", [&] { SetActive(At(ui.Controls, 1, "UIManager.Controls"), false); });
        // Stands outside the steps and before the throw at the end, so a fault collected above
        // cannot stop the defeat from being scheduled.
        ui.Invoke("LoseDelay", kLoseDelay);
    }
    if (!faults.empty()) throw MissingReference("GameManager.ReducePlayerHealth: " + faults);
}

// One form change. At once the change model takes the old form's pose, the old
// form and `hideAtOnce` go dark, the model shows and plays `trigger`, and `to`
// becomes the form in play. After `wait` seconds the new form takes the
// model's pose, the model hides, the new form shows, then `hideAtEnd` go dark
// and `showAtEnd` light up.
struct FormChange {
    // An object the change switches: a field of GameManager, or element
    // `canvasIndex` of its `canvas` list.
    struct Slot {
        // When set, this names the object and canvasIndex is ignored. When null, canvasIndex must
        // be a valid element of `canvas`.
        GameManager::ObjectRef GameManager::*field = nullptr;
        int canvasIndex = -1;
    };
    // Pointers to members, not to objects, so one static table serves any GameManager and reads
    // the fields as they are at the time of the change.
    GameManager::ObjectRef GameManager::*from;
    GameManager::ObjectRef GameManager::*to;
    GameManager::ObjectRef GameManager::*model;
    const char* trigger;
    float wait;
    std::vector<Slot> hideAtOnce;
    std::vector<Slot> hideAtEnd;
    std::vector<Slot> showAtEnd;
    // The car waits, still inactive, one unit above the change model, and
    // keeps that place when it shows.
    bool waitsAboveModel = false;
    // Enemy cars turn to the new form (going back to the robot leaves them on
    // their old target).
    bool retargetsEnemyCars = true;
};

namespace {

using Slot = FormChange::Slot;
// The null member pointer is what makes SetFormSlots look in the `canvas` list.
constexpr Slot CanvasSlot(int index) { return {nullptr, index}; }

using GM = GameManager;
// Rows in the order of the form codes (GameManager::Form).
const std::vector<FormChange>& FormChanges() {
    // The row number is the form code, so rows must not be reordered. Code 0 turns the robot into
    // the helicopter: canvases 2 and 0 and the main camera go dark at once, and 3 seconds later
    // the helicopter's camera and canvas light up together with canvas 2. Code 2, robot to car,
    // waits 2.5 seconds and is the one row that sets waitsAboveModel.
    static const std::vector<FormChange> table{
        {&GM::robotPlayer, &GM::Heliplayer, &GM::transformAnim, "Fwd", 3.0f,
         {CanvasSlot(2), CanvasSlot(0), {&GM::mainCamera}},
         {},
         {{&GM::heliCamera}, CanvasSlot(2), {&GM::heli_canvas}}},
        {&GM::Heliplayer, &GM::robotPlayer, &GM::transformAnim, "Rev", 3.0f,
         {{&GM::heliCamera}, {&GM::heli_canvas}},
         {},
         {{&GM::mainCamera}, CanvasSlot(0), CanvasSlot(2)}},
        {&GM::robotPlayer, &GM::carPlayer, &GM::car_T_Anim, "Rev", 2.5f,
         {CanvasSlot(2)},
         {CanvasSlot(0), CanvasSlot(2), {&GM::mainCamera}},
         {{&GM::car_Canvas}, {&GM::car_Camera}},
         true},
        {&GM::carPlayer, &GM::robotPlayer, &GM::car_T_Anim, "Fwd", 3.0f,
         {{&GM::car_Canvas}, {&GM::car_Camera}},
         {{&GM::car_Canvas}},
         {CanvasSlot(0), CanvasSlot(2), {&GM::mainCamera}},
         false, false},
        {&GM::robotPlayer, &GM::dinoPlayer, &GM::lion_Anim, "Fwd", 4.0f,
         {{&GM::mainCamera}, CanvasSlot(0)},
         {},
         {{&GM::dino_Camera}, {&GM::dino_canvas}}},
        {&GM::dinoPlayer, &GM::robotPlayer, &GM::lion_Anim, "Rev", 4.0f,
         {{&GM::dino_canvas}, {&GM::dino_Camera}},
         {},
         {CanvasSlot(0), CanvasSlot(2), {&GM::mainCamera}},
         false, false},
    };
    return table;
}

}  // namespace

// Carries out one stage of a change. AtOnce has to run first, as AtEnd takes the new form's place
// from the model that AtOnce posed.
void GameManager::SetFormSlots(const FormChange& change, Stage stage) {
    auto apply = [this](const std::vector<Slot>& slots, bool active) {
        for (const Slot& slot : slots)
            SetActive(slot.field ? this->*slot.field : At(canvas, slot.canvasIndex, "canvas"), active);
    };
    const ObjectRef& from = this->*change.from;
    const ObjectRef& to = this->*change.to;
    const ObjectRef& model = this->*change.model;
    if (stage == Stage::AtOnce) {
        // The model is posed before it is shown, so it does not appear at the place of an earlier
        // change. It is active by the time its trigger is set.
        CopyPose(model, from);
        SetActive(from, false);
        apply(change.hideAtOnce, false);
        SetActive(model, true);
        Trigger(model, change.trigger);
        if (change.waitsAboveModel) {
            Transform& pose = model->transform();
            // A model at (4, 0, 7) puts the waiting car at (4, 1, 7) with the same rotation.
            to->transform().SetPositionAndRotation(pose.position() + platform::Vector3(0, 1, 0), pose.rotation());
        }
        // Switched while the new form is still hidden, so that Transformation can point the
        // mini-map at it straight after this stage.
        activePlayer = to;
    } else {
        // The waiting car already has its place. Copying the model's pose here would take away the
        // one unit of height.
        if (!change.waitsAboveModel) CopyPose(to, model);
        SetActive(model, false);
        SetActive(to, true);
        // Hiding comes before showing, so a slot named in both lists would end up shown.
        apply(change.hideAtEnd, false);
        apply(change.showAtEnd, true);
    }
}

void GameManager::Transformation(int player) {
    // The change buttons send 0 to 5 only; anything else would leave the
    // player with no form, so it is refused.
    if (player < RobotToHeli || player > BeastToRobot) {
        engine().log().Warning("GameManager: Transformation(" + std::to_string(player) +
                               ") is not a form code (0 to 5); ignored");
        return;
    }
    const FormChange& change = FormChanges()[player];
    // Kept because Conversion receives only the wait and looks its row up again by this code.
    player_num = player;
    // Played before any object is switched, so a missing clip throws while the old form is still
    // in play.
    myAudio->PlayOneShot(At(transformAudio, player, "transformAudio"));
    isTransforming = true;
    SetFormSlots(change, Stage::AtOnce);
    // Must follow the stage above, which has just made the new form the activePlayer.
    miniMapView->SetTarget(activePlayer.get());
    if (change.retargetsEnemyCars && EnemyCarAI::instance) EnemyCarAI::instance->SetTarget();
    // Conversion makes the matching call with true when the change ends.
    UIManager::instance->DisableAllControls(false);
    StartCoroutine(Conversion(change.wait));
}

platform::Coroutine GameManager::Conversion(float time) {
    co_await WaitForSeconds{time};
    // player_num is a public field: a code written over it during the wait
    // that names no change shows no new form.
    if (player_num >= RobotToHeli && player_num <= BeastToRobot)
        SetFormSlots(FormChanges()[player_num], Stage::AtEnd);
    else
        engine().log().Warning("GameManager: player_num " + std::to_string(player_num) +
                               " is not a form code (0 to 5); the change ends without a form");
    // This and the next call run even when the code was not valid, so the game does not stay in
    // the transforming state.
    isTransforming = false;
    UIManager::instance->DisableAllControls(true);
}

// Swaps to dinoPlayer at once, with no change model, sound or wait. Everything belonging to the
// other forms is switched off, so it works from whichever form is in play.
void GameManager::DinoRobot() {
    TakePlaceOfFormInPlay(dinoPlayer);
    SetActive(mainCamera, false);
    SetActive(car_Camera, false);
    SetActive(heliCamera, false);
    SetActive(heli_canvas, false);
    SetActive(At(canvas, 0, "canvas"), false);
    SetActive(car_Canvas, false);
    SetActive(carPlayer, false);
    SetActive(Heliplayer, false);
    // Reaches the second child of the canvas's first child by position, so reordering those
    // children in the scene changes which object is hidden.
    dino_canvas->transform().GetChild(0)->GetChild(1)->gameObject()->SetActive(false);
    SetActive(robotPlayer, false);
    // Comes after the pose was copied from the old form and before the mini-map is told whom to
    // follow.
    activePlayer = dinoPlayer;
    miniMapView->SetTarget(activePlayer.get());
    SetActive(dinoPlayer, true);
    SetActive(dino_Camera, true);
    SetActive(dino_canvas, true);
}

void GameManager::TakePlaceOfFormInPlay(const ObjectRef& form) {
    // Does nothing if either reference is unset or the form is already in play, in which case it
    // keeps its own place.
    if (activePlayer && form && activePlayer != form) CopyPose(form, activePlayer);
}

void GameManager::HeliMode() {
    // Must come before activePlayer is reassigned below; after that both would be the same object
    // and no pose would be copied.
    TakePlaceOfFormInPlay(Heliplayer);
    SetActive(mainCamera, false);
    SetActive(dino_Camera, false);
    SetActive(car_Camera, false);
    SetActive(At(canvas, 0, "canvas"), false);
    SetActive(car_Canvas, false);
    SetActive(dino_canvas, false);
    SetActive(dinoPlayer, false);
    SetActive(carPlayer, false);
    SetActive(robotPlayer, false);
    // Another lookup by position: the fourth child of the first child of the canvas's first child.
    // The canvas must keep that structure.
    heli_canvas->transform().GetChild(0)->GetChild(0)->GetChild(3)->gameObject()->SetActive(false);
    activePlayer = Heliplayer;
    miniMapView->SetTarget(activePlayer.get());
    SetActive(Heliplayer, true);
    SetActive(heliCamera, true);
    SetActive(heli_canvas, true);
}

// ---- Enemy spawning -----------------------------------------------------

int GameManager::DrawWaveSpawnPoint() {
    Transform& points = *spawnPoints;
    const int count = points.childCount();
    if (count == 0) {
        // The flag is shared with SpawnEnemyOnce, so a scene without spawn points is reported once
        // and not on each wave.
        if (!reportedNoSpawnPoints_)
            engine().log().Warning("GameManager: spawnPoints '" + points.Path() + "' has no spawn points; no enemies spawn");
        reportedNoSpawnPoints_ = true;
        return -1;
    }
    // The last child is never drawn; with one or two points the first is used.
    const int drawable = std::max(1, count - 1);
    const platform::Vector3 player = activePlayer->transform().position();
    auto distance = [&](int i) { return glm::distance(player, points.GetChild(i)->position()); };

    // The number of draws is limited, so a player standing close to all the points cannot keep
    // this loop running forever.
    for (int attempt = 0; attempt < kMaxSpawnDraws; ++attempt) {
        // The upper bound is exclusive: five points give indexes 0 to 3. A point at exactly
        // kMinSpawnDistance is refused.
        const int drawn = engine().random().Range(0, count - 1);
        if (distance(drawn) > kMinSpawnDistance) return drawn;
    }
    // The player stands near every point: the farthest one keeps the game going.
    int farthest = 0;
    // The strict comparison keeps the earlier of two equally far points: distances 3, 7 and 7 give
    // index 1.
    for (int i = 1; i < drawable; ++i)
        if (distance(i) > distance(farthest)) farthest = i;
    return farthest;
}

void GameManager::SpawnEnemy() {
    // The call that finds spawnOnce set spawns the whole batch, and later calls one enemy each.
    // With alwaysActiveEnemies at 4 the first call makes 4. The next call overwrites the field
    // with 1, so the original size is lost.
    if (spawnOnce) spawnOnce = false;
    else alwaysActiveEnemies = 1;

    for (int spawned = 0; spawned < alwaysActiveEnemies; ++spawned) {
        const int point = DrawWaveSpawnPoint();
        // A negative point means there is nowhere to spawn, so the rest of the batch is dropped
        // too.
        if (point < 0) return;
        Transform* at = spawnPoints->GetChild(point);
        platform::Instantiate(*At(enemies, randomEnemy, "enemies"), at->position(), at->rotation());
        // Drawn after use, so this picks the kind of the next enemy, while the first one has the
        // kind already in the field. enemyCounter must not exceed the size of `enemies`, or At can
        // throw on a later spawn.
        randomEnemy = engine().random().Range(0, enemyCounter);
    }
}

// Spawns at most one enemy and ignores its argument. Unlike DrawWaveSpawnPoint it does not look at
// the distance to the player.
void GameManager::SpawnEnemyOnce(int /*spawnValue*/) {
    if (!spOnce) {
        Transform& points = *spawnPoints;
        if (points.childCount() == 0) {
            if (!reportedNoSpawnPoints_)
                engine().log().Warning("GameManager: spawnPoints '" + points.Path() +
                                       "' has no spawn points; no enemies spawn");
            reportedNoSpawnPoints_ = true;
        } else {
            // The last point is left out here as well: with five points, indexes 0 to 3 can come
            // up.
            spawnCounter = engine().random().Range(0, points.childCount() - 1);
            randomEnemy = engine().random().Range(0, enemyCounter);
            if (num < alwaysActiveEnemies) {
                Transform* at = points.GetChild(spawnCounter);
                platform::Instantiate(*At(enemies, randomEnemy, "enemies"), at->position(), at->rotation());
                spawnCounter = ClampedAdd(spawnCounter, 1);
            }
        }
    }
    // Set even when there were no points or `num` held the spawn back, so a later call does not
    // try again.
    spOnce = true;
}

void GameManager::SpawnEnemyCarAi() {
    // The bound is exclusive and already reduced by one, so four places give indexes 0 to 2.
    const int a = engine().random().Range(0, static_cast<int>(CarSpawnAi.size()) - 1);
    // Draws 0 or 1, so FlyingEnemy needs at least two entries.
    const int b = engine().random().Range(0, 2);
    Transform& at = At(CarSpawnAi, a, "CarSpawnAi")->transform();
    platform::Instantiate(*At(FlyingEnemy, b, "FlyingEnemy"), at.position(), at.rotation());
}

// EnemyInstantiatePosition asks for ids 0 to 8 here. An id without an entry throws and names the
// list, instead of returning null.
GameManager::ObjectRef GameManager::GetEnemyWithID(int enemiyID) {
    return At(Enemies_OpenWorld, enemiyID, "Enemies_OpenWorld");
}

void GameManager::EnemyIterator() {
    // Raised before the texts are refreshed, so the kill just made is included. The refresh needs
    // LevelMg, as described at ShowKillCounter.
    robotdestroycounter = ClampedAdd(robotdestroycounter, 1);
    ShowKillCounter();
}

MECHA_COMPONENT(GameManager) {
    t.Priority(GameManager::kPriority);
    t.Field("bars", &GameManager::bars);
    t.Field("canvas", &GameManager::canvas);
    t.Field("generalUI", &GameManager::generalUI);
    t.Field("car_Canvas", &GameManager::car_Canvas);
    t.Field("heli_canvas", &GameManager::heli_canvas);
    t.Field("dino_canvas", &GameManager::dino_canvas);
    t.Field("heliCamera", &GameManager::heliCamera);
    t.Field("mainCamera", &GameManager::mainCamera);
    t.Field("car_Camera", &GameManager::car_Camera);
    t.Field("dino_Camera", &GameManager::dino_Camera);
    t.Field("robotPlayer", &GameManager::robotPlayer);
    t.Field("Heliplayer", &GameManager::Heliplayer);
    t.Field("carPlayer", &GameManager::carPlayer);
    t.Field("dinoPlayer", &GameManager::dinoPlayer);
    t.Field("transformAnim", &GameManager::transformAnim);
    t.Field("car_T_Anim", &GameManager::car_T_Anim);
    t.Field("lion_Anim", &GameManager::lion_Anim);
    t.Field("blast", &GameManager::blast);
    t.Field("Levels", &GameManager::Levels);
    t.Field("OpenWorldLevels", &GameManager::OpenWorldLevels);
    t.Field("num", &GameManager::num);
    t.Field("activeLevel", &GameManager::activeLevel);
    t.Field("activePlayer", &GameManager::activePlayer);
    t.Field("playerPosition", &GameManager::playerPosition);
    t.Field("levelStats", &GameManager::levelStats);
    t.Field("LevelMg", &GameManager::LevelMg);
    t.Field("totalXP", &GameManager::totalXP);
    t.Field("healthbar", &GameManager::healthbar);
    t.Field("gameOver", &GameManager::gameOver);
    t.Field("deadOnce", &GameManager::deadOnce);
    t.Field("isTransforming", &GameManager::isTransforming);
    t.Field("player_num", &GameManager::player_num);
    t.Field("levelNo", &GameManager::levelNo);
    t.Field("playerHealth", &GameManager::playerHealth);
    // A value given in the scene does not last: Awake overwrites this with playerHealth, and
    // StartLevel overwrites targetTime with the level's own time.
    t.Field("temphealth", &GameManager::temphealth);
    t.Field("targetTime", &GameManager::targetTime);
    t.Field("alwaysActiveEnemies", &GameManager::alwaysActiveEnemies);
    t.Field("enemyCounter", &GameManager::enemyCounter);
    t.Field("randomEnemy", &GameManager::randomEnemy);
    t.Field("spawnPoints", &GameManager::spawnPoints);
    t.Field("enemies", &GameManager::enemies);
    t.Field("Enemies_OpenWorld", &GameManager::Enemies_OpenWorld);
    t.Field("FlyingEnemy", &GameManager::FlyingEnemy);
    t.Field("CarSpawnAi", &GameManager::CarSpawnAi);
    t.Field("miniMap", &GameManager::miniMap);
    t.Field("miniMapView", &GameManager::miniMapView);
    t.Field("transformAudio", &GameManager::transformAudio);
    t.Field("myAudio", &GameManager::myAudio);
    t.Field("levelnotext", &GameManager::levelnotext);
    t.Field("timer", &GameManager::timer);
    t.Field("QuestTime", &GameManager::QuestTime);
    t.Field("Calling", &GameManager::Calling);
    t.Field("robotselection", &GameManager::robotselection);
    t.Field("levelcompletesound", &GameManager::levelcompletesound);
    t.Field("levelfailedsound", &GameManager::levelfailedsound);
    t.Field("enemydestroyer", &GameManager::enemydestroyer);
    t.Field("totalenemy", &GameManager::totalenemy);
    t.Field("robotdestroycounter", &GameManager::robotdestroycounter);
    t.Field("Levelinfopanel", &GameManager::Levelinfopanel);
    t.Field("Levelinfopaneltext", &GameManager::Levelinfopaneltext);
    t.Field("openworldinfopanel", &GameManager::openworldinfopanel);
    t.Field("openworldpaneltext", &GameManager::openworldpaneltext);
    t.Field("mode", &GameManager::mode);
    t.Field("levelKey", &GameManager::levelKey);
    t.Field("classicOnly", &GameManager::classicOnly);
    t.Field("custom", &GameManager::custom);
    t.Field("levelbar", &GameManager::levelbar);
    t.Field("openworldbar", &GameManager::openworldbar);
    t.Field("freemodebar", &GameManager::freemodebar);
    t.Field("bosscoming", &GameManager::bosscoming);
    t.Field("spawnOnce", &GameManager::spawnOnce);
    t.Field("spawnCounter", &GameManager::spawnCounter);
    t.Field("spOnce", &GameManager::spOnce);
    t.Field("messagetext", &GameManager::messagetext);
    t.Field("messageprompt", &GameManager::messageprompt);
    t.Field("cutscenetext", &GameManager::cutscenetext);
    t.Field("cutscenedialogue", &GameManager::cutscenedialogue);

    t.Op("StartLevel", &GameManager::StartLevel);
    t.Op("SP_Player", &GameManager::SP_Player);
    t.Op("ShowLevel", &GameManager::ShowLevel);
    t.Op("HideInfoPanel", &GameManager::HideInfoPanel);
    t.Op("StartingGame", &GameManager::StartingGame);
    t.Op("ChangeLevel", &GameManager::ChangeLevel);
    t.Op("ActivateObjectiveBox", &GameManager::ActivateObjectiveBox);
    t.Op("ActivateOpenWorld", &GameManager::ActivateOpenWorld);
    t.Op("Promptmessage", &GameManager::Promptmessage);
    t.Op("Hidepromptmessage", &GameManager::Hidepromptmessage);
    t.Op("Cutscenemessage", &GameManager::Cutscenemessage);
    t.Op("ReducePlayerHealth", &GameManager::ReducePlayerHealth);
    t.Op("Transformation", &GameManager::Transformation);
    t.Op("DinoRobot", &GameManager::DinoRobot);
    t.Op("HeliMode", &GameManager::HeliMode);
    // StartLevel and HideInfoPanel schedule this operation by its name through Invoke, so a rename
    // has to reach those strings too.
    t.Op("SpawnEnemy", &GameManager::SpawnEnemy);
    t.Op("SpawnEnemyOnce", &GameManager::SpawnEnemyOnce);
    t.Op("SpawnEnemyCarAi", &GameManager::SpawnEnemyCarAi);
    t.Op("EnemyIterator", &GameManager::EnemyIterator);
}

}  // namespace game
