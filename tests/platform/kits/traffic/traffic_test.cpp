// Traffic: cars driving lane waypoints, keeping their distance, taking
// connected lanes, and being wrecked through the weapons kit's damage manager.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/kits/traffic/TrafficCar.h"
#include "platform/kits/traffic/TrafficLane.h"
#include "platform/kits/weapons/DamageManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace {

using namespace platform;

// Bodies are placed at y = 0.7, half their 1.4 height, so they rest exactly on the ground, whose
// top is at y = 0.
class TrafficTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;
    Engine engine{EngineConfig{.echoLog = false}};

    void SetUp() override {
        GameObject* ground = engine.CreateGameObject("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        // The box is 1 high and centred at y = -0.5, which puts its top at 0. It reaches 200 to
        // each side of the origin, as far as the longest lanes here run.
        ground->AddComponent<BoxCollider>()->size = {400, 1, 400};
    }

    // A lane whose waypoints are child objects at `at`.
    TrafficLane* Lane(const std::string& name, const std::vector<Vector3>& at, bool loop = false) {
        GameObject* go = engine.CreateGameObject(name);
        for (std::size_t i = 0; i < at.size(); ++i) {
            GameObject* w = engine.CreateGameObject(name + "_" + std::to_string(i));
            w->transform().SetParent(&go->transform(), false);
            // Set after parenting and in world space, so `at` holds world positions.
            w->transform().SetPosition(at[i]);
        }
        auto* lane = go->AddComponent<TrafficLane>();
        lane->loop = loop;
        return lane;
    }
    // A kinematic box reaching 2 in front of and behind its centre. Without a TrafficCar it serves
    // as a parked obstacle.
    GameObject* Body(const std::string& name, const Vector3& at) {
        GameObject* go = engine.CreateGameObject(name);
        go->transform().SetPosition(at);
        go->AddComponent<BoxCollider>()->size = {1.8f, 1.4f, 4};
        go->AddComponent<Rigidbody>()->isKinematic = true;
        return go;
    }
    TrafficCar* Car(const std::string& name, const Vector3& at, TrafficLane* lane, int start = 0) {
        GameObject* go = Body(name, at);
        auto* car = go->AddComponent<TrafficCar>();
        car->lane = lane;
        car->startWaypoint = start;
        return car;
    }
    void Seconds(float s) {
        // Rounds the step count, since a float division can land just below a whole number and
        // truncating would lose a step.
        for (int i = 0, n = static_cast<int>(std::lround(s / kStep)); i < n; ++i) engine.Step(kStep);
    }
    // Runs until `done` or the time is up; records every waypoint the car heads for.
    std::vector<int> Follow(TrafficCar& car, float seconds, std::vector<TrafficLane*>* lanes = nullptr) {
        // An entry is added when the waypoint or the lane changes. Comparing the lane too catches
        // a switch between lanes that keeps the same index. `lanes` grows in parallel, so lanes[i]
        // is the lane of seen[i].
        std::vector<int> seen;
        TrafficLane* lastLane = nullptr;
        for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
            engine.Step(kStep);
            if (seen.empty() || seen.back() != car.waypoint() || lastLane != car.lane.get()) {
                seen.push_back(car.waypoint());
                if (lanes) lanes->push_back(car.lane.get());
                lastLane = car.lane.get();
            }
        }
        return seen;
    }
};

TEST_F(TrafficTest, DrivesTheLaneWaypointsInOrderAndStopsAtItsEnd) {
    const std::vector<Vector3> square{{0, 0.7f, 0}, {0, 0.7f, 30}, {30, 0.7f, 30}, {30, 0.7f, 0}};
    TrafficLane* lane = Lane("Lane", square);
    // Starts 10 short of the first waypoint, so waypoint 0 has to be driven to as well.
    TrafficCar* car = Car("Car", {0, 0.7f, -10}, lane);
    EXPECT_EQ(car->gameObject()->tag, "TrafficCar");

    // Starts far above any real distance, so the first step always replaces it.
    std::vector<float> closest(square.size(), 1e9f);
    std::vector<int> seen;
    for (int i = 0; i < 40 / kStep; ++i) {
        engine.Step(kStep);
        if (seen.empty() || seen.back() != car->waypoint()) seen.push_back(car->waypoint());
        for (std::size_t w = 0; w < square.size(); ++w)
            closest[w] = std::min(closest[w], math::Distance(car->transform()->position(), square[w]));
    }
    // Index 3 stays the last entry: after arriving, the car neither wraps to 0 nor counts past the
    // end.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
    // The car may turn towards the next point once within arriveDistance, so it need not touch a
    // waypoint; 0.5 is slack.
    for (std::size_t w = 0; w < square.size(); ++w) EXPECT_LT(closest[w], car->arriveDistance + 0.5f) << w;
    EXPECT_TRUE(car->hasArrived());
    EXPECT_EQ(car->currentSpeed(), 0);
    EXPECT_LT(math::Distance(car->transform()->position(), square.back()), car->arriveDistance + 0.5f);
}

TEST_F(TrafficTest, CruisesAtItsSpeedOnAStraightOfLocalPoints) {
    // Points are in the lane object's space: this lane lies along world +Z at x = 0.
    GameObject* road = engine.CreateGameObject("Road");
    // Turning by -90 about Y maps local +X to world +Z and local +Z to world -X. Local (10, 0.7,
    // 5) becomes (-5, 0.7, 10), and the offset of 5 in x brings it to (0, 0.7, 10).
    road->transform().SetPositionAndRotation({5, 0, 0}, math::Euler(0, -90, 0));
    auto* lane = road->AddComponent<TrafficLane>();
    lane->points = {{10, 0.7f, 5}, {200, 0.7f, 5}};
    EXPECT_NEAR(lane->Waypoint(1).z, 200, 1e-3f);
    TrafficCar* car = Car("Car", {0, 0.7f, 0}, lane);
    Seconds(6);
    EXPECT_NEAR(car->currentSpeed(), car->cruiseSpeed, 1e-4f);
    const float z = car->transform()->position().z;
    Seconds(1);
    // Measures the distance really covered in one second, so the reported speed must match the
    // movement.
    EXPECT_NEAR(car->transform()->position().z - z, car->cruiseSpeed, 0.05f);
    EXPECT_NEAR(car->transform()->position().x, 0, 0.01f);
}

TEST_F(TrafficTest, StopsBehindABlockingCarAndDrivesOnWhenItIsGone) {
    // The next waypoint, at z = 80, lies far beyond the parked car, so only the obstacle can stop
    // the car near z = 28.
    TrafficCar* car = Car("Car", {0, 0.7f, 0}, Lane("Lane", {{0, 0.7f, 10}, {0, 0.7f, 80}}));
    GameObject* blocker = Body("Parked", {0, 0.7f, 30});
    Seconds(8);
    EXPECT_EQ(car->currentSpeed(), 0);
    // Stopped with the gap it keeps between its bumper and the parked car's tail (at z = 28).
    const float front = car->transform()->position().z + car->bumper;
    EXPECT_NEAR(28 - front, car->stopDistance, 0.3f);
    // The same gap as measured by the car itself: it counts from the bumper, not from the car's
    // centre.
    EXPECT_NEAR(car->obstacleDistance(), car->stopDistance, 0.3f);

    blocker->SetActive(false);
    Seconds(3);
    EXPECT_GT(car->currentSpeed(), 5);
    // Past the blocker's old centre, so the car has driven through the space it left.
    EXPECT_GT(car->transform()->position().z, 30);
}

TEST_F(TrafficTest, TakesAConnectedLaneAtTheEndAndLoopsALoopingLane) {
    TrafficLane* ring = Lane("Ring", {{0, 0.7f, 40}, {30, 0.7f, 40}, {30, 0.7f, 70}}, true);
    TrafficLane* road = Lane("Road", {{0, 0.7f, 5}, {0, 0.7f, 20}});
    road->nextLanes.push_back(ring);
    TrafficCar* car = Car("Car", {0, 0.7f, 0}, road);

    std::vector<TrafficLane*> lanes;
    const std::vector<int> seen = Follow(*car, 45, &lanes);
    // Must be an ASSERT: the range and the indexes below need at least seven entries.
    ASSERT_GE(seen.size(), 7u);
    // 0, 1 on the road, then 0, 1, 2 round the ring, then 0, 1 again after it wraps.
    EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 7), (std::vector<int>{0, 1, 0, 1, 2, 0, 1}));
    EXPECT_EQ(lanes[1], road);
    EXPECT_EQ(lanes[2], ring);
    EXPECT_EQ(lanes.back(), ring);
    // A looping lane has no end, so the car never counts as arrived.
    EXPECT_FALSE(car->hasArrived());
}

TEST_F(TrafficTest, IntegerDamageWrecksTheCarAtZeroAndItStops) {
    TrafficCar* car = Car("Car", {0, 0.7f, 0}, Lane("Lane", {{0, 0.7f, 10}, {0, 0.7f, 200}}));
    auto* health = car->gameObject()->AddComponent<DamageManager>();
    // Two hits of 12 leave 30 - 24 = 6; the third would give -6 and has to stop at 0.
    health->maxHealth = health->health = 30;
    Seconds(2);

    // Hits arrive as the weapons' damage message.
    EXPECT_EQ(car->gameObject()->SendMessage("ApplyDamage", 12), 1);
    EXPECT_EQ(car->gameObject()->SendMessage("ApplyDamage", 12), 1);
    EXPECT_EQ(health->health, 6);
    EXPECT_FALSE(car->isWrecked());
    Seconds(0.5f);
    // Damage short of zero does not stop the car.
    EXPECT_GT(car->currentSpeed(), 0);

    car->gameObject()->SendMessage("ApplyDamage", 12);
    EXPECT_EQ(health->health, 0);
    EXPECT_TRUE(health->isWrecked());
    // No step runs between the hit and these checks, so the wreck and the zero speed must take
    // effect within the message call itself.
    EXPECT_TRUE(car->isWrecked());
    EXPECT_EQ(car->currentSpeed(), 0);
    Seconds(0.5f);
    // Sampled half a second after the wreck, so any settling is over before the position is
    // compared.
    const Vector3 wreckAt = car->transform()->position();
    Seconds(2);
    EXPECT_NEAR(car->transform()->position().z, wreckAt.z, 0.05f);
    EXPECT_NEAR(car->transform()->position().x, wreckAt.x, 0.05f);
}

}  // namespace
