#pragma once
// The heart of the gameplay scene. It reads the player's choices from saved
// progress, activates the chosen level and the robot form, places the player,
// shows the level's title and objective and reports the start of play. It
// also keeps the player's health, runs the changes between the robot and its
// helicopter, car and beast forms, and spawns the classic enemy waves.
//
// Every level of every mode is an inactive child of `Levels` (classic; child
// 0 doubles as the free-mode level) or `OpenWorldLevels` (tasks); child i is
// level i, counted from 0. Titles show levelNo + 1, analytics names levelNo.
//
// Its Start runs before UIManager's (a lower priority number), so the HUD
// bars it shows are hidden again by UIManager's own start.
//
// A scene chooses where its classic level comes from: `levelKey` is the saved
// 0-based level ("CurrentLevel" in the city). The Outskirts, the second map,
// reads the alternate level list's "Level" and sets `classicOnly`: it has
// classic levels only, so a saved open-world or free "mode" left by the city
// is put back to classic as the scene starts (everything that reads "mode"
// during play then agrees with it).
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"

namespace platform {
class AudioClip;
class AudioSource;
class Image;
class MiniMap;
class Text;
}  // namespace platform

namespace game {

struct FormChange;
class LevelStats;
class LevelStatistics;

class GameManager : public platform::Behaviour {
public:
    using ObjectRef = platform::Ref<platform::GameObject>;
    using TextRef = platform::Ref<platform::Text>;

    // Runs before UIManager (-90) among the before-first-frame steps.
    static constexpr int kPriority = -100;
    // Form codes of Transformation.
    enum Form { RobotToHeli = 0, HeliToRobot = 1, RobotToCar = 2, CarToRobot = 3, RobotToBeast = 4, BeastToRobot = 5 };
    // A wave draws a spawn point at most this often before it settles for the
    // drawable point farthest from the player.
    static constexpr int kMaxSpawnDraws = 32;
    // Spawn points this close to the player are drawn again.
    static constexpr float kMinSpawnDistance = 50;

    // First created wins; a destroyed one from an earlier load counts as none.
    static inline platform::Ref<GameManager> instance;

    ObjectRef bars;
    std::vector<ObjectRef> canvas;  // 0 robot controls, 1 always shown, 2 shared controls
    platform::Ref<platform::Transform> generalUI;
    ObjectRef car_Canvas;
    ObjectRef heli_canvas;
    ObjectRef dino_canvas;
    ObjectRef heliCamera;
    ObjectRef mainCamera;
    ObjectRef car_Camera;
    ObjectRef dino_Camera;
    ObjectRef robotPlayer;
    ObjectRef Heliplayer;
    ObjectRef carPlayer;
    ObjectRef dinoPlayer;
    ObjectRef transformAnim;
    ObjectRef car_T_Anim;
    ObjectRef lion_Anim;
    ObjectRef blast;
    ObjectRef Levels;
    ObjectRef OpenWorldLevels;
    int num = 0;
    ObjectRef activeLevel;
    ObjectRef activePlayer;
    ObjectRef playerPosition;
    platform::Ref<LevelStats> levelStats;
    platform::Ref<LevelStatistics> LevelMg;
    int totalXP = 0;
    platform::Ref<platform::Image> healthbar;
    bool gameOver = false;
    bool deadOnce = true;
    bool isTransforming = false;
    int player_num = 0;
    int levelNo = 0;
    float playerHealth = 0;
    float temphealth = 0;
    float targetTime = 0;
    int alwaysActiveEnemies = 0;
    int enemyCounter = 0;
    int randomEnemy = 0;
    platform::Ref<platform::Transform> spawnPoints;
    std::vector<ObjectRef> enemies;
    std::vector<ObjectRef> Enemies_OpenWorld;
    std::vector<ObjectRef> FlyingEnemy;
    std::vector<ObjectRef> CarSpawnAi;
    ObjectRef miniMap;
    platform::Ref<platform::MiniMap> miniMapView;
    std::vector<platform::Ref<platform::AudioClip>> transformAudio;
    platform::Ref<platform::AudioSource> myAudio;
    TextRef levelnotext;
    ObjectRef timer;
    ObjectRef QuestTime;
    ObjectRef Calling;
    int robotselection = 0;
    ObjectRef levelcompletesound;
    ObjectRef levelfailedsound;
    TextRef enemydestroyer;
    TextRef totalenemy;
    int robotdestroycounter = 0;
    ObjectRef Levelinfopanel;
    TextRef Levelinfopaneltext;
    ObjectRef openworldinfopanel;
    TextRef openworldpaneltext;
    int mode = 0;
    std::string levelKey = "CurrentLevel";
    bool classicOnly = false;
    int custom = 0;
    ObjectRef levelbar;
    ObjectRef openworldbar;
    ObjectRef freemodebar;
    ObjectRef bosscoming;
    bool spawnOnce = true;
    int spawnCounter = 0;
    bool spOnce = false;
    TextRef messagetext;
    ObjectRef messageprompt;
    TextRef cutscenetext;
    ObjectRef cutscenedialogue;

    void Awake() override;
    void Start() override;

    // ---- Level set-up and flow -----------------------------------------
    void StartLevel();
    void SP_Player();
    void ShowLevel();
    void HideInfoPanel();
    void StartingGame();
    void ChangeLevel();
    void ActivateObjectiveBox(std::string message);
    void ActivateOpenWorld(std::string message);
    void Promptmessage(std::string message);
    void Hidepromptmessage();
    void Cutscenemessage(std::string message);
    // Types `instruction` into the objective box, one character per 0.04 s.
    platform::Coroutine Typer(std::string instruction);

    // ---- Health and forms ----------------------------------------------
    void ReducePlayerHealth(float damage);
    void Transformation(int player);
    platform::Coroutine Conversion(float time);
    // A level played as the dinosaur or the helicopter: the form shows at
    // once, without a change, where the form in play stands (at the level's
    // start, not at the form's place in the rig at the city's centre).
    void DinoRobot();
    void HeliMode();

    // ---- Enemy spawning ------------------------------------------------
    void SpawnEnemy();
    void SpawnEnemyOnce(int spawnValue);
    void SpawnEnemyCarAi();
    ObjectRef GetEnemyWithID(int enemiyID);
    void EnemyIterator();

private:
    void TakePlaceOfFormInPlay(const ObjectRef& form);
    // A form change's switches at its start or at its end (after its wait).
    enum class Stage { AtOnce, AtEnd };
    void SetFormSlots(const FormChange& change, Stage stage);
    // The child of `container` that plays level `index`: the nearest existing
    // one when the saved index has none (logged). Empty without children.
    ObjectRef LevelChild(const ObjectRef& container, const char* containerName, int index);
    void ShowKillCounter();
    // Index of a spawn point for a wave enemy, or -1 without spawn points.
    int DrawWaveSpawnPoint();

    bool reportedNoSpawnPoints_ = false;
};

}  // namespace game
