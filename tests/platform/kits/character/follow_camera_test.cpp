// The follow camera: distance and height behind the walking target, orbit,
// target switches and pull-in in front of walls.
#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "platform/kits/character/FollowCamera.h"

using namespace platform;
using namespace character_test;

namespace {

class FollowCameraTest : public CharacterFixture {
protected:
    FollowCameraTest() {
        cam = view->AddComponent<FollowCamera>();
        cam->target = &player->transform();
    }
    float FlatDistanceTo(const GameObject* target) const {
        Vector3 d = view->transform().position() - target->transform().position();
        d.y = 0;
        return glm::length(d);
    }
    // How far the view's forward is off the look point, in degrees.
    float AimError(const GameObject* target) const {
        const Vector3 look = target->transform().position() + Vector3{0, cam->lookHeight, 0};
        return math::Angle(view->transform().forward(), look - view->transform().position());
    }
    FollowCamera* cam;
};

TEST_F(FollowCameraTest, KeepsItsDistanceAndHeightBehindAWalkingTargetAndLooksAtIt) {
    Frames(1);
    EXPECT_NEAR(FlatDistanceTo(player), cam->distance, 1e-3f);  // snapped behind at once
    EXPECT_NEAR(view->transform().position().z, player->transform().position().z - cam->distance, 1e-3f);

    Stick(0.6f, 1);  // walks away from the camera and to the right
    Run(2.0f);
    EXPECT_GT(player->transform().position().z, 5.0f);
    EXPECT_NEAR(FlatDistanceTo(player), cam->distance, 0.05f);
    EXPECT_NEAR(view->transform().position().y - player->transform().position().y, cam->height, 0.1f);
    EXPECT_LT(AimError(player), 1.0f);
}

TEST_F(FollowCameraTest, OrbitsWithTheOrbitAxis) {
    Frames(1);
    const float before = cam->yaw();
    inputs().InjectAxis("Mouse X", 2.0f, 10);
    Frames(10);
    EXPECT_NEAR(math::DeltaAngle(before, cam->yaw()), 10 * 2.0f * cam->orbitSensitivity, 1e-3f);
    Run(1.0f);  // settles on the new side at the same distance
    const Vector3 offset = view->transform().position() - player->transform().position();
    EXPECT_NEAR(std::atan2(-offset.x, -offset.z) * math::kRad2Deg, cam->yaw(), 1.0f);
    EXPECT_NEAR(FlatDistanceTo(player), cam->distance, 0.05f);
}

TEST_F(FollowCameraTest, SwitchesToANewTargetAndSnapsBehindIt) {
    GameObject* other = engine.CreateGameObject("Other");
    other->transform().SetPositionAndRotation({30, 0, -10}, math::Euler(0, 90, 0));  // facing +X
    Frames(2);
    cam->CallOperation("SetTarget", Ref<GameObject>(other));
    EXPECT_NEAR(FlatDistanceTo(other), cam->distance, 1e-3f);
    EXPECT_NEAR(view->transform().position().x, 30 - cam->distance, 1e-3f);  // behind its heading
    EXPECT_LT(AimError(other), 0.5f);
    Stick(0, 1);  // the old target walks off; the camera stays with the new one
    Run(1.0f);
    EXPECT_NEAR(FlatDistanceTo(other), cam->distance, 1e-3f);
}

TEST_F(FollowCameraTest, AWallBehindTheTargetPullsTheCameraInFrontOfIt) {
    StaticBox("Wall", {0, 2, -3.5f}, {20, 8, 1});  // face towards the player at z = -3
    Frames(2);
    const float z = view->transform().position().z;
    EXPECT_GT(z, -3.0f);                      // on the player's side of the wall
    EXPECT_LT(z, -3.0f + 2 * cam->collisionPadding);
    cam->avoidCollisions = false;
    Frames(1);
    EXPECT_NEAR(FlatDistanceTo(player), cam->distance, 0.05f);  // inside the wall again without the check
}

}  // namespace
