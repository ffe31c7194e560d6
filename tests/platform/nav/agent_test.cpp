// Agents walking the crowd, and obstacles they route around.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavTestSupport.h"
#include "platform/render/Camera.h"

namespace navtest {
namespace {

constexpr float kFrame = 1.0f / 30.0f;

class Agents : public NavWorld {
protected:
    NavMeshAgent* Spawn(const Vector3& at, const std::string& name = "Walker") {
        GameObject* go = engine->CreateGameObject(name);
        go->transform().SetPosition(at);
        return go->AddComponent<NavMeshAgent>();
    }
    NavMeshObstacle* Block(const Vector3& at, const Vector3& size, bool carving) {
        GameObject* go = engine->CreateGameObject("Barrier");
        go->transform().SetPosition(at);
        auto* o = go->AddComponent<NavMeshObstacle>();
        o->size = size;
        o->carving = carving;
        return o;
    }
    // Steps until the agent is within `reach` of `goal` or time runs out;
    // `each` sees every frame's position.
    template <class F>
    bool WalkTo(NavMeshAgent* a, const Vector3& goal, float seconds, float reach, F&& each) {
        for (float t = 0; t < seconds; t += kFrame) {
            engine->Step(kFrame);
            each(a->transform()->position());
            if (glm::length(a->transform()->position() - goal) < reach) return true;
        }
        return false;
    }
    bool WalkTo(NavMeshAgent* a, const Vector3& goal, float seconds, float reach = 0.3f) {
        return WalkTo(a, goal, seconds, reach, [](const Vector3&) {});
    }
    // Where an agent is drawn must be on the mesh (between full crowd steps
    // too, where nothing but the glide's own checks holds it there).
    bool OnMesh(const Vector3& p) {
        NavMeshHit hit;
        return nav->SamplePosition(p, hit, 0.5f, NavMesh::AllAreas) && hit.distance < 0.02f;
    }
};

TEST_F(Agents, ReachesDestinationAroundACarvedObstacleFacingItsWay) {
    nav->BuildFromGeometry(Floor(false));
    Block({0, 1, 0}, {8, 2, 8}, true);
    NavMeshAgent* a = Spawn({-12, 0, 0});
    a->speed = 4;
    ASSERT_TRUE(a->isOnNavMesh());
    ASSERT_TRUE(a->SetDestination({12, 0, 0}));
    EXPECT_TRUE(a->hasPath());
    EXPECT_FALSE(a->pathPending());
    EXPECT_GT(a->remainingDistance(), 24.5f) << "the route bends around the obstacle";
    float fastest = 0;
    const bool arrived = WalkTo(a, {12, 0, 0}, 20, 0.3f, [&](const Vector3& p) {
        EXPECT_FALSE(InsideBuilding(p)) << "walked into the obstacle at " << p.x << ", " << p.z;
        fastest = std::max(fastest, glm::length(a->velocity()));
    });
    EXPECT_TRUE(arrived);
    EXPECT_LE(fastest, a->speed + 0.01f);
    EXPECT_GT(fastest, a->speed * 0.8f);
    EXPECT_GT(glm::dot(a->transform()->forward(), math::kRight), 0.5f) << "turned towards its motion";
}

TEST_F(Agents, ObstaclesCutAndRestoreRoutesAsTheyAreEnabledAndDisabled) {
    nav->BuildFromGeometry(Floor(false));
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-12, 0, 0}, {12, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.corners.size(), 2u);

    NavMeshObstacle* wall = Block({0, 1, 0}, {8, 2, 8}, true);
    ASSERT_TRUE(NavMesh::CalculatePath({-12, 0, 0}, {12, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_GE(path.corners.size(), 3u);
    for (const Vector3& c : path.corners) EXPECT_FALSE(InsideBuilding(c));

    wall->gameObject()->transform().SetPosition({0, 1, 15});  // moved out of the way
    ASSERT_TRUE(NavMesh::CalculatePath({-12, 0, 0}, {12, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.corners.size(), 2u);
    wall->gameObject()->transform().SetPosition({0, 1, 0});
    wall->SetEnabled(false);
    ASSERT_TRUE(NavMesh::CalculatePath({-12, 0, 0}, {12, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.corners.size(), 2u) << "disabled: the floor is whole again";
}

TEST_F(Agents, SteersAroundANonCarvingObstacle) {
    // A non-carving obstacle is a fixed member of the crowd, put where its
    // object is before each crowd step: standing, or moved across the
    // walker's way by game code every frame (as a traffic car is).
    for (const float obstacleSpeed : {0.0f, 2.0f}) {
        SCOPED_TRACE("obstacle moving at " + std::to_string(obstacleSpeed) + " m/s");
        NewEngine();
        nav->BuildFromGeometry(Floor(false));
        const Vector3 start{0, 1, obstacleSpeed > 0 ? -6.0f : 0.0f};
        NavMeshObstacle* o = Block(start, {1.4f, 2, 1.4f}, false);  // about 1 m in radius
        NavMeshAgent* a = Spawn({-10, 0, 0.1f});
        ASSERT_TRUE(a->SetDestination({10, 0, 0}));
        EXPECT_NEAR(a->remainingDistance(), 20, 0.05f) << "plans straight through";
        float closest = 100, t = 0;
        EXPECT_TRUE(WalkTo(a, {10, 0, 0}, 15, 0.4f, [&](const Vector3& p) {
            const Vector3 at = o->transform()->position();
            closest = std::min(closest, glm::length(Vector2{p.x - at.x, p.z - at.z}));
            t += kFrame;
            o->transform()->SetPosition(start + Vector3{0, 0, obstacleSpeed * t});
        }));
        EXPECT_GT(closest, 1.2f) << "kept clear of the obstacle";
    }
}

TEST_F(Agents, AChaseFollowsItsMovingTargetAndAJumpPlansAnew) {
    // A slow walker sent every frame to a target going round the building
    // from the far side keeps a route at most a few metres longer than a
    // fresh plan (followed blindly, the route would still go the long way
    // round after the target), and reaches the target once it stops. When the
    // target jumps across the building, the route is planned anew at once.
    nav->BuildFromGeometry(Floor(true));
    NavMeshAgent* a = Spawn({-14, 0, -10});
    a->radius = 0.4f;
    a->speed = 1;
    auto shortest = [&](const Vector3& to) {
        NavMeshPath path;
        EXPECT_TRUE(NavMesh::CalculatePath(a->transform()->position(), to, NavMesh::AllAreas, path));
        return path.Length();
    };
    const Vector3 waypoints[] = {{8, 0, -12}, {8, 0, 8}, {-8, 0, 8}};  // up the east side, along the north side
    Vector3 target = waypoints[0];
    float worst = 0;
    for (int leg = 1; leg < 3; ++leg)
        while (glm::length(target - waypoints[leg]) > 0.01f) {
            const Vector3 way = waypoints[leg] - target;
            target += way * std::min(1.0f, 3.0f * kFrame / glm::length(way));  // 3 m/s
            ASSERT_TRUE(a->SetDestination(target));
            worst = std::max(worst, a->remainingDistance() - shortest(target));
            engine->Step(kFrame);
            const Vector3 p = a->transform()->position();
            ASSERT_FALSE(InsideBuilding(p)) << "in the building at " << p.x << ", " << p.z;
        }
    EXPECT_LT(worst, 4.5f) << "the followed route grew longer than a fresh plan";
    a->speed = 3.5f;
    EXPECT_TRUE(WalkTo(a, target, 10, 0.5f)) << "did not reach the target once it stopped";

    const Vector3 across{2, 0, -10};  // south of the building
    ASSERT_TRUE(a->SetDestination(across));
    EXPECT_NEAR(a->remainingDistance(), shortest(across), 0.01f * shortest(across));
    EXPECT_TRUE(WalkTo(a, across, 15, 0.5f));
}

TEST_F(Agents, WalkersMeetingOnTheWayPassEachOtherAndArrive) {
    // Two walkers whose routes meet steer round each other and both arrive
    // (without avoidance the head-on pair stalls nose to nose). Avoidance is
    // worked out only for walkers with another in their way: two that start
    // far apart must still start avoiding as they close in, a walker catching
    // up must not run into the slower one, and one standing (no destination)
    // is walked round. Each meeting happens both next to a camera (full crowd
    // steps every frame) and far from every camera (full steps every few
    // frames, coarser avoidance).
    struct Meeting {
        const char* name;
        Vector3 fromA, toA, fromB, toB;
        float speedB;
        bool bWalks;
    };
    const Meeting meetings[] = {
        {"head-on", {-14, 0, 0}, {14, 0, 0}, {14, 0, 0.05f}, {-14, 0, 0.05f}, 3.5f, true},
        {"crossing", {-14, 0, 0}, {14, 0, 0}, {0, 0, -14}, {0, 0, 14}, 3.5f, true},
        {"catching up", {-16, 0, 0}, {16, 0, 0}, {-12, 0, 0.05f}, {8, 0, 0.05f}, 1.0f, true},
        {"one standing", {-14, 0, 0}, {14, 0, 0}, {0, 0, 0.05f}, {0, 0, 0.05f}, 3.5f, false},
    };
    for (const Meeting& m : meetings)
        for (const bool nearCamera : {true, false}) {
            SCOPED_TRACE(std::string(m.name) + (nearCamera ? ", next to a camera" : ", far from cameras"));
            NewEngine();
            nav->BuildFromGeometry(Floor(false));
            engine->CreateGameObject("Camera")->AddComponent<Camera>()->transform()->SetPosition(
                nearCamera ? Vector3{0, 10, -10} : Vector3{0, 10, -400});
            NavMeshAgent* a = Spawn(m.fromA, "A");
            NavMeshAgent* b = Spawn(m.fromB, "B");
            a->radius = b->radius = 0.5f;
            b->speed = m.speedB;
            ASSERT_TRUE(a->SetDestination(m.toA));
            if (m.bWalks) ASSERT_TRUE(b->SetDestination(m.toB));
            float closest = 100;
            bool aThere = false, bThere = !m.bWalks;
            for (float t = 0; t < 40 && !(aThere && bThere); t += kFrame) {
                engine->Step(kFrame);
                const Vector3 pa = a->transform()->position(), pb = b->transform()->position();
                closest = std::min(closest, glm::length(Vector2{pa.x - pb.x, pa.z - pb.z}));
                aThere = aThere || glm::length(pa - m.toA) < 0.4f;
                bThere = bThere || glm::length(pb - m.toB) < 0.4f;
            }
            EXPECT_TRUE(aThere);
            EXPECT_TRUE(bThere);
            EXPECT_GT(closest, 0.8f) << "the two walked through each other";
        }
}

TEST_F(Agents, FullCrowdStepsEveryFrameOnlyNearACamera) {
    // A walker within fullRateRange of a camera moves exactly as the crowd
    // moves it with every agent at full rate; one farther than that from every
    // camera takes a slightly different line round the building (its corners
    // are found anew every few frames) and still arrives in about the time.
    struct Run {
        const char* name;
        Vector3 camera;
        float range;
    };
    const Run runs[] = {
        {"everyone at full rate", {0, 10, 0}, 1e6f},
        {"next to a camera", {-8, 10, 8}, 40},
        {"far from every camera", {0, 10, -300}, 40},
    };
    std::vector<std::vector<Vector3>> tracks;
    std::vector<float> times;
    for (const Run& r : runs) {
        SCOPED_TRACE(r.name);
        NewEngine();
        nav->BuildFromGeometry(Floor(true));
        nav->SetFullRateRange(r.range);
        engine->CreateGameObject("Camera")->AddComponent<Camera>()->transform()->SetPosition(r.camera);
        NavMeshAgent* a = Spawn({-14, 0, -14});
        ASSERT_TRUE(a->SetDestination({14, 0, 14}));
        tracks.emplace_back();
        float t = 0;
        const bool arrived = WalkTo(a, {14, 0, 14}, 30, 0.3f, [&](const Vector3& p) {
            tracks.back().push_back(p);
            t += kFrame;
            EXPECT_FALSE(InsideBuilding(p)) << "walked into the building at " << p.x << ", " << p.z;
            EXPECT_TRUE(OnMesh(p)) << "off the nav-mesh at " << p.x << ", " << p.z;
        });
        EXPECT_TRUE(arrived);
        times.push_back(t);
    }
    EXPECT_EQ(tracks[1], tracks[0]) << "next to a camera the walker must keep full crowd steps";
    EXPECT_NE(tracks[2], tracks[0]) << "far from cameras the walker should take fewer full steps";
    EXPECT_NEAR(times[2], times[0], 0.05f * times[0]);
}

TEST_F(Agents, AFarWalkerSentElsewhereTurnsAtOnce) {
    // Far from every camera a walker steers on the corners of its last full
    // crowd step; a new destination must not leave it heading for the old
    // route's corners until the next one, whichever frame it comes on.
    for (int frame = 0; frame < 8; ++frame) {
        SCOPED_TRACE("sent off after " + std::to_string(45 + frame) + " frames");
        NewEngine();
        nav->BuildFromGeometry(Floor(false));
        NavMeshAgent* a = Spawn({-14, 0, -6});
        ASSERT_TRUE(a->SetDestination({14, 0, -6}));
        for (int i = 0; i < 45 + frame; ++i) engine->Step(kFrame);
        ASSERT_GT(a->velocity().x, 3.0f) << "walking east";
        ASSERT_TRUE(a->SetDestination(a->transform()->position() + Vector3{0, 0, 12}));
        for (int i = 0; i < 3; ++i) engine->Step(kFrame);
        EXPECT_GT(a->velocity().z, 0.4f) << "still heading for the old route";
    }
}

TEST_F(Agents, FarWalkersSlowToTurnStayOnTheMesh) {
    // A walker that turns slowly (low acceleration) overshoots the corners of
    // its way round the building and runs at the walls; between its full
    // crowd steps (far from every camera) nothing but the checks of its
    // glide keeps it on the mesh.
    for (const float acceleration : {0.5f, 1.0f, 2.0f}) {
        SCOPED_TRACE("acceleration " + std::to_string(acceleration));
        NewEngine();
        nav->BuildFromGeometry(Floor(true));
        NavMeshAgent* a = Spawn({-16, 0, 1});
        a->acceleration = acceleration;
        a->speed = 5;
        ASSERT_TRUE(a->SetDestination({16, 0, -1}));
        EXPECT_TRUE(WalkTo(a, {16, 0, -1}, 60, 0.5f, [&](const Vector3& p) {
            EXPECT_TRUE(OnMesh(p)) << "off the nav-mesh at " << p.x << ", " << p.z;
        }));
    }
}

TEST_F(Agents, FarWalkersOnLongRoutesArriveTogether) {
    // Far from any camera, a column of walkers sent down the same long route
    // round the building (full crowd steps every few frames) all arrive, none
    // walking through another or into the building.
    nav->BuildFromGeometry(Floor(true));
    std::vector<NavMeshAgent*> walkers;
    for (int i = 0; i < 6; ++i) {
        NavMeshAgent* w = Spawn({-16.0f + 1.2f * static_cast<float>(i % 3), 0, -16.0f + 1.2f * static_cast<float>(i / 3)});
        w->radius = 0.4f;
        ASSERT_TRUE(w->SetDestination({15, 0, 15}));
        walkers.push_back(w);
    }
    std::vector<bool> there(walkers.size(), false);
    float closest = 100;
    for (float t = 0; t < 40 && std::count(there.begin(), there.end(), true) < 6; t += kFrame) {
        engine->Step(kFrame);
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            const Vector3 p = walkers[i]->transform()->position();
            EXPECT_FALSE(InsideBuilding(p)) << "walker " << i << " in the building at " << p.x << ", " << p.z;
            EXPECT_TRUE(OnMesh(p)) << "walker " << i << " off the nav-mesh at " << p.x << ", " << p.z;
            there[i] = there[i] || glm::length(p - Vector3{15, 0, 15}) < 2.5f;
            for (std::size_t j = 0; j < i; ++j) {
                const Vector3 q = walkers[j]->transform()->position();
                closest = std::min(closest, glm::length(Vector2{p.x - q.x, p.z - q.z}));
            }
        }
    }
    for (std::size_t i = 0; i < walkers.size(); ++i) EXPECT_TRUE(there[i]) << "walker " << i << " did not arrive";
    EXPECT_GT(closest, 0.5f) << "two walkers overlapped";
}

TEST_F(Agents, FarWalkersGlideThroughFullStepsOnlyWhileNothingUnseenCanReachThem) {
    // Far from every camera, a walker gliding down an open stretch at 60
    // frames a second glides through some of its full crowd steps. It must
    // still arrive in about the time a walker at full rate takes, on the mesh
    // every frame, and keep clear of what it has not seen yet: a fast walker
    // coming the other way from beyond its sight, a walker put down in its
    // way, and a car (a fixed member of the crowd, which nothing pushes) that
    // races in from the side and parks in its way or is put down there (it
    // steers round a car without touching it). Each of those comes on each
    // of 32 frames in a row (whatever full step the walker is at).
    constexpr float kStep = 1.0f / 60.0f;
    enum class Other { None, HeadOn, PutDown, ParkedCar, CarPutDown };
    struct Case {
        const char* name;
        Other other;
        float clearance;  // the closest the walker's centre may come to the other's
    };
    const Case cases[] = {
        {"alone, at full rate", Other::None, 0},
        {"alone", Other::None, 0},
        {"a fast walker coming the other way", Other::HeadOn, 0.8f},
        {"a walker put down in its way", Other::PutDown, 0.8f},
        {"a car parking in its way", Other::ParkedCar, 1.6f},
        {"a car put down in its way", Other::CarPutDown, 1.6f},
    };
    const Vector3 from{-18, 0, 0}, to{18, 0, 0};
    float fullRateTime = 0;
    for (const Case& c : cases)
        for (int delay = 0; delay < (c.other == Other::None ? 1 : 32); ++delay) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(delay) + " frames late");
            const bool fullRate = &c == &cases[0];
            NewEngine();
            nav->BuildFromGeometry(Floor(false));
            engine->CreateGameObject("Camera")->AddComponent<Camera>()->transform()->SetPosition(
                fullRate ? Vector3{0, 10, -10} : Vector3{0, 10, -400});
            NavMeshAgent* a = Spawn(from, "A");
            ASSERT_TRUE(a->SetDestination(to));
            NavMeshAgent* b = nullptr;
            NavMeshObstacle* car = nullptr;
            const Vector3 bTo{-18, 0, 0.3f};
            if (c.other == Other::HeadOn) {
                a->speed = 6;
                b = Spawn({18, 0, 0.3f}, "B");
                b->speed = 6;
            }
            float t = 0, closest = 100;
            int frame = 0, trigger = -1;  // the frame the other sets off (or is put down) on
            bool aThere = false, bThere = c.other != Other::HeadOn;
            for (; t < 30 && !(aThere && bThere); t += kStep, ++frame) {
                const Vector3 pa = a->transform()->position();
                if (trigger < 0 && pa.x > -4) trigger = frame + delay;
                if (frame == trigger) {
                    if (c.other == Other::HeadOn) ASSERT_TRUE(b->SetDestination(bTo));
                    if (c.other == Other::PutDown) b = Spawn(pa + Vector3{2.2f, 0, 0.05f}, "C");
                    // From 8 m to the side (out of sight) at 15 m/s, it parks
                    // about 2.5 m ahead of the walker.
                    if (c.other == Other::ParkedCar) car = Block(pa + Vector3{4.4f, 1, -8}, {1.4f, 2, 1.4f}, false);
                    if (c.other == Other::CarPutDown) car = Block(pa + Vector3{3.4f, 1, 0.1f}, {1.4f, 2, 1.4f}, false);
                }
                if (car && c.other == Other::ParkedCar) {
                    Vector3 at = car->transform()->position();
                    at.z = std::min(0.0f, at.z + 15 * kStep);
                    car->transform()->SetPosition(at);
                }
                engine->Step(kStep);
                const Vector3 p = a->transform()->position();
                EXPECT_TRUE(OnMesh(p)) << "off the nav-mesh at " << p.x << ", " << p.z;
                aThere = aThere || glm::length(p - to) < 0.4f;
                if (b) {
                    const Vector3 q = b->transform()->position();
                    closest = std::min(closest, glm::length(Vector2{p.x - q.x, p.z - q.z}));
                    if (c.other == Other::HeadOn) bThere = bThere || glm::length(q - bTo) < 0.4f;
                }
                if (car) {
                    const Vector3 q = car->transform()->position();
                    closest = std::min(closest, glm::length(Vector2{p.x - q.x, p.z - q.z}));
                }
            }
            EXPECT_TRUE(aThere);
            EXPECT_TRUE(bThere);
            if (c.clearance > 0) EXPECT_GT(closest, c.clearance) << "walked into the other";
            if (fullRate) fullRateTime = t;
            else if (c.other == Other::None) EXPECT_NEAR(t, fullRateTime, 0.05f * fullRateTime);
        }
}

TEST_F(Agents, WalkersTurnUprightToFaceTheirWayInEveryDirection) {
    // Walkers turn about the vertical only; every quarter and the diagonals,
    // both ways round (a walker starts facing +Z, so -Z is a half turn).
    const Vector2 ways[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}, {0.2f, -1}};
    nav->BuildFromGeometry(Floor(false));
    std::vector<std::pair<NavMeshAgent*, Vector3>> walkers;
    for (std::size_t i = 0; i < std::size(ways); ++i) {
        const Vector3 way = glm::normalize(Vector3{ways[i].x, 0, ways[i].y});
        const Vector3 from{12.0f * static_cast<float>(i % 3) - 12, 0, 12.0f * static_cast<float>(i / 3) - 12};  // one each
        NavMeshAgent* w = Spawn(from - way * 5.0f);
        w->radius = 0.3f;
        ASSERT_TRUE(w->SetDestination(from + way * 5.0f));
        walkers.emplace_back(w, way);
    }
    for (int i = 0; i < 60; ++i) engine->Step(kFrame);  // two seconds: under way, a half turn done
    for (auto& [w, way] : walkers) {
        SCOPED_TRACE("heading " + std::to_string(way.x) + ", " + std::to_string(way.z));
        const Transform& tr = *w->transform();
        EXPECT_GT(glm::dot(tr.forward(), way), 0.99f) << "not facing its way";
        EXPECT_GT(tr.up().y, 0.999f) << "tipped over";
    }
}

TEST_F(Agents, StopsHoldingItsPathAndResumes) {
    nav->BuildFromGeometry(Floor(true));
    NavMeshAgent* a = Spawn({-12, 0, -12});
    ASSERT_TRUE(a->SetDestination({12, 0, -12}));
    engine->RunSeconds(1, kFrame);
    a->isStopped = true;
    engine->RunSeconds(1, kFrame);  // brakes at `acceleration`
    const Vector3 held = a->transform()->position();
    engine->RunSeconds(1, kFrame);
    EXPECT_LT(glm::length(a->transform()->position() - held), 0.01f);
    EXPECT_LT(glm::length(a->velocity()), 0.01f);
    EXPECT_TRUE(a->hasPath());
    EXPECT_GT(a->remainingDistance(), 10);

    a->Resume();
    EXPECT_TRUE(WalkTo(a, {12, 0, -12}, 15));

    // A paused game holds agents still too.
    ASSERT_TRUE(a->SetDestination({-12, 0, -12}));
    engine->time().timeScale = 0;
    const Vector3 paused = a->transform()->position();
    engine->RunFrames(30, kFrame);
    EXPECT_EQ(a->transform()->position(), paused);
}

TEST_F(Agents, StoppingDistanceEndsTheWalkShortOfTheTarget) {
    nav->BuildFromGeometry(Floor(false));
    NavMeshAgent* a = Spawn({-12, 0, 0});
    a->stoppingDistance = 3;
    ASSERT_TRUE(a->SetDestination({12, 0, 0}));
    engine->RunSeconds(12, kFrame);
    const float left = glm::length(a->transform()->position() - Vector3{12, 0, 0});
    EXPECT_LT(left, 3.0f);
    EXPECT_GT(left, 1.5f);
    EXPECT_LE(a->remainingDistance(), a->stoppingDistance);
}

TEST_F(Agents, WarpAndTeleportMoveTheAgentAtOnce) {
    nav->BuildFromGeometry(Floor(true));
    NavMeshAgent* a = Spawn({-12, 0, -12});
    ASSERT_TRUE(a->SetDestination({12, 0, -12}));
    ASSERT_TRUE(a->Warp({12, 0.5f, 12}));
    EXPECT_NEAR(glm::length(a->transform()->position() - Vector3{12, 0, 12}), 0, 0.25f);
    EXPECT_FALSE(a->hasPath()) << "a warp drops the path";
    engine->RunFrames(10, kFrame);
    EXPECT_NEAR(glm::length(a->transform()->position() - Vector3{12, 0, 12}), 0, 0.25f) << "and stands there";

    EXPECT_FALSE(a->Warp({100, 0, 100}));
    EXPECT_TRUE(engine->log().Contains("Warp to (100, 0, 100) has no nav-mesh"));
    EXPECT_TRUE(a->isOnNavMesh());

    // Moving the transform from game code teleports it, keeping the route.
    ASSERT_TRUE(a->SetDestination({12, 0, -12}));
    a->transform()->SetPosition({-12, 0, 12});
    EXPECT_TRUE(WalkTo(a, {12, 0, -12}, 20));
}

TEST_F(Agents, DestinationsOffTheMesh) {
    nav->BuildFromGeometry(Floor(true));
    NavMeshAgent* a = Spawn({-12, 0, -12});
    ASSERT_TRUE(a->SetDestination({12, 0, -12}));

    // Beyond reach of the mesh: refused, the current route kept.
    EXPECT_FALSE(a->SetDestination({100, 0, 100}));
    EXPECT_TRUE(engine->log().Contains("destination (100, 0, 100) has no nav-mesh"));
    EXPECT_TRUE(a->hasPath());
    EXPECT_NEAR(a->destination().x, 12, 0.01f);

    // Near the mesh: the nearest mesh point becomes the destination.
    ASSERT_TRUE(a->SetDestination({22, 1, -12}));
    EXPECT_LE(a->destination().x, kHalfFloor);
    EXPECT_NEAR(a->destination().y, 0, 0.25f);
    EXPECT_TRUE(WalkTo(a, a->destination(), 15));

    // On the roof, which no stair reaches: walks to the nearest point below.
    ASSERT_TRUE(a->SetDestination({0, 10, 0}));
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathPartial);
    engine->RunSeconds(10, kFrame);
    EXPECT_LT(glm::length(Vector2{a->transform()->position().x, a->transform()->position().z}), 7.0f);
    EXPECT_NEAR(a->transform()->position().y, 0, 0.25f);

    // An agent placed away from the mesh is off it and goes nowhere.
    NavMeshAgent* lost = Spawn({100, 0, 100}, "Lost");
    EXPECT_FALSE(lost->isOnNavMesh());
    EXPECT_FALSE(lost->SetDestination({0, 0, -12}));
}

TEST_F(Agents, JoinAndLeaveTheCrowdWithTheirComponent) {
    nav->BuildFromGeometry(Floor(false));
    std::vector<NavMeshAgent*> crowd;
    for (int i = 0; i < 150; ++i)  // more than the crowd's first allotment
        crowd.push_back(Spawn({-18.0f + static_cast<float>(i % 15) * 2.5f, 0, -18.0f + static_cast<float>(i / 15) * 2.5f}));
    EXPECT_EQ(nav->agentCount(), 150);
    for (NavMeshAgent* a : crowd) ASSERT_TRUE(a->isOnNavMesh());
    ASSERT_TRUE(crowd[0]->SetDestination({0, 0, 0}));

    crowd[0]->SetEnabled(false);
    EXPECT_FALSE(crowd[0]->isOnNavMesh());
    EXPECT_FALSE(crowd[0]->hasPath());
    EXPECT_EQ(nav->agentCount(), 149);
    crowd[0]->SetEnabled(true);
    EXPECT_TRUE(crowd[0]->isOnNavMesh());
    Destroy(crowd[1]->gameObject());
    engine->Step(kFrame);
    EXPECT_EQ(nav->agentCount(), 149);
}

}  // namespace
}  // namespace navtest
