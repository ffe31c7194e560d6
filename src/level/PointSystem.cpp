/*
 * Start activates the saved level, copies its time limit to the clock, places the player and
 * schedules the first enemies. From then on AddToReward drives the play: it pays coins, adds
 * points, refreshes the display and spawns a replacement until the target is reached. The target
 * is read from the active level's LevelStats each time, so that reference must be set before any
 * points are shown. GameManager, TimerUI and UIManager must have their instances ready before
 * Start runs.
 */
#include "level/PointSystem.h"

#include <string>

#include "level/GameManager.h"
#include "level/LevelStats.h"
#include "common/SavedKeys.h"
#include "level/TimerUI.h"
#include "level/UIManager.h"
#include "menus/playerPreferenceManagerScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/kits/minimap/MiniMap.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

using platform::GameObject;
using platform::Prefs;
using platform::Transform;

namespace {

constexpr int kCarMode = 2;                      // the player starts in the car
constexpr int kControlsCanvas = 2;               // GameManager.canvas entry of the shared controls
constexpr platform::Color kGainColor{0, 1, 0, 1};
constexpr platform::Color kPlainColor{1, 1, 1, 1};

// Element `i` of a scene list; a missing element is a missing reference.
template <class T>
const platform::Ref<T>& At(const std::vector<platform::Ref<T>>& list, int i, const char* field) {
    // The index is checked as a signed number first, so a negative one is reported with the
    // field's name and the list's size instead of wrapping to a huge unsigned index.
    if (i < 0 || i >= static_cast<int>(list.size()))
        throw platform::MissingReference(std::string(field) + "[" + std::to_string(i) + "] does not exist (" +
                                         std::to_string(list.size()) + " assigned)");
    return list[i];
}

}  // namespace

void PointSystem::Awake() {
    instance = this;
    // PlacePlayer chooses its branch by this value, so it is read before Start.
    mode = Prefs::GetInt(keys::mode);
}

void PointSystem::Start() {
    GameManager& gm = *GameManager::instance;
    // The parent goes first, since a child cannot become active in the scene under an inactive
    // parent.
    Levels->SetActive(true);
    levelNo = Prefs::GetInt(keys::CurrentLevel);
    // The saved number counts from 0: a saved 0 picks the first child and is shown as "LEVEL: 1".
    gm.levelnotext->text = "LEVEL: " + std::to_string(levelNo + 1);
    activeLevel = Levels->transform().GetChild(levelNo)->gameObject();
    // Activated before the points are shown, because LevelStats may replace its target with the
    // free-mode one when it wakes.
    activeLevel->SetActive(true);
    levelStats = activeLevel->GetComponent<LevelStats>();
    // The limit goes to both GameManager and the clock, so the two start from the same number of
    // seconds.
    gm.targetTime = levelStats->time;
    TimerUI::instance->myTime = gm.targetTime;
    temphealth = gm.playerHealth;
    gm.healthbar->SetFillAmount(1);
    PlacePlayer();
    At(gm.canvas, kControlsCanvas, "GameManager.canvas")->SetActive(true);
    Invoke("SpawnEnemy", firstSpawnDelay);
    pointcounterbg->SetActive(true);
    ShowPoints();
}

// Moves the player to a random child of playerPosition in the open-world and car modes. In other
// modes the player stays where it is, and only the map target is set.
void PointSystem::PlacePlayer() {
    GameManager& gm = *GameManager::instance;
    Transform& starts = playerPosition->transform();
    if (mode == modes::openWorld) {
        Transform* start = starts.GetChild(engine().random().Range(0, starts.childCount()));
        // Only the position is taken here, so the player keeps its rotation; the car below takes
        // both.
        gm.activePlayer->transform().SetPosition(start->position());
        gm.activePlayer->SetActive(true);
        gm.mainCamera->SetActive(true);
        UIManager::instance->playerControls->SetActive(true);
    } else if (mode == kCarMode) {
        playercarController->SetActive(true);
        Transform* start = starts.GetChild(engine().random().Range(0, starts.childCount()));
        playercar->transform().SetPositionAndRotation(start->position(), start->rotation());
        playercar->SetActive(true);
        // From here on the car counts as the player for code that goes through GameManager,
        // including the map target set below.
        gm.activePlayer = playercar;
    }
    gm.miniMapView->SetTarget(gm.activePlayer.get());
}

// Runs once, firstSpawnDelay seconds after Start, and spawns the opening group. With
// alwaysActiveEnemies at 0 it spawns nothing.
void PointSystem::SpawnEnemy() {
    for (int i = 0; i < alwaysActiveEnemies; ++i) SpawnOne();
}

void PointSystem::SpawnEnemy_Again() { SpawnOne(); }

// Draws a spawn point and an enemy template independently, so the same point or template can come
// up twice in a row. The drawn template index stays in randomEnemy.
void PointSystem::SpawnOne() {
    platform::Random& random = engine().random();
    Transform* point = spawnPoints->GetChild(random.Range(0, spawnPoints->childCount() - 1));
    randomEnemy = random.Range(0, static_cast<int>(enemies.size()));
    // At turns an empty enemies list into an error that names the field.
    GameObject& templ = *At(enemies, randomEnemy, "enemies")->gameObject();
    platform::Instantiate(templ, point->position(), point->rotation());
}

// Each call pays the fixed coinsPerReward, whatever enemyPoints is; enemyPoints only moves the
// score towards the target.
void PointSystem::AddToReward(int enemyPoints) {
    value->SetActive(true);
    playerPreferenceManagerScript::instance->SetTotalGolds(coinsPerReward);
    gained->color = kGainColor;
    // Scheduled by name, so the string must match the operation registered below.
    Invoke("Back2OriginCOlor", flashSeconds);
    currentPoints += enemyPoints;
    ShowPoints();
    // Tested after the points are added, so the reward that reaches the target brings no
    // replacement. With a target of 100, going from 80 to 90 spawns one enemy, and going from 90
    // to 100 spawns none.
    if (currentPoints < levelStats->pointsToWin) SpawnEnemy_Again();
}

void PointSystem::Back2OriginCOlor() { gained->color = kPlainColor; }

// Rewrites both numbers from the current state, so it can be called at any time once levelStats is
// set.
void PointSystem::ShowPoints() {
    engine().log().Info("CurrentPoints" + std::to_string(currentPoints));
    totalPTS->text = std::to_string(levelStats->pointsToWin);
    gained->text = std::to_string(currentPoints);
}

MECHA_COMPONENT(PointSystem) {
    t.Field("playerPosition", &PointSystem::playerPosition);
    t.Field("spawnPoints", &PointSystem::spawnPoints);
    t.Field("enemies", &PointSystem::enemies);
    t.Field("randomEnemy", &PointSystem::randomEnemy);
    t.Field("alwaysActiveEnemies", &PointSystem::alwaysActiveEnemies);
    t.Field("gained", &PointSystem::gained);
    t.Field("totalPTS", &PointSystem::totalPTS);
    t.Field("currentPoints", &PointSystem::currentPoints);
    t.Field("levelStats", &PointSystem::levelStats);
    t.Field("Levels", &PointSystem::Levels);
    t.Field("activeLevel", &PointSystem::activeLevel);
    t.Field("levelNo", &PointSystem::levelNo);
    t.Field("temphealth", &PointSystem::temphealth);
    t.Field("pointcounterbg", &PointSystem::pointcounterbg);
    t.Field("value", &PointSystem::value);
    t.Field("playercar", &PointSystem::playercar);
    t.Field("playercarController", &PointSystem::playercarController);
    t.Field("mode", &PointSystem::mode);
    t.Field("countenemyspawner", &PointSystem::countenemyspawner);
    t.Field("num", &PointSystem::num);
    t.Field("spawnCounter", &PointSystem::spawnCounter);
    t.Field("spOnce", &PointSystem::spOnce);
    t.Field("count", &PointSystem::count);
    t.Field("levelenemydeadcount", &PointSystem::levelenemydeadcount);
    t.Field("points", &PointSystem::points);
    t.Op("SpawnEnemy", &PointSystem::SpawnEnemy);
    t.Op("SpawnEnemy_Again", &PointSystem::SpawnEnemy_Again);
    t.Op("AddToReward", &PointSystem::AddToReward);
    t.Op("Back2OriginCOlor", &PointSystem::Back2OriginCOlor);
    t.Op("ShowPoints", &PointSystem::ShowPoints);
}

}  // namespace game
