// Every receiver the player can hurt: its health and bar, what a kill pays
// and counts in each game mode, the effects and wreck it leaves, and when its
// body goes. Each case hits once without killing, then twice lethally in one
// frame (a kill is reported once however many lethal hits land).
#include <cmath>
#include <functional>
#include <limits>

#include "EnemyRig.h"
#include "enemies/CarDamage.h"
#include "enemies/CarDamageAi.h"
#include "enemies/CarDamageNew.h"
#include "enemies/CiviliansAI.h"
#include "enemies/EnemyCarAI.h"
#include "enemies/EnemyFireGrounded.h"
#include "enemies/EnemyFireGroundedRobot.h"
#include "enemies/EnemyRobotShooter.h"
#include "enemies/EnemyTank.h"
#include "enemies/MuscleCarHealthFunctionality.h"
#include "enemies/TurretFireGrounded.h"
#include "enemies/ZombieAI.h"
#include "level/SpawnLocation.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Slider.h"

namespace enemytest {
namespace {

// NaN is unequal to everything, itself included, so this marker has to be tested with std::isnan
// and never with ==. Zero could not serve, since 0 is a real amount in the civilian's row.
constexpr float kNoBar = std::numeric_limits<float>::quiet_NaN();

// How a test reaches one receiver.
struct Target {
    // Deals one hit of the given amount; the civilian's version ignores the amount because
    // GetDamage takes none.
    std::function<void(float)> hit;
    // Called only when barAfterFirst is a number. A row that returns null here must therefore use
    // kNoBar, or the empty std::function would throw.
    std::function<float()> bar;  // the bar's fill or slider value; null when it has none
};

// What a kill does in one mode.
struct Report {
    // Also the number of coins expected, as each point is checked as a coin too.
    int points;
    int kills;      // counted toward the task (and on the HUD's kill counter)
    bool replaced;  // a replacement robot 7 s later
    bool voice;
};

// One row of the table. Its hits must fit its health: firstHit has to leave some, and lethalHit
// has to cover the rest, as with 100, 40 and 60 for the robot.
struct Case {
    const char* name;
    float health;  // the receiver's starting health
    float firstHit;       // kNoBar: no hit before the lethal ones
    float barAfterFirst;  // kNoBar when it shows none
    float lethalHit;      // dealt twice in one frame
    // Indexed by position, not by mode number: mode 3 is found at index 2.
    Report reports[3];    // modes 0 (classic), 1 (open world), 3 (free)
    // Counted over all the hits of the case. A receiver that repeats its blast on the second
    // lethal hit therefore lists 2, while its wreck stays at 1.
    std::vector<std::pair<const char*, int>> copies;  // template copies right after the kill
    float removedAfter;   // 0: at the end of the kill's frame; > 0: that much later; < 0: stays
    // Runs before Enter(), so the components are fully wired when play starts.
    std::function<Target(EnemyRig&, GameObject*, const Case&)> build;
};

// A bar in health units: with max set to the full health, a gunner of 100 hit for 30 shows 70.
Slider* RawBar(EnemyRig& rig, GameObject* enemy, float max) {
    auto* s = rig.Make("Bar", enemy)->AddComponent<Slider>();
    s->maxValue = max;
    return s;
}
// A bar that shows a fraction from 0 to 1, so its rows expect values such as 0.6 rather than plain
// health.
Image* FillBar(EnemyRig& rig, GameObject* enemy) { return rig.Make("Bar", enemy)->AddComponent<Image>(); }

// Works for any receiver with ReduceEnemyHealth(float). The lambda holds its own copy of the Ref,
// so it stays usable after this function returns.
template <class T>
std::function<void(float)> Hits(T* receiver) {
    Ref<T> r(receiver);
    return [r](float d) { r->ReduceEnemyHealth(d); };
}

// For kinds whose kill only pays: nothing is counted toward the task and no replacement comes,
// whatever the mode.
const Report kPays(int points, bool voice = false) { return {points, 0, false, voice}; }

// The table is a local static, built on the first call. The suite registration below already asks
// for its size while globals are being initialised, and this way it cannot find the table unbuilt.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"EnemyRobot", 100, 40, 0.6f, 60,
         {{500, 0, true, true}, {0, 1, false, true}, {500, 0, true, true}},
         {{"Blast", 2}, {"CoinBlast", 1}, {"Wreck", 1}}, 0,
         [](EnemyRig& rig, GameObject* e, const Case& c) {
             auto* shooter = e->AddComponent<game::EnemyRobotShooter>();
             shooter->SetEnabled(false);
             shooter->isTarget = true;  // it has noticed the player
             e->AddComponent<game::SpawnLocation>()->spawnIndex = 3;
             auto* health = e->AddComponent<game::EnemyFireGroundedRobot>();
             // 100 - 40 leaves 60, shown as 0.6 on the bar; the lethal 60 then reaches exactly 0.
             health->enemyHealth = c.health;
             health->eRS = shooter;
             Image* bar = FillBar(rig, e);
             health->healthSlider = bar;
             health->blast = rig.templates["Blast"];
             health->coinblast = rig.templates["CoinBlast"];
             health->destroyedEnemy = rig.templates["Wreck"];
             return Target{Hits(health), [bar] { return bar->fillAmount(); }};
         }},
        {"Turret", 200, 50, 1.0f, 200,  // the bar's full value is 100, not the turret's health
         {kPays(150, true), kPays(150, true), kPays(150, true)},
         {{"Blast", 2}, {"Wreck", 1}}, 0,
         [](EnemyRig& rig, GameObject* e, const Case& c) {
             auto* turret = e->AddComponent<game::TurretFireGrounded>();
             // After the first hit 150 is left, more than the bar's full value of 100, so the fill
             // is still 1.0.
             turret->enemyHealth = c.health;
             Image* bar = FillBar(rig, e);
             turret->healthfiller = bar;
             turret->mainCanvas = bar->gameObject();
             turret->blast = rig.templates["Blast"];
             turret->destroyedEnemy = rig.templates["Wreck"];
             turret->destroyPoints = 150;
             return Target{Hits(turret), [bar] { return bar->fillAmount(); }};
         }},
        {"CarThatRecovers", 40, 10, kNoBar, 100,
         {kPays(70), kPays(70), kPays(70)},
         {{"Blast", 1}}, -1,
         [](EnemyRig& rig, GameObject* e, const Case&) {
             e->tag = "Car";
             e->AddComponent<Rigidbody>();
             // Its health is not set, so the row's 40 has to match the component's default. The
             // second lethal hit meets a burning car and makes no second blast, hence one copy.
             auto* car = e->AddComponent<game::CarDamage>();
             car->blast = rig.templates["Blast"];
             car->destroyPoints = 70;
             return Target{Hits(car), nullptr};
         }},
        {"EnemyCarPaying", 80, 20, 0.75f, 60,
         {{500, 0, false, false}, {0, 1, false, false}, {500, 0, false, false}},
         {{"Blast", 2}, {"Wreck", 1}}, 0,
         [](EnemyRig& rig, GameObject* e, const Case& c) {
             auto* car = e->AddComponent<game::CarDamageAi>();
             // This bar is scaled by the starting health, unlike the turret's: 60 left of 80 gives
             // 0.75.
             car->health = c.health;
             // Decides what the kill is worth: with it the car pays 500 in modes 0 and 3 and
             // counts as a kill in mode 1; without it, as in the next row, it counts in every mode
             // and pays nothing.
             car->carenemy = true;
             Image* bar = FillBar(rig, e);
             car->healthbar = bar;
             car->blast = {rig.templates["Blast"]};
             // All seven entries are filled, so whichever one is drawn exists. The draw varies, so
             // the row lists no counts for the Extra templates.
             for (int i = 0; i < 7; ++i) car->Effectblast.push_back(rig.templates["Extra" + std::to_string(i)]);
             car->destroyedCar = rig.templates["Wreck"];
             return Target{Hits(car), [bar] { return bar->fillAmount(); }};
         }},
        {"EnemyCarCounting", 40, 10, 0.75f, 30,
         {{0, 1, false, false}, {0, 1, false, false}, {0, 1, false, false}},
         {{"Blast", 2}, {"Wreck", 1}}, 0,
         [](EnemyRig& rig, GameObject* e, const Case&) {
             // Health and carenemy keep their defaults: 30 left of 40 gives 0.75, and the kill is
             // counted, not paid.
             auto* car = e->AddComponent<game::CarDamageAi>();
             Image* bar = FillBar(rig, e);
             car->healthbar = bar;
             car->blast = {rig.templates["Blast"]};
             for (int i = 0; i < 7; ++i) car->Effectblast.push_back(rig.templates["Extra" + std::to_string(i)]);
             car->destroyedCar = rig.templates["Wreck"];
             return Target{Hits(car), [bar] { return bar->fillAmount(); }};
         }},
        {"Vehicle", 40, 10, kNoBar, 30,
         {kPays(90), kPays(90), kPays(90)},
         {{"Blast", 2}, {"Wreck", 1}}, 0,
         [](EnemyRig& rig, GameObject* e, const Case&) {
             e->tag = "TrafficCar";
             // Default health again: 40 - 10 leaves 30, which the lethal 30 brings to exactly 0.
             auto* car = e->AddComponent<game::CarDamageNew>();
             car->blast = rig.templates["Blast"];
             car->destroyedCar = rig.templates["Wreck"];
             car->destroyPoints = 90;
             return Target{Hits(car), nullptr};
         }},
        {"ArmedCar", 50, 10, kNoBar, 40,
         {kPays(0), kPays(0), kPays(0)},
         {{"Blast", 1}}, 2.5f,
         [](EnemyRig& rig, GameObject* e, const Case& c) {
             e->AddComponent<AudioSource>();
             e->AddComponent<game::EnemyCarAI>();
             // The same component as in the next row with another outcome: here one blast for both
             // lethal hits and a body that stays for 2.5 s.
             auto* car = e->AddComponent<game::MuscleCarHealthFunctionality>();
             car->EnemyHealth = c.health;
             car->HealthCanvas = rig.Make("HealthCanvas", e);
             car->BlastObject = rig.templates["Blast"];
             car->BlastLocation = rig.Make("BlastLocation", e);
             car->TriggerCollider = e->AddComponent<BoxCollider>();
             car->BodyCollider = rig.Make("Body", e)->AddComponent<BoxCollider>();
             return Target{Hits(car), nullptr};
         }},
        {"ArmedVehicle", 50, 10, kNoBar, 40,
         {kPays(0), kPays(0), kPays(0)},
         {{"Wreck", 1}}, 0,
         [](EnemyRig& rig, GameObject* e, const Case& c) {
             // Tagged as a vehicle and given a wreck but no blast, canvas or colliders; the body
             // is replaced by the wreck in the frame of the kill.
             e->tag = "Vehicle";
             auto* car = e->AddComponent<game::MuscleCarHealthFunctionality>();
             car->EnemyHealth = c.health;
             car->DestroyedCar = rig.templates["Wreck"];
             return Target{Hits(car), nullptr};
         }},
        {"Gunner", 100, 30, 70, 70,
         {kPays(120), kPays(120), kPays(120)},
         {}, 2,
         [](EnemyRig& rig, GameObject* e, const Case& c) {
             auto* gunner = e->AddComponent<game::EnemyFireGrounded>();
             gunner->enemyHealth = c.health;
             gunner->maxRange = 0;  // never in range: the test is its health
             // The slider's maximum follows the row's health, so the expected 70 is simply 100 -
             // 30.
             Slider* bar = RawBar(rig, e, c.health);
             gunner->healthSlider = bar;
             gunner->mainCanvas = bar->gameObject();
             gunner->destroyPoints = 120;
             return Target{Hits(gunner), [bar] { return bar->value(); }};
         }},
        {"Tank", 300, 100, 200, 200,
         {kPays(300), kPays(300), kPays(300)},
         {{"Blast", 1}, {"Wreck", 1}}, 0,
         [](EnemyRig& rig, GameObject* e, const Case& c) {
             auto* tank = e->AddComponent<game::EnemyTank>();
             // 300 - 100 leaves 200, which is both the slider's expected value and the lethal hit.
             tank->tankHealth = c.health;
             Slider* bar = RawBar(rig, e, c.health);
             tank->healthSlider = bar;
             tank->blast = rig.templates["Blast"];
             tank->destroyedMesh = rig.templates["Wreck"];
             tank->destroyPoints = 300;
             return Target{Hits(tank), [bar] { return bar->value(); }};
         }},
        {"CivilianAtZeroHealth", 0, kNoBar, kNoBar, 0,  // every hit of a civilian at 0 is lethal; the first pays
         {kPays(25), kPays(25), kPays(25)},
         {}, 2.5f,
         [](EnemyRig& rig, GameObject* e, const Case& c) {
             e->AddComponent<NavMeshAgent>();
             auto* civilian = e->AddComponent<game::CiviliansAI>();
             civilian->path = &rig.Make("Path", rig.root)->transform();
             // The path needs a point of its own, a child object, because the civilian is given a
             // path to follow before play starts.
             rig.Make("P0", civilian->path->gameObject());
             civilian->health = c.health;
             civilian->destroyPoints = 25;
             civilian->agent = e->GetComponent<NavMeshAgent>();
             civilian->rb = e->AddComponent<Rigidbody>();
             civilian->myAnim = e->AddComponent<Animator>();
             Ref<game::CiviliansAI> r(civilian);
             // The amount is dropped: GetDamage takes no argument, so the row's lethalHit of 0 has
             // no effect on the outcome.
             return Target{[r](float) { r->GetDamage(); }, nullptr};
         }},
        {"Zombie", 100, 40, kNoBar, 60,
         {kPays(60), kPays(60), kPays(60)},
         {{"Blood", 1}}, 3,
         [](EnemyRig& rig, GameObject* e, const Case& c) {
             for (int i = 0; i < 3; ++i) rig.Make("Part" + std::to_string(i), e);
             e->AddComponent<NavMeshAgent>();
             e->AddComponent<Animator>();
             auto* zombie = e->AddComponent<game::ZombieAI>();
             zombie->enemyHealth = c.health;
             // As for the gunner, a range of 0 keeps its attack out of a test of its health.
             zombie->maxRange = 0;
             // One copy for three hits: the 40 that does not kill draws blood, and the two lethal
             // hits add none.
             zombie->bloodeffect = rig.templates["Blood"];
             zombie->destroyPoints = 60;
             return Target{Hits(zombie), nullptr};
         }},
    };
    return cases;
}

// The parameter pairs an index into Cases() with a game mode.
class Receivers : public EnemyRig, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(Receivers, HealthBarDeathAndKillReport) {
    const Case& c = Cases()[std::get<0>(GetParam())];
    const int mode = std::get<1>(GetParam());
    // Turns modes 0, 1 and 3 into columns 0, 1 and 2; any mode other than 0 or 1 would read the
    // free-mode column.
    const Report& expect = c.reports[mode == 0 ? 0 : mode == 1 ? 1 : 2];
    for (int i = 0; i < 3; ++i) AddSpawnPoint({100.0f + 10 * i, 0, 0});
    GameObject* enemy = Enemy(c.name, {2, 0, 3});
    // This Ref and the marker's turn false when their objects are destroyed, so they can be asked
    // after the body is gone.
    Ref<GameObject> alive(enemy);
    Ref<MiniMapMarker> marker(enemy->GetComponent<MiniMapMarker>());
    const Target target = c.build(*this, enemy, c);
    Enter(mode);
    // Read after Enter(), so the later check measures only the change the kill makes.
    const int robotsBefore = gm->num;

    if (!std::isnan(c.firstHit)) {
        target.hit(c.firstHit);
        if (!std::isnan(c.barAfterFirst)) EXPECT_FLOAT_EQ(target.bar(), c.barAfterFirst);
        EXPECT_EQ(ui->currentPoints, 0) << "a hit that does not kill pays nothing";
    }

    target.hit(c.lethalHit);
    // No Frame() between the two hits: a body is removed at the end of the frame, so the second
    // hit still finds the dead receiver in place.
    target.hit(c.lethalHit);
    // Checked before any time passes, since effects and wrecks may remove themselves later.
    for (const auto& [name, count] : c.copies) EXPECT_EQ(Copies(name), count) << name;
    EXPECT_EQ(ui->currentPoints, expect.points);
    EXPECT_EQ(Coins(), expect.points) << "the points are coins as well";
    EXPECT_EQ(gm->robotdestroycounter, expect.kills);
    EXPECT_EQ(tracker->EnemyKillCountIterator, expect.kills);
    EXPECT_EQ(VoicePending(), expect.voice);
    // The robot count drops by one in modes 0 and 3, the same modes in which a replacement is
    // expected; in mode 1 it stays.
    if (std::string(c.name) == "EnemyRobot") EXPECT_EQ(gm->num, robotsBefore - (mode == 1 ? 0 : 1));

    Frame();
    if (c.removedAfter == 0) EXPECT_FALSE(alive) << "removed in the frame of the kill";
    if (c.removedAfter > 0) {
        EXPECT_TRUE(alive);
        // The extra 0.1 s steps past the moment of removal, so the check does not depend on the
        // exact frame.
        Run(c.removedAfter + 0.1f);
        EXPECT_FALSE(alive);
    }
    if (c.removedAfter < 0) {
        Run(1);
        EXPECT_TRUE(alive);
    }
    // Once a body is gone its mini-map marker must be gone too; the ArmedVehicle row makes no
    // claim about its marker.
    if (!alive && std::string(c.name) != "ArmedVehicle") EXPECT_FALSE(marker);
    // Long enough to pass the 7 s wait for a replacement robot, and also the 3 s after which the
    // recovering car is back, which must not pay a second time.
    Run(7.5f);
    EXPECT_EQ(Copies("Replacement"), expect.replaced ? 1 : 0);
    EXPECT_EQ(ui->currentPoints, expect.points) << "nothing more is paid later";
    // Fails the case if anything logged an exception along the way, even when all the numbers
    // above came out right.
    for (const LogLine& line : engine.log().Lines())
        EXPECT_EQ(line.text.find("exception in"), std::string::npos) << line.text;
}

// Each row runs in each of the three modes, so a new row in Cases() is picked up without a change
// here.
INSTANTIATE_TEST_SUITE_P(AllKinds, Receivers,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(Cases().size())),
                                            ::testing::Values(0, 1, 3)),
                         [](const auto& info) {
                             // Gives names such as EnemyRobot_mode0. GoogleTest needs them unique
                             // and made of letters, digits and underscores, so the row names must
                             // be too.
                             return std::string(Cases()[std::get<0>(info.param)].name) + "_mode" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace enemytest
