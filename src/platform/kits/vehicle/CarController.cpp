/*
 * Drives a rigid body as a four-wheeled car on Bullet's raycast vehicle, where each wheel is a ray
 * with a spring and no body of its own. Each fixed step takes the driver's wishes, makes sure the
 * vehicle matches the current Bullet body, refreshes the tuning, and hands engine force, brake and
 * steering to the wheels; the physics world then steps the vehicle as an action. LateUpdate()
 * copies the wheel poses to the models. The vehicle, its raycaster and chassis_ are built and
 * dropped together, because each refers to a body that can be replaced.
 */
#include "platform/kits/vehicle/CarController.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/kits/vehicle/CarControlCanvas.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

namespace {

constexpr int kWheels = 4;
constexpr float kCreepSpeed = 0.5f;  // m/s: below it a reverse wish drives backwards instead of braking

// The wheel rays: solid colliders of the world, never the car's own body
// and never triggers.
struct WheelRaycaster : btVehicleRaycaster {
    btCollisionWorld& world;
    const btCollisionObject* chassis;
    WheelRaycaster(btCollisionWorld& w, const btCollisionObject* c) : world(w), chassis(c) {}

    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        const btCollisionObject* self;
        Callback(const btVector3& from, const btVector3& to, const btCollisionObject* s)
            : ClosestRayResultCallback(from, to), self(s) {
            m_collisionFilterGroup = phys::kQuery;
            m_collisionFilterMask = phys::kAllGroups;
        }
        // The base class checks the collision groups first. Rays start inside or near the car, so
        // without the test against its own body a wheel could stand on the car itself.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return o != self && o->hasContactResponse();
        }
    };

    // Null tells the vehicle that this wheel touches nothing. The fraction runs from 0 at the
    // start of the ray to 1 at its end, and the vehicle derives the spring's length from it.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        Callback cb(from, to, chassis);
        world.rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }
};

// A vehicle that steps only while its chassis is still the body it was built
// on: a rigid body switched off in the middle of a frame takes its Bullet
// body with it, and the vehicle must not touch that until it is rebuilt.
class GuardedVehicle : public btRaycastVehicle {
public:
    GuardedVehicle(const btVehicleTuning& tuning, btRigidBody* chassis, btVehicleRaycaster* raycaster,
                   std::function<bool()> valid)
        : btRaycastVehicle(tuning, chassis, raycaster), valid_(std::move(valid)) {}
    void updateAction(btCollisionWorld* world, btScalar step) override {
        if (valid_()) btRaycastVehicle::updateAction(world, step);
    }

private:
    std::function<bool()> valid_;
};

// Null when the car has no Rigidbody, there is no physics world, or the world holds no Bullet body
// for it; callers treat all three as having no chassis.
btRigidBody* CurrentChassis(const CarController& car) {
    Rigidbody* rb = car.body();
    PhysicsWorld* world = car.engine().FindSystem<PhysicsWorld>();
    return rb && world ? world->bulletBody(*rb) : nullptr;
}

}  // namespace

CarController::CarController() = default;
CarController::~CarController() = default;

Rigidbody* CarController::body() const { return GetComponent<Rigidbody>(); }

// The wishes stay in force until the next call. With readInput on, FixedUpdate() overwrites them
// each step, so code that drives the car itself has to switch readInput off.
void CarController::SetDriveInput(float throttle, float steer, bool brake) {
    throttle_ = math::Clamp(throttle, -1.0f, 1.0f);
    steer_ = math::Clamp(steer, -1.0f, 1.0f);
    brake_ = brake;
}

// Signed speed along the car's nose: negative when rolling backwards, and near 0 when sliding
// sideways. FixedUpdate() relies on the sign to choose between braking and driving.
float CarController::speed() const {
    const Rigidbody* rb = body();
    return rb ? glm::dot(rb->velocity, transform()->forward()) : 0.0f;
}

int CarController::wheelsOnGround() const {
    if (!vehicle_) return 0;
    int n = 0;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) n += vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact;
    return n;
}

void CarController::OnEnable() { Forget(); }

// The wishes are cleared too, so a car switched on again does not drive off on an old throttle.
void CarController::OnDisable() {
    RemoveVehicle();
    Forget();
    throttle_ = steer_ = 0;
    brake_ = false;
}

// Whatever moved the car before it was switched off is gone: it starts at rest.
void CarController::Forget() {
    if (Rigidbody* rb = body()) rb->velocity = rb->angularVelocity = Vector3(0);
    steerAngle_ = engineForce_ = brakeForce_ = 0;
}

// Compares body pointers and rebuilds when the body has changed or no vehicle exists. False means
// there is nothing to drive; any old vehicle has been removed by then.
bool CarController::EnsureVehicle() {
    btRigidBody* chassis = CurrentChassis(*this);
    if (chassis != chassis_ || !vehicle_) {
        RemoveVehicle();
        if (!chassis) return false;
        BuildVehicle(*chassis);
    }
    return true;
}

// A size the wheels cannot be built with is named in the log and replaced by
// the default, so a bad value in a scene still leaves a drivable car.
void CarController::CheckLayout() {
    // A default-built instance supplies the fallback values, so they are not written down twice.
    // NaN fails the comparison with 0 and is replaced as well, as is infinity.
    static const CarController defaults;
    auto positive = [&](float& value, float fallback, const char* name) {
        if (value > 0 && std::isfinite(value)) return;
        engine().log().Warning(Engine::Describe(this) + ": " + name + " " + std::to_string(value) +
                               " must be above 0; using " + std::to_string(fallback));
        value = fallback;
    };
    positive(wheelRadius, defaults.wheelRadius, "wheelRadius");
    positive(suspensionRestLength, defaults.suspensionRestLength, "suspensionRestLength");
    positive(suspensionStiffness, defaults.suspensionStiffness, "suspensionStiffness");
    positive(wheelBase, defaults.wheelBase, "wheelBase");
    positive(trackWidth, defaults.trackWidth, "trackWidth");
}

// The layout is checked before any wheel is made, and the vehicle joins the world last, once its
// wheels are complete. Mount positions are fixed here: a later change to wheelBase, trackWidth or
// mountHeight shows only after a rebuild.
void CarController::BuildVehicle(btRigidBody& chassis) {
    CheckLayout();
    btDiscreteDynamicsWorld& world = engine().System<PhysicsWorld>().bulletWorld();
    chassis_ = &chassis;
    raycaster_ = std::make_unique<WheelRaycaster>(world, &chassis);
    btRaycastVehicle::btVehicleTuning tuning;
    // The vehicle keeps bare pointers to the raycaster and the body, and the check captures this
    // controller, so all of them must outlive its steps.
    vehicle_ = std::make_unique<GuardedVehicle>(tuning, &chassis, raycaster_.get(),
                                                [this] { return CurrentChassis(*this) == chassis_; });
    vehicle_->setCoordinateSystem(0, 1, 2);  // right X, up Y, forward Z
    const float x = trackWidth * 0.5f, z = wheelBase * 0.5f;
    // Front left, front right, rear left, rear right. The rest of the class counts on this order:
    // an index below 2 is a front wheel, and wheelModels follows it. A trackWidth of 1.6 puts the
    // wheels at x = -0.8 and 0.8.
    const btVector3 mounts[kWheels] = {{-x, mountHeight, z}, {x, mountHeight, z}, {-x, mountHeight, -z},
                                       {x, mountHeight, -z}};
    for (int i = 0; i < kWheels; ++i)
        vehicle_->addWheel(mounts[i], btVector3(0, -1, 0), btVector3(-1, 0, 0), suspensionRestLength, wheelRadius,
                           tuning, i < 2);
    ApplyTuning();
    // Sets each spring to its rest length, so it has to follow ApplyTuning(), which writes that
    // length.
    vehicle_->resetSuspension();
    world.addAction(vehicle_.get());
    chassis.activate(true);
}

// The action leaves the world before the vehicle is destroyed, or the next step would call a dead
// object. The vehicle goes before the raycaster it points to. Calling this with no vehicle does no
// harm.
void CarController::RemoveVehicle() {
    if (vehicle_)
        if (PhysicsWorld* world = engine().FindSystem<PhysicsWorld>()) world->bulletWorld().removeAction(vehicle_.get());
    vehicle_.reset();
    raycaster_.reset();
    chassis_ = nullptr;
}

// The suspension and tyre fields are read every step, so they can be tuned live.
void CarController::ApplyTuning() {
    // Critical damping for a spring of this stiffness; Bullet scales suspension force by the
    // chassis mass, so mass does not appear. The two damping fields are shares of it: stiffness 25
    // gives 10, and a share of 0.5 gives 5. Since the fields can change after CheckLayout() ran, a
    // negative stiffness is held at 0 before the root.
    const float critical = 2.0f * std::sqrt(std::max(0.0f, suspensionStiffness));
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        btWheelInfo& w = vehicle_->getWheelInfo(i);
        w.m_suspensionRestLength1 = suspensionRestLength;
        w.m_wheelsRadius = wheelRadius;
        w.m_suspensionStiffness = suspensionStiffness;
        w.m_wheelsDampingCompression = suspensionCompression * critical;
        w.m_wheelsDampingRelaxation = suspensionDamping * critical;
        // Bullet wants the travel in centimetres: 0.3 metres becomes 30.
        w.m_maxSuspensionTravelCm = maxSuspensionTravel * 100.0f;
        w.m_maxSuspensionForce = maxSuspensionForce;
        w.m_frictionSlip = frictionSlip;
        w.m_rollInfluence = rollInfluence;
    }
}

// Axes and on-screen controls add up, and SetDriveInput() clamps the sum: full throttle on both
// gives 1, not 2. Opposite steering from the two cancels out. An empty axis or button name
// switches that source off.
void CarController::ReadDriver() {
    float throttle = throttleAxis.empty() ? 0.0f : Input::GetAxis(throttleAxis);
    float steer = steerAxis.empty() ? 0.0f : Input::GetAxis(steerAxis);
    bool brake = !brakeButton.empty() && Input::GetButton(brakeButton);
    if (const CarControlCanvas* c = controls.get()) {
        throttle += c->throttle();
        steer += c->steer();
        brake = brake || c->braking();
    }
    SetDriveInput(throttle, steer, brake);
}

// Input is read even while there is no body to drive, so the stored wishes are current when one
// appears.
void CarController::FixedUpdate() {
    if (readInput) ReadDriver();
    if (!EnsureVehicle()) return;
    ApplyTuning();
    const float step = Time::deltaTime();
    const float v = speed();

    float engineForce = 0, brakeForce = 0;
    // The brake overrides the throttle: with both held, no engine force is applied.
    if (brake_) {
        brakeForce = maxBrakeForce;
    } else if (throttle_ > 0) {
        // Throttle against the direction of travel brakes first and drives once the car has nearly
        // stopped. At 10 m/s a throttle of -0.5 applies half of maxBrakeForce; at 0.3 m/s it
        // already pushes backwards. Above the top speed neither force applies, so the car is not
        // braked down to the limit.
        if (v < -kCreepSpeed) brakeForce = throttle_ * maxBrakeForce;
        else if (v < maxSpeed) engineForce = throttle_ * maxMotorForce;
    } else if (throttle_ < 0) {
        if (v > kCreepSpeed) brakeForce = -throttle_ * maxBrakeForce;
        else if (-v < maxReverseSpeed) engineForce = throttle_ * maxMotorForce * reverseForceRatio;
    } else {
        brakeForce = coastBrakeForce;
    }
    // The engine force is shared by the driven wheels, two or four. With no driven axle it is set
    // to 0, which also keeps the stored engineForce_ true to what the wheels receive.
    const int driven = (frontWheelDrive ? 2 : 0) + (rearWheelDrive ? 2 : 0);
    if (driven == 0) engineForce = 0;
    engineForce_ = engineForce;
    brakeForce_ = brakeForce;

    const float previousSteer = steerAngle_;
    // steerSpeed is in degrees per second, so the wheels swing towards the wished angle over
    // several steps: at 90 and a step of 0.02 s, by at most 1.8 degrees each.
    steerAngle_ = math::MoveTowards(steerAngle_, steer_ * maxSteerAngle, steerSpeed * step);

    for (int i = 0; i < kWheels; ++i) {
        const bool front = i < 2;
        const bool drives = front ? frontWheelDrive : rearWheelDrive;
        vehicle_->applyEngineForce(drives && driven ? engineForce / driven : 0.0f, i);
        // Bullet takes the engine value as a force but the brake as the largest impulse for one
        // step, hence the factor step. A brake force of 4000 over four wheels at 0.02 s gives 20
        // per wheel.
        vehicle_->setBrake(brakeForce / kWheels * step, i);
        vehicle_->setSteeringValue(front ? steerAngle_ * math::kDeg2Rad : 0.0f, i);
    }
    // A resting car may have fallen asleep; a driver's wish wakes it.
    if (engineForce != 0 || brake_ || steerAngle_ != previousSteer) chassis_->activate(true);
}

void CarController::LateUpdate() {
    // Wheel poses are computed from the chassis, so nothing is read once the body has been
    // replaced or removed; the models keep their last pose until the next rebuild.
    if (!vehicle_ || chassis_ != CurrentChassis(*this)) return;
    // The list may be shorter than four or have empty slots, and those wheels simply go without a
    // model. Entries past the fourth are ignored.
    const int n = std::min<int>(kWheels, static_cast<int>(wheelModels.size()));
    for (int i = 0; i < n; ++i) {
        Transform* model = wheelModels[static_cast<std::size_t>(i)].get();
        if (!model) continue;
        // With false the pose comes from the body's simulated transform and not from the
        // interpolated one of its motion state.
        vehicle_->updateWheelTransform(i, false);
        const btTransform& pose = vehicle_->getWheelTransformWS(i);
        model->SetPositionAndRotation(phys::FromBt(pose.getOrigin()), glm::normalize(phys::FromBt(pose.getRotation())));
    }
}

MECHA_COMPONENT(CarController) {
    t.Field("maxMotorForce", &CarController::maxMotorForce);
    t.Field("reverseForceRatio", &CarController::reverseForceRatio);
    t.Field("maxBrakeForce", &CarController::maxBrakeForce);
    t.Field("coastBrakeForce", &CarController::coastBrakeForce);
    t.Field("maxSpeed", &CarController::maxSpeed);
    t.Field("maxReverseSpeed", &CarController::maxReverseSpeed);
    t.Field("frontWheelDrive", &CarController::frontWheelDrive);
    t.Field("rearWheelDrive", &CarController::rearWheelDrive);
    t.Field("maxSteerAngle", &CarController::maxSteerAngle);
    t.Field("steerSpeed", &CarController::steerSpeed);
    t.Field("wheelRadius", &CarController::wheelRadius);
    t.Field("wheelBase", &CarController::wheelBase);
    t.Field("trackWidth", &CarController::trackWidth);
    t.Field("mountHeight", &CarController::mountHeight);
    t.Field("suspensionRestLength", &CarController::suspensionRestLength);
    t.Field("suspensionStiffness", &CarController::suspensionStiffness);
    t.Field("suspensionCompression", &CarController::suspensionCompression);
    t.Field("suspensionDamping", &CarController::suspensionDamping);
    t.Field("maxSuspensionTravel", &CarController::maxSuspensionTravel);
    t.Field("maxSuspensionForce", &CarController::maxSuspensionForce);
    t.Field("frictionSlip", &CarController::frictionSlip);
    t.Field("rollInfluence", &CarController::rollInfluence);
    // Order matters here: element 0 is front left, then front right, rear left and rear right, as
    // the wheels are mounted.
    t.Field("wheelModels", &CarController::wheelModels);
    t.Field("readInput", &CarController::readInput);
    t.Field("throttleAxis", &CarController::throttleAxis);
    t.Field("steerAxis", &CarController::steerAxis);
    t.Field("brakeButton", &CarController::brakeButton);
    t.Field("controls", &CarController::controls);
}

}  // namespace platform
