// The shipped city and its generator: the generator is deterministic and its
// committed output is current; the data passes the data check; every place a
// level uses is reachable on the nav-mesh from the player's start; static
// colliders do not interpenetrate; traffic lanes are closed loops on the
// streets.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "level/LevelStatistics.h"
#include "level/AutoPathDrawer.h"
#include "level/EnemyInstantiatePosition.h"
#include "platform/kits/traffic/TrafficCar.h"
#include "platform/kits/traffic/TrafficLane.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/DataCheck.h"

namespace worldtest {
namespace {

namespace fs = std::filesystem;
namespace modes = game::modes;

// Binary mode keeps the bytes exactly as stored, which the same-bytes comparison needs. A file
// that cannot be opened reads as empty text.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the generator into `out`; its exit status.
int Generate(const fs::path& out, const std::string& seed = "") {
    fs::create_directories(out);
    // With no seed given the option is left out, so the generator uses its own default. Only
    // standard output is discarded; error messages still reach the test log.
    const std::string cmd = "python3 '" + (fs::path(MECHA_SOURCE_DIR) / "tools/worldgen.py").string() + "' --out '" +
                            out.string() + "'" + (seed.empty() ? "" : " --seed " + seed) + " > /dev/null";
    // The value is the raw status from the system call, not a plain exit code, so callers only
    // compare it with 0.
    return std::system(cmd.c_str());
}

// Returns the listed paths relative to `root`, in file order, skipping blank lines and # lines. A
// missing manifest gives an empty list, which the size check in the generator test catches.
std::vector<std::string> Manifest(const fs::path& root) {
    std::vector<std::string> files;
    std::ifstream in(root / "tools/worldgen.manifest");
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') files.push_back(line);
    return files;
}

// The process id keeps test programs running side by side out of each other's folders. The folder
// is cleared but not created; Generate or the caller makes it.
fs::path Scratch(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("mecha-worldgen-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    return dir;
}

TEST(Generator, SameSeedSameBytesAndTheCommittedOutputIsCurrent) {
    // Runs a and b use the default seed and must agree with each other and with the committed
    // files; c uses seed 7 and serves only to show that the seed has an effect.
    const fs::path a = Scratch("a"), b = Scratch("b"), c = Scratch("c");
    ASSERT_EQ(Generate(a), 0);
    ASSERT_EQ(Generate(b), 0);
    ASSERT_EQ(Generate(c, "7"), 0);
    const std::vector<std::string> files = Manifest(a);
    // Guards the loop below: with an empty manifest it would compare nothing and pass.
    ASSERT_GT(files.size(), 3u);
    EXPECT_EQ(files, Manifest(b));
    // Comparing the manifests first also catches a file that was added or dropped, which comparing
    // contents alone could miss.
    EXPECT_EQ(files, Manifest(fs::path(MECHA_SOURCE_DIR)));
    bool seedMatters = false;
    for (const std::string& f : files) {
        const std::string text = ReadFile(a / f);
        EXPECT_EQ(text, ReadFile(b / f)) << f << " differs between two runs with the same seed";
        EXPECT_EQ(text, ReadFile(fs::path(MECHA_SOURCE_DIR) / f))
            << f << " is not what the generator makes: run tools/worldgen.py and commit its output";
        // One differing file is enough, since some outputs may rightly be the same for every seed.
        if (text != ReadFile(c / f)) seedMatters = true;
    }
    EXPECT_TRUE(seedMatters) << "another seed made the same city";
    for (const fs::path& d : {a, b, c}) fs::remove_all(d);
}

TEST(Generator, NeverOverwritesAHandMadeFile) {
    const fs::path out = Scratch("handmade");
    fs::create_directories(out / "data/prefabs");
    const std::string mine = "{\"name\": \"Levels\", \"children\": []}\n";
    // The output folder has no manifest yet, so nothing marks this file as the generator's own,
    // although it sits at a path the generator wants to write.
    std::ofstream(out / "data/prefabs/Levels.json") << mine;
    EXPECT_NE(Generate(out), 0);
    EXPECT_EQ(ReadFile(out / "data/prefabs/Levels.json"), mine);
    // The refusal must come before the first write. A run that stopped halfway would leave a
    // mixture of old and new files.
    EXPECT_FALSE(fs::exists(out / "data/prefabs/City.json")) << "a refused run wrote some files";
    // Files it wrote itself it rewrites, and files beside them it leaves alone.
    fs::remove(out / "data/prefabs/Levels.json");
    // This name is not one the generator produces, so the file must survive both runs below
    // unchanged.
    std::ofstream(out / "data/prefabs/Tuned.json") << mine;
    // The first run fills the folder; the second finds files already there and must recognise them
    // as its own instead of refusing.
    ASSERT_EQ(Generate(out), 0);
    ASSERT_EQ(Generate(out), 0);
    EXPECT_EQ(ReadFile(out / "data/prefabs/Tuned.json"), mine);
    fs::remove_all(out);
}

TEST(ShippedData, PassesTheDataCheck) {
    const std::vector<std::string> faults = ValidateDataFolder(kData);
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << all;
    // The same through the game's own command.
    const std::string cmd = std::string("'") + MECHA_BINARY + "' --check-data --data '" + kData.string() + "' 2>&1";
    // The command joins standard error to standard output, so whatever the game complains about
    // appears in the failure message.
    FILE* pipe = ::popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, pipe)) out += buf;
    EXPECT_EQ(::pclose(pipe), 0) << out;
    // Searching backwards from position 0 can only match at the start, so this checks that the
    // output begins with the success line.
    EXPECT_EQ(out.rfind("data ok: ", 0), 0u) << out;
}

// ---- The loaded city ------------------------------------------------------------------

class City : public World {};

// Every place a level sends the player or an enemy, with what it is.
std::vector<std::pair<std::string, Vector3>> PlacesInPlay(World& w, Engine& engine) {
    std::vector<std::pair<std::string, Vector3>> out;
    auto add = [&](Transform* t) { out.emplace_back(t->Path(), t->position()); };
    auto addChildren = [&](const std::string& path) {
        GameObject* go = engine.FindByPath(path);
        // A missing container adds nothing and is not reported here; the caller's minimum number
        // of places notices a large loss.
        if (!go) return;
        for (int i = 0; i < go->transform().childCount(); ++i) add(go->transform().GetChild(i));
    };
    addChildren("/City/SpawnPoints");
    addChildren("/City/PlayerStarts");
    addChildren("/City/TaskPlaces");
    GameObject* paths = engine.FindByPath("/City/CivilianPaths");
    for (int i = 0; paths && i < paths->transform().childCount(); ++i)
        addChildren(paths->transform().GetChild(i)->Path());
    // Classic levels' spawners; tasks' starts, targets, checkpoints and spawners.
    for (const char* container : {"/World/Levels", "/World/OpenWorldLevels"}) {
        GameObject* c = engine.FindByPath(container);
        for (int i = 0; c && i < c->transform().childCount(); ++i) {
            Transform* level = c->transform().GetChild(i);
            // An explicit stack walks the whole subtree of a level, so spawners and markers are
            // found at any depth. The order of visits does not matter to the callers.
            std::vector<Transform*> stack{level};
            while (!stack.empty()) {
                Transform* t = stack.back();
                stack.pop_back();
                GameObject* go = t->gameObject();
                // A place is recognised by a spawner component, by one of two marker names, or by
                // having a collider, as checkpoints do. An object matching several of these is
                // still added once.
                if (go->GetComponent<game::EnemyInstantiatePosition>() || go->name == "PlayerStart" ||
                    go->name == "Target" || go->GetComponent<platform::Collider>())
                    add(t);
                for (int k = 0; k < t->childCount(); ++k) stack.push_back(t->GetChild(k));
            }
        }
    }
    // The rooftops with stairs up to them.
    std::vector<Transform*> stack{&engine.FindByPath("/City")->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        for (int k = 0; k < t->childCount(); ++k) stack.push_back(t->GetChild(k));
        // Stairs lead to the roof of the building they are part of, so the search moves to the
        // parent and looks among the siblings of the stairs. Stairs without a parent name no
        // building and are skipped.
        if (t->gameObject()->name.find("Stairs") == std::string::npos || !t->parent()) continue;
        Transform* building = t->parent();
        for (int k = 0; k < building->childCount(); ++k) {
            Transform* body = building->GetChild(k);
            const auto* c = body->gameObject()->GetComponent<platform::BoxCollider>();
            if (!c || body == t) continue;
            if (body->gameObject()->name != "Body" && body->gameObject()->name != "Shed") continue;
            // The roof point is the middle of the box at its top face: a body reaching from y = 0
            // to y = 12 gives a target at y = 12. A building with two stairs objects has its roof
            // listed twice.
            const Bounds b = c->bounds();
            out.emplace_back(body->Path() + " (roof)", Vector3{b.center().x, b.max.y, b.center().z});
        }
    }
    (void)w;
    return out;
}

TEST_F(City, EveryPlaceInPlayIsReachableFromThePlayersStart) {
    Play(modes::classic, 0);
    NavMeshSystem& nav = engine.System<NavMeshSystem>();
    // Builds the mesh explicitly, so the path queries below run on one known to be complete.
    nav.Build();
    ASSERT_TRUE(nav.isBuilt());
    EXPECT_GT(nav.lastBuild().polygons, 100);
    const std::vector<std::pair<std::string, Vector3>> places = PlacesInPlay(*this, engine);
    // The minimum counts keep this test from passing merely because containers were renamed and
    // few places were collected.
    ASSERT_GT(places.size(), 200u);
    const auto roofs = std::count_if(places.begin(), places.end(),
                                     [](const auto& p) { return p.first.find("(roof)") != std::string::npos; });
    EXPECT_GE(roofs, 15) << "rooftops with stairs";
    // Failures are gathered into one string, so a single run names every unreachable pair instead
    // of stopping at the first.
    std::string unreachable;
    NavMeshPath path;
    for (Transform* start : Children("/City/PlayerStarts")) {
        for (const auto& [name, p] : places) {
            const bool found = NavMesh::CalculatePath(start->position(), p, NavMesh::AllAreas, path);
            // Finding a path is not enough: it must be complete and end within 1 m of the target,
            // measured separately on the ground plane and in height. A path ending in the street
            // directly below a 12 m roof is 0 m away horizontally but 12 m off in height, and
            // fails.
            const bool reaches = found && path.status == NavMeshPathStatus::PathComplete && !path.corners.empty() &&
                                 glm::distance(Vector2(path.corners.back().x, path.corners.back().z),
                                               Vector2(p.x, p.z)) < 1.0f &&
                                 std::abs(path.corners.back().y - p.y) < 1.0f;
            if (!reaches) unreachable += start->gameObject()->name + " -> " + name + "\n";
        }
    }
    EXPECT_EQ(unreachable, "");
}

TEST_F(City, StaticCollidersDoNotInterpenetrate) {
    Play(modes::classic, 0);
    struct Box {
        std::string name;
        Vector3 lo, hi;
    };
    std::vector<Box> boxes;
    std::vector<Transform*> stack;
    for (Transform* root : engine.SceneRoots()) stack.push_back(root);
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        for (int k = 0; k < t->childCount(); ++k) stack.push_back(t->GetChild(k));
        GameObject* go = t->gameObject();
        if (!go->activeInHierarchy()) continue;
        for (BoxCollider* c : go->GetComponents<BoxCollider>()) {
            // Triggers are meant to overlap things, and colliders with a body can move, so only
            // fixed, solid boxes are compared.
            if (c->isTrigger || !c->isStatic(true) || c->attachedRigidbody()) continue;
            const Bounds b = c->bounds();
            boxes.push_back({t->Path(), b.min, b.max});
        }
    }
    ASSERT_GT(boxes.size(), 500u);
    // Sweep along X; a pair counts when it overlaps by more than a centimetre
    // on every axis (faces that touch, as steps on the ground do, are fine).
    constexpr float kSlack = 0.01f;
    // The order by lower x lets the inner loop stop early: once one box starts too far right to
    // overlap box i, so do all that follow. With box i ending at x = 10, a box starting at 9.98 is
    // examined, and one starting at 9.995 ends the scan.
    std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.lo.x < b.lo.x; });
    std::string overlaps;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size() && boxes[j].lo.x < boxes[i].hi.x - kSlack; ++j) {
            const Box& a = boxes[i];
            const Box& b = boxes[j];
            bool deep = true;
            // The overlap on an axis is the smaller upper bound minus the larger lower bound, and
            // is negative when the boxes are apart. A single axis without a deep overlap is enough
            // to separate the pair.
            for (int axis = 0; axis < 3; ++axis)
                deep = deep && std::min(a.hi[axis], b.hi[axis]) - std::max(a.lo[axis], b.lo[axis]) > kSlack;
            if (deep) overlaps += a.name + " and " + b.name + "\n";
        }
    EXPECT_EQ(overlaps, "");
}

// Every place a level or a task starts the player, in the city and in the
// Outskirts, leaves room for any form (the car's length, the helicopter's
// body) clear of the scenery: nothing static within 2.5 m around it, from
// just above the ground to 5 m up.
TEST_F(City, EveryStartLeavesRoomForAnyFormClearOfTheScenery) {
    constexpr float kRoom = 2.5f;
    struct Scene {
        const char* name;
        std::vector<std::string> starts;  // containers of start points, or start points
    };
    for (const Scene& scene : {Scene{"GamePlay", {"/City/PlayerStarts"}}, Scene{"GameScene", {"/Outskirts/PlayerStarts"}}}) {
        SCOPED_TRACE(scene.name);
        Prefs::SetInt(game::keys::mode, modes::classic);
        ASSERT_TRUE(engine.System<SceneManager>().LoadSceneNow(scene.name).empty());
        Frames(1);
        std::vector<Transform*> starts;
        for (const std::string& path : scene.starts)
            for (Transform* start : Children(path)) starts.push_back(start);
        // Task starts are added only where the scene has open-world levels, and only for tasks
        // with a PlayerStart of their own.
        if (GameObject* tasks = engine.FindByPath("/World/OpenWorldLevels"))
            for (int i = 0; i < tasks->transform().childCount(); ++i)
                if (Transform* start = tasks->transform().GetChild(i)->Find("PlayerStart")) starts.push_back(start);
        // The main scene must provide at least 6 + 15 = 21 starts, the other at least 3, so an
        // empty list cannot pass as uncrowded.
        EXPECT_GE(starts.size(), std::string(scene.name) == "GamePlay" ? 6u + 15u : 3u);
        std::string crowded;
        for (Transform* start : starts) {
            // The centre sits 2.6 m above the start, so the 2.5 m sphere spans heights 0.1 m to
            // 5.1 m and does not touch level ground at the start's own height.
            const Vector3 at = start->position() + Vector3(0, kRoom + 0.1f, 0);
            for (Collider* c : Physics::OverlapSphere(at, kRoom, Physics::kAllLayers, QueryTriggers::Ignore))
                if (c->isStatic(true) && !c->attachedRigidbody())
                    crowded += start->Path() + " lies against " + c->gameObject()->Path() + "\n";
        }
        EXPECT_EQ(crowded, "");
        // Each scene is cleared before the next is loaded. The collected transforms belong to the
        // old scene and must not be used after this.
        engine.ClearScene();
    }
}

TEST_F(City, TrafficLanesAreClosedLoopsOnTheStreetsAndEveryCarHasOne) {
    Play(modes::classic, 0);
    const std::vector<Transform*> lanes = Children("/City/TrafficLanes");
    ASSERT_GE(lanes.size(), 4u);
    NavMeshHit hit;
    for (Transform* t : lanes) {
        SCOPED_TRACE(t->Path());
        const TrafficLane& lane = *t->gameObject()->GetComponent<TrafficLane>();
        ASSERT_TRUE(lane.loop);
        ASSERT_GE(lane.waypointCount(), 4);
        // Closed: the way back from the last waypoint to the first is a step like the others.
        float longest = 0;
        // Measures the longest ordinary leg as the yardstick for the closing one. With legs of 40,
        // 60 and 40 m, the way back to the first waypoint may be at most 60.01 m.
        for (int i = 0; i + 1 < lane.waypointCount(); ++i)
            longest = std::max(longest, glm::distance(lane.Waypoint(i), lane.Waypoint(i + 1)));
        EXPECT_LE(glm::distance(lane.Waypoint(lane.waypointCount() - 1), lane.Waypoint(0)), longest + 0.01f);
        // On the ground of the streets, not in a wall: each waypoint and the middle of each leg.
        for (int i = 0; i < lane.waypointCount(); ++i) {
            const Vector3 a = lane.Waypoint(i);
            // The index wraps around, so the last waypoint is paired with the first and the middle
            // of the closing leg is sampled as well.
            const Vector3 b = lane.Waypoint((i + 1) % lane.waypointCount());
            for (const Vector3& p : {a, (a + b) * 0.5f}) {
                EXPECT_TRUE(NavMesh::SamplePosition(p, hit, 0.5f, NavMesh::AllAreas)) << p.x << ", " << p.z;
            }
        }
    }
    const std::vector<Transform*> cars = Children("/City/Traffic");
    // There are at least as many cars as lanes; the checks below make sure that each car has a
    // lane, not that each lane has a car.
    ASSERT_GE(cars.size(), lanes.size());
    for (Transform* t : cars) {
        EXPECT_EQ(t->gameObject()->tag, "TrafficCar") << t->Path();
        const TrafficCar* car = t->gameObject()->GetComponent<TrafficCar>();
        ASSERT_NE(car, nullptr) << t->Path();
        EXPECT_TRUE(car->lane) << t->Path();
        // Cars stay out of the static nav geometry: they move.
        EXPECT_NE(t->gameObject()->GetComponent<NavMeshObstacle>(), nullptr) << t->Path();
    }
    // The traffic drives: after a few seconds every car has moved along its lane.
    std::vector<Vector3> before;
    // Positions are copied before time passes, because the transforms themselves move with the
    // cars.
    for (Transform* t : cars) before.push_back(t->position());
    Seconds(3.0f);
    // The distance is a straight line between start and end. More than 5 m in 3 s needs an average
    // of about 1.7 m/s, which a car that only jitters in place does not reach.
    for (std::size_t i = 0; i < cars.size(); ++i)
        EXPECT_GT(glm::distance(cars[i]->position(), before[i]), 5.0f) << cars[i]->Path();
}

TEST_F(City, LandmarksLampsAndSizeOfTheCity) {
    Play(modes::classic, 0);
    for (const char* p : {"/City/Plaza", "/City/Park", "/City/Harbour/Ship", "/City/Factory", "/City/Bridge"})
        EXPECT_NE(engine.FindByPath(p), nullptr) << p;
    const std::vector<GameObject*> lamps = engine.FindGameObjectsWithTag("streetpool");
    EXPECT_GT(lamps.size(), 100u);
    // About 600 m by 600 m of ground.
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    // Joins the bounds of all ground pieces into one rectangle. The extremes start inverted, so
    // the first piece replaces them whatever its position.
    for (Transform* g : Children("/City/Ground")) {
        const Bounds b = g->gameObject()->GetComponent<BoxCollider>()->bounds();
        minX = std::min(minX, b.min.x);
        maxX = std::max(maxX, b.max.x);
        minZ = std::min(minZ, b.min.z);
        maxZ = std::max(maxZ, b.max.z);
    }
    // The width along x must be within 1 m of 600, while the depth along z only has to exceed 550.
    EXPECT_NEAR(maxX - minX, 600.0f, 1.0f);
    EXPECT_GT(maxZ - minZ, 550.0f);
    // The guide line knows a destination for every task.
    const auto* guide = At("/World/Guide")->GetComponent<game::AutoPathDrawer>();
    ASSERT_NE(guide, nullptr);
    // Compares the number of destinations with the number of tasks, so adding a task without
    // extending the guide's list fails here.
    EXPECT_EQ(guide->locPosition.size(), Children("/World/OpenWorldLevels").size());
}

}  // namespace
}  // namespace worldtest
