/*
 * Flies a rigidbody by rewriting its velocity and yaw spin in each physics step, while the frame
 * update tilts a separate model for show. Lift comes from an axis or from SetLift; without it the
 * craft brakes its climb and then holds the altitude where it settled. holding_ and holdAltitude_
 * carry that state between steps, and starting the engine or enabling the component resets it.
 */
#include "platform/kits/helicopter/HelicopterController.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

namespace {
constexpr float kInputDeadZone = 0.05f;
constexpr float kSettledClimb = 0.05f;      // metres per second: a climb this slow has stopped
constexpr float kReverseSpeedShare = 0.5f;  // of maxSpeed, flying backwards
}  // namespace

void HelicopterController::SetLift(float value) { lift_ = math::Clamp(value, -1.0f, 1.0f); }

void HelicopterController::StartEngine() {
    // Only a start from off drops the held altitude; a repeated call in flight leaves it alone.
    if (!engineOn) holding_ = false;  // hold the altitude the engine starts at
    engineOn = true;
}

void HelicopterController::StopEngine() { engineOn = false; }

// Signed speed along the ground heading: negative when flying backwards, with climb and sideways
// drift left out.
float HelicopterController::forwardSpeed() const {
    const Rigidbody* rb = body.get();
    if (!rb) return 0;
    Vector3 heading = transform()->forward();
    heading.y = 0;
    heading = math::Normalized(heading);
    return glm::dot(rb->velocity, heading);
}

void HelicopterController::Awake() {
    if (!body) body = GetComponent<Rigidbody>();
    InputSystem& input = engine().System<InputSystem>();
    // An axis the project already defines keeps its own keys; E and Q are bound only when the name
    // is unknown.
    if (!liftAxis.empty() && !input.FindAxis(liftAxis))
        input.DefineAxis(AxisBinding{.name = liftAxis, .positive = KeyCode::E, .negative = KeyCode::Q});
}

void HelicopterController::OnEnable() {
    holding_ = false;  // hold where the craft is when it is taken over
    lift_ = 0;
}

void HelicopterController::OnDisable() {
    lift_ = 0;
    pitchTilt_ = bankTilt_ = 0;
    // The identity rotation levels the model at once, as Update will not ease it back while
    // disabled.
    if (Transform* m = model.get()) m->SetLocalRotation(Quaternion{1, 0, 0, 0});
}

float HelicopterController::Axis(const std::string& name) const {
    return name.empty() ? 0.0f : math::Clamp(Input::GetAxis(name), -1.0f, 1.0f);
}

void HelicopterController::FixedUpdate() {
    Rigidbody* rb = body.get();
    if (!rb) {
        if (!warnedNoBody_)
            engine().log().Warning("HelicopterController on " + gameObject()->Path() +
                                   ": no Rigidbody to fly; the controller does nothing");
        warnedNoBody_ = true;
        return;
    }
    warnedNoBody_ = false;
    // With the engine off nothing below runs, gravity compensation included, so a body that uses
    // gravity falls.
    if (!engineOn || rb->isKinematic) return;

    const float step = engine().time().fixedDeltaTime;
    const float keyLift = Axis(liftAxis);
    // The stronger of the two sources wins rather than their sum: an axis at 0.3 against a panel
    // lift of 1 gives 1. On a tie the SetLift value is used.
    const float lift = std::fabs(keyLift) > std::fabs(lift_) ? keyLift : lift_;
    const float yawIn = Axis(yawAxis);
    const float pitchIn = Axis(pitchAxis);
    const float altitude = rb->position().y;

    // Lift: cancel gravity, then steer the climb rate.
    if (rb->useGravity) rb->AddForce(-engine().System<PhysicsWorld>().gravity(), ForceMode::Acceleration);
    float wantClimb;
    if (std::fabs(lift) > kInputDeadZone) {
        wantClimb = lift * climbSpeed;
        holding_ = false;
    } else if (!holding_) {
        // Let go: brake the climb first, then hold where the craft came to rest
        // (holding the point of release would bounce it back).
        wantClimb = 0;
        if (std::fabs(rb->velocity.y) < kSettledClimb) {
            holdAltitude_ = altitude;
            holding_ = true;
        }
    } else {
        // The climb is proportional to the altitude error: with altitudeHold at 1, being 2 m too
        // low asks for 2 m/s upwards, fading out as the gap closes and capped at climbSpeed.
        wantClimb = math::Clamp((holdAltitude_ - altitude) * altitudeHold, -climbSpeed, climbSpeed);
    }
    Vector3 v = rb->velocity;
    // Limits the change per step: a verticalAcceleration of 5 with a 0.02 s step alters the climb
    // by at most 0.1 m/s.
    v.y = math::MoveTowards(v.y, wantClimb, verticalAcceleration * step);

    // Forward speed follows the pitch; sideways drift dies out at the same rate.
    Vector3 heading = transform()->forward();
    heading.y = 0;
    heading = math::Normalized(heading);
    if (heading == Vector3{0}) heading = math::kForward;
    // Full backward pitch asks for half speed: with a maxSpeed of 20 the target is -10.
    const float wantSpeed = pitchIn * maxSpeed * (pitchIn < 0 ? kReverseSpeedShare : 1.0f);
    Vector3 flat{v.x, 0, v.z};
    // Moving the whole ground vector towards the heading brakes sideways motion and builds forward
    // speed within one shared acceleration budget.
    flat = math::MoveTowards(flat, heading * wantSpeed, acceleration * step);
    flat = math::ClampMagnitude(flat, maxSpeed);
    rb->velocity = Vector3{flat.x, v.y, flat.z};

    // Yaw about the world vertical; any other spin is the body's constraints' business.
    Vector3 spin = rb->angularVelocity;
    // Angular velocity is in radians per second, so a turnSpeed of 90 at full yaw becomes about
    // 1.57.
    spin.y = yawIn * turnSpeed * math::kDeg2Rad;
    rb->angularVelocity = spin;
}

// Purely visual: the model leans while the body's own rotation is untouched. With the engine off
// or no body the targets are zero, so the tilt eases back to level.
void HelicopterController::Update() {
    Transform* m = model.get();
    if (!m) return;
    const bool flying = engineOn && body;
    const float pitchIn = flying ? Axis(pitchAxis) : 0.0f;
    const float yawIn = flying ? Axis(yawAxis) : 0.0f;
    const float k = 1.0f - std::exp(-tiltSmoothing * engine().time().deltaTime);
    pitchTilt_ += (pitchIn * maxPitchAngle - pitchTilt_) * k;  // nose down when flying forward
    bankTilt_ += (-yawIn * maxBankAngle - bankTilt_) * k;      // roll into the turn
    m->SetLocalRotation(math::Euler(pitchTilt_, 0, bankTilt_));
}

}  // namespace platform

using platform::HelicopterController;
MECHA_COMPONENT(HelicopterController) {
    t.Field("body", &HelicopterController::body);
    t.Field("model", &HelicopterController::model);
    t.Field("engineOn", &HelicopterController::engineOn);
    t.Field("maxSpeed", &HelicopterController::maxSpeed);
    t.Field("acceleration", &HelicopterController::acceleration);
    t.Field("climbSpeed", &HelicopterController::climbSpeed);
    t.Field("verticalAcceleration", &HelicopterController::verticalAcceleration);
    t.Field("turnSpeed", &HelicopterController::turnSpeed);
    t.Field("altitudeHold", &HelicopterController::altitudeHold);
    t.Field("maxPitchAngle", &HelicopterController::maxPitchAngle);
    t.Field("maxBankAngle", &HelicopterController::maxBankAngle);
    t.Field("tiltSmoothing", &HelicopterController::tiltSmoothing);
    t.Field("yawAxis", &HelicopterController::yawAxis);
    t.Field("pitchAxis", &HelicopterController::pitchAxis);
    t.Field("liftAxis", &HelicopterController::liftAxis);
    t.Op("SetLift", &HelicopterController::SetLift);
    t.Op("StartEngine", &HelicopterController::StartEngine);
    t.Op("StopEngine", &HelicopterController::StopEngine);
}
