/*
 * Emits, moves, collides and reads the settings of a particle effect. Update() runs Simulate(),
 * which ages and moves the living particles and then emits what bursts and rate owe; FixedUpdate()
 * runs Collide(), which casts a ray along the way each particle has gone since its last test.
 * particles_ and extra_ are parallel arrays: index i means the same particle in both, so they must
 * grow and shrink together. Positions and velocities are in the simulation space, local or world,
 * and are converted where physics needs world values. The codecs near the end give the settings
 * their scene-file form.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderWorld.h"

namespace platform {

namespace {

// A particle this close to its last tested place has not moved far enough to test.
constexpr float kMinRay = 1e-5f;

// A range with equal ends draws no random number, so turning a fixed value into a true range
// shifts the later draws from the same generator.
float Pick(Random& random, const ParticleRange& r) { return r.min == r.max ? r.min : random.Range(r.min, r.max); }

// One draw serves all four channels, so the result lies on the straight line between the two
// colours and never mixes, say, the red of one with the green of the other.
Color Pick(Random& random, const ParticleColorRange& r) {
    if (r.min == r.max) return r.min;
    const float t = random.value();
    return {r.min.r + (r.max.r - r.min.r) * t, r.min.g + (r.max.g - r.min.g) * t, r.min.b + (r.max.b - r.min.b) * t,
            r.min.a + (r.max.a - r.min.a) * t};
}

Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Times(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The key pair around `t` in keys sorted by time, and how far between them.
template <class Keys, class TimeOf>
std::pair<std::size_t, float> Around(const Keys& keys, float t, TimeOf timeOf) {
    // Stops at the first key not before `t`. With keys at 0, 0.5 and 1, t = 0.75 stops at index 2
    // and gives {1, 0.5}. Before the first key or past the last the fraction is 0, which tells
    // callers to use that key alone. Keys must not be empty, as index 0 would then name nothing;
    // callers test that first.
    std::size_t hi = 0;
    while (hi < keys.size() && timeOf(keys[hi]) < t) ++hi;
    if (hi == 0) return {0, 0};
    if (hi == keys.size()) return {keys.size() - 1, 0};
    const float a = timeOf(keys[hi - 1]), b = timeOf(keys[hi]);
    return {hi - 1, b > a ? (t - a) / (b - a) : 1};
}

}  // namespace

float ParticleCurve::Evaluate(float t) const {
    // The result multiplies the start size, so a curve without keys leaves the size as it was.
    if (keys.empty()) return 1;
    const auto [i, s] = Around(keys, t, [](const Vector2& k) { return k.x; });
    // At fraction 0 the index may be the last key, so keys[i + 1] is read only when there is
    // something to blend.
    return s == 0 ? keys[i].y : keys[i].y + (keys[i + 1].y - keys[i].y) * s;
}

Color ParticleGradient::Evaluate(float t) const {
    if (keys.empty()) return Color{};
    const auto [i, s] = Around(keys, t, [](const Key& k) { return k.time; });
    return s == 0 ? keys[i].color : Mix(keys[i].color, keys[i + 1].color, s);
}

// ---- Playing ------------------------------------------------------------------

void ParticleSystem::OnEnable() {
    engine().System<RenderWorld>().Add(this);
    // A system disabled while playing is still marked as playing, so it carries on from where it
    // was instead of starting its cycle again.
    if (playOnAwake && !playing_) Play();
}

// Only takes the system off the RenderWorld; its particles and playing state stay for the next
// OnEnable.
void ParticleSystem::OnDisable() { engine().System<RenderWorld>().Remove(this); }

void ParticleSystem::Play() {
    // Does nothing while emission is running. A one-shot that has finished emitting but still has
    // living particles does start again, and those particles stay.
    if (playing_ && emitting_) return;
    playing_ = emitting_ = true;
    time_ = 0;
    emitDebt_ = 0;
    // Bursts at time 0 go out at once, so a one-shot effect shows on its first frame.
    for (const ParticleBurst& b : bursts)
        if (b.time <= 0) Emit(b.count);
}

// Ends emission only: Simulate() does not look at playing_ for the living particles, so they live
// out their time. Clear() is what removes them.
void ParticleSystem::Stop() { playing_ = emitting_ = false; }

void ParticleSystem::Clear() {
    particles_.clear();
    extra_.clear();
}

// Particles beyond maxParticles are dropped, not put off until later. Works whether or not the
// system is playing.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) EmitOne();
}

// The pair converts between the simulation space, in which particles are stored, and the world; in
// world space both return the point unchanged.
Vector3 ParticleSystem::ToWorld(const Vector3& p) const { return IsWorldSpace() ? p : transform()->TransformPoint(p); }
Vector3 ParticleSystem::FromWorld(const Vector3& p) const {
    return IsWorldSpace() ? p : transform()->InverseTransformPoint(p);
}

// Chooses a start point and direction in the object's own space, then converts them if the
// simulation runs in world space. The random draws happen in a fixed order, so reordering them
// changes what a given generator state produces.
void ParticleSystem::EmitOne() {
    Random& random = engine().random();
    // The forward default is what the box shape keeps: its particles start anywhere inside but all
    // head along +Z.
    Vector3 where{0}, direction{0, 0, 1};
    switch (shape) {
        case ParticleShape::Cone: {
            // From a disc of `radius` across the forward axis, leaning out by
            // up to `angle` the further out it starts.
            const Vector2 u = random.insideUnitCircle();
            // The tangent grows without bound towards 90 degrees, hence the limit of 89. At 45
            // degrees the spread is 1: a particle from the rim, u = (1, 0), heads along (1, 0, 1)
            // normalised, and one from the centre goes straight ahead. As the lean comes from `u`,
            // not `where`, a radius of 0 still gives a cone.
            const float spread = std::tan(glm::radians(std::clamp(angle, 0.0f, 89.0f)));
            where = Vector3{u.x * radius, u.y * radius, 0};
            direction = glm::normalize(Vector3{u.x * spread, u.y * spread, 1});
            break;
        }
        case ParticleShape::Sphere: {
            const Vector3 u = random.insideUnitSphere();
            where = u * radius;
            const float len = glm::length(u);
            // Particles fly away from the centre. Too close to it the offset gives no usable
            // direction to normalise, so a random one is taken.
            direction = len > 1e-4f ? u / len : random.onUnitSphere();
            break;
        }
        case ParticleShape::Box:
            where = Vector3{(random.value() - 0.5f) * boxSize.x, (random.value() - 0.5f) * boxSize.y,
                            (random.value() - 0.5f) * boxSize.z};
            break;
    }
    Particle p{};
    const float speed = Pick(random, startSpeed);
    // A world-space particle is converted once, here, and no longer follows the object; a local
    // one stays in the object's space and moves with it.
    if (IsWorldSpace()) {
        p.position = transform()->TransformPoint(where);
        p.velocity = transform()->TransformDirection(direction) * speed;
    } else {
        p.position = where;
        p.velocity = direction * speed;
    }
    // Simulate() divides the age by the lifetime, so it must not be zero.
    p.lifetime = std::max(1e-3f, Pick(random, startLifetime));
    p.age = 0;
    p.rotation = Pick(random, startRotation);
    // The first field is the place last tested for collision; starting it at the birth point lets
    // the first ray cover the whole way. Braces evaluate from left to right, so the size is drawn
    // before the colour.
    Extra e{p.position, Pick(random, startSize), Pick(random, startColor)};
    p.size = e.startSize * sizeOverLifetime.Evaluate(0);
    p.color = Times(e.startColor, colorOverLifetime.Evaluate(0));
    particles_.push_back(p);
    extra_.push_back(e);
}

// Slot `i` holds another particle afterwards, or is past the end. Callers must look at the same
// index again instead of advancing, and must not go on using a reference to the old particle.
void ParticleSystem::Kill(std::size_t i) {
    // Order does not matter (the renderer sorts): the last one takes the place.
    particles_[i] = particles_.back();
    particles_.pop_back();
    extra_[i] = extra_.back();
    extra_.pop_back();
}

// ---- Simulation ---------------------------------------------------------------------

void ParticleSystem::Simulate(float dt) {
    // Written as a negation so that a NaN step is turned away along with zero and negative ones.
    if (!(dt > 0)) return;
    // Age, move and colour the living first, so the newly born start fresh.
    Vector3 gravity{0};
    if (gravityModifier != 0) {
        gravity = engine().System<PhysicsWorld>().gravity() * gravityModifier;
        // Velocities are in the simulation space, so gravity is turned into it; a tilted local
        // system still falls towards the world's down.
        if (!IsWorldSpace()) gravity = transform()->InverseTransformDirection(gravity);
    }
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        // Tested before the division below, so the curves are evaluated at an age fraction below
        // 1.
        if (p.age >= p.lifetime) {
            Kill(i);
            continue;
        }
        // Velocity changes before position, so gravity already acts on the first step: from rest
        // at -10 with dt 0.1, velocity becomes -1 and the particle moves -0.1.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        const float life = p.age / p.lifetime;
        // Worked out from the start value each time, not from the last size, so the curve's
        // factors do not pile up.
        p.size = extra_[i].startSize * sizeOverLifetime.Evaluate(life);
        p.color = Times(extra_[i].startColor, colorOverLifetime.Evaluate(life));
        ++i;
    }

    if (emitting_) {
        // With a cycle of zero length a looping system would take steps of zero, and the loop
        // below would never use up `left`.
        const float cycle = std::max(duration, 1e-3f);
        float from = time_;
        float left = dt;
        // One pass per stretch of a cycle. With duration 5, time_ 4.9 and dt 0.3, a looping system
        // first covers 0.1 up to the end, then 0.2 of the next cycle, and time_ ends near 0.2.
        while (left > 0 && emitting_) {
            // Up to the end of the cycle or of the step, whichever is first. The
            // step is counted down by what was taken, never by from + left - from,
            // which rounds to nothing once `from` is large beside what is left.
            const bool ends = left >= cycle - from;
            const float step = ends ? cycle - from : left;
            const float to = ends ? cycle : from + step;
            // The stretch excludes its start and includes its end, so a burst on the border of two
            // steps goes out once. Bursts at time 0 are therefore missed here and are sent by
            // Play() and at the wrap below.
            for (const ParticleBurst& b : bursts)
                if (b.time > from && b.time <= to) Emit(b.count);
            // What the rate owes, never more than there is room for (no runaway count).
            emitDebt_ = std::min(emitDebt_ + std::max(0.0f, rateOverTime) * step,
                                 static_cast<float>(std::max(maxParticles, 1)));
            // Whole particles go out and the fraction is carried over: at 10 per second and 0.016
            // s steps, 0.16 is owed per step, so the seventh step reaches 1.12, emits one and
            // keeps 0.12. The debt is paid even if Emit() finds no room, so a full system builds
            // up no backlog.
            const int due = static_cast<int>(emitDebt_);
            emitDebt_ -= static_cast<float>(due);
            Emit(due);
            left = ends ? left - step : 0;
            from = to;
            if (ends) {
                if (!loop) {
                    emitting_ = false;
                    break;
                }
                // A new cycle starts, so its time 0 bursts go out now, even when the step ended
                // exactly on the border.
                from = 0;
                for (const ParticleBurst& b : bursts)
                    if (b.time <= 0) Emit(b.count);
            }
        }
        time_ = from;
    }
    // A finished one-shot stops playing with its last particle.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

// Works in two passes: first the rays, with kills and bounces, while hits are gathered; then the
// callbacks. Callbacks may change the system, so none runs while the particle arrays are being
// walked.
void ParticleSystem::Collide() {
    if (particles_.empty()) return;
    PhysicsWorld& world = engine().System<PhysicsWorld>();
    std::vector<Ref<GameObject>> hits;
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        // Both ends go through the present transform, so in local space only the particle's own
        // motion makes the ray, not the object's.
        const Vector3 from = ToWorld(extra_[i].checked);
        const Vector3 to = ToWorld(p.position);
        const Vector3 step = to - from;
        const float length = glm::length(step);
        extra_[i].checked = p.position;
        RaycastHit hit;
        // The length is tested first, which also keeps a zero length out of the division.
        if (length < kMinRay || !world.Raycast(from, step / length, length, &hit, collidesWith, QueryTriggers::Ignore)) {
            ++i;
            continue;
        }
        // A collider that belongs to a rigidbody is reported as the body's object, not the object
        // carrying the collider. Each particle that hits adds an entry, so an object struck by
        // three is reported three times.
        Rigidbody* body = hit.collider ? hit.collider->attachedRigidbody() : nullptr;
        hits.emplace_back(body ? body->gameObject() : hit.gameObject);
        if (killOnCollision) {
            Kill(i);
            continue;
        }
        // Bounce: mirrored about the surface, a little off it so the next ray starts outside.
        Vector3 v = IsWorldSpace() ? p.velocity : transform()->TransformDirection(p.velocity);
        // The normal is in world space, so the velocity has to be too. With normal (0, 1, 0) and
        // bounce 0.5, (3, -4, 0) becomes (1.5, 2, 0): the motion along the surface is damped as
        // well.
        v = glm::reflect(v, hit.normal) * bounce;
        const Vector3 at = hit.point + hit.normal * 1e-3f;
        p.position = FromWorld(at);
        p.velocity = IsWorldSpace() ? v : transform()->InverseTransformDirection(v);
        // Replaces the value set above, which lies at the end of the blocked way; the next ray
        // must start from the bounced position.
        extra_[i].checked = p.position;
        ++i;
    }
    if (hits.empty()) return;
    // Receivers may remove things, this system included: work from handles.
    Ref<GameObject> self(gameObject());
    for (const Ref<GameObject>& other : hits) {
        // Tested before each hit, because a callback for an earlier one may have removed the
        // object that the lines below ask for its components.
        if (!self) return;
        // Gathered before any call, since a callback may change the component list, and anew for
        // each hit, so components added or removed meanwhile are taken into account.
        std::vector<Ref<Behaviour>> receivers;
        for (const auto& c : gameObject()->components())
            if (c->handlesContact(ContactHook::ParticleCollision)) receivers.emplace_back(c.get());
        for (const Ref<Behaviour>& r : receivers) {
            Behaviour* b = r.get();
            GameObject* touched = other.get();
            // Looked up again right before the call: an earlier receiver may have removed or
            // disabled this one, or removed the object that was hit.
            if (!b || !touched || !b->isActiveAndEnabled()) continue;
            engine().Guard(b, "OnParticleCollision", [&] { b->OnParticleCollision(*touched); });
        }
    }
}

void ParticleSystem::Update() { Simulate(engine().time().deltaTime); }

void ParticleSystem::FixedUpdate() {
    if (collision) Collide();
}

// ---- Scene fields ---------------------------------------------------------------------

template <>
struct FieldCodec<ParticleRange> : PlainCopy<ParticleRange> {
    static std::string TypeName() { return "range"; }
    static void Read(const json& j, ParticleRange& out, ReadContext&) {
        // A single number fills both ends, which Pick() treats as fixed. Write() mirrors this, so
        // [2, 2] comes back as plain 2.
        if (j.is_number()) {
            out.min = out.max = codec::ReadFloat(j);
            return;
        }
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
            codec::Fail("a number or [min, max]", j);
        out = {codec::ReadFloat(j[0]), codec::ReadFloat(j[1])};
        if (out.max < out.min) throw FieldError("[min, max] with max below min");
    }
    static json Write(const ParticleRange& r) { return r.min == r.max ? json(r.min) : json::array({r.min, r.max}); }
};

template <>
struct FieldCodec<ParticleColorRange> : PlainCopy<ParticleColorRange> {
    static std::string TypeName() { return "colorRange"; }
    static void Read(const json& j, ParticleColorRange& out, ReadContext& ctx) {
        // [colour, colour] is a range; a colour may itself be "#rrggbb" or [r, g, b(, a)].
        if (j.is_array() && j.size() == 2) {
            // A colour list has three or four numbers, so a list of two can only be a pair of
            // colours.
            FieldCodec<Color>::Read(j[0], out.min, ctx);
            FieldCodec<Color>::Read(j[1], out.max, ctx);
            return;
        }
        FieldCodec<Color>::Read(j, out.min, ctx);
        out.max = out.min;
    }
    static json Write(const ParticleColorRange& r) {
        return r.min == r.max ? FieldCodec<Color>::Write(r.min)
                              : json::array({FieldCodec<Color>::Write(r.min), FieldCodec<Color>::Write(r.max)});
    }
};

// [[age, value], ...] with ages in 0..1, increasing.
template <>
struct FieldCodec<ParticleCurve> : PlainCopy<ParticleCurve> {
    static std::string TypeName() { return "curve"; }
    static void Read(const json& j, ParticleCurve& out, ReadContext&) {
        if (!j.is_array()) codec::Fail("[[age, value], ...]", j);
        // Keys from the file replace the ones present; the order test below also relies on
        // starting empty. An empty list is accepted.
        out.keys.clear();
        for (const json& k : j) {
            if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number())
                codec::Fail("keys [age, value]", k);
            const Vector2 key{codec::ReadFloat(k[0]), codec::ReadFloat(k[1])};
            if (key.x < 0 || key.x > 1) throw FieldError("key age " + k[0].dump() + " is outside 0..1");
            // Equal ages are refused too, so the neighbouring keys that Around() picks lie a real
            // distance apart.
            if (!out.keys.empty() && key.x <= out.keys.back().x) throw FieldError("key ages must increase");
            out.keys.push_back(key);
        }
    }
    static json Write(const ParticleCurve& c) {
        json a = json::array();
        for (const Vector2& k : c.keys) a.push_back(json::array({k.x, k.y}));
        return a;
    }
};

// [[age, colour], ...] with ages in 0..1, increasing.
template <>
struct FieldCodec<ParticleGradient> : PlainCopy<ParticleGradient> {
    static std::string TypeName() { return "gradient"; }
    static void Read(const json& j, ParticleGradient& out, ReadContext& ctx) {
        if (!j.is_array()) codec::Fail("[[age, colour], ...]", j);
        out.keys.clear();
        for (const json& k : j) {
            if (!k.is_array() || k.size() != 2 || !k[0].is_number()) codec::Fail("keys [age, colour]", k);
            ParticleGradient::Key key;
            key.time = codec::ReadFloat(k[0]);
            // The colour part has no form check of its own here; the colour codec judges it.
            FieldCodec<Color>::Read(k[1], key.color, ctx);
            if (key.time < 0 || key.time > 1) throw FieldError("key age " + k[0].dump() + " is outside 0..1");
            if (!out.keys.empty() && key.time <= out.keys.back().time) throw FieldError("key ages must increase");
            out.keys.push_back(key);
        }
    }
    static json Write(const ParticleGradient& g) {
        json a = json::array();
        for (const auto& k : g.keys) a.push_back(json::array({k.time, FieldCodec<Color>::Write(k.color)}));
        return a;
    }
};

template <>
struct FieldCodec<ParticleBurst> : PlainCopy<ParticleBurst> {
    static std::string TypeName() { return "burst"; }
    static void Read(const json& j, ParticleBurst& out, ReadContext& ctx) {
        // With both keys known to be present, a size of 2 means there is no other key, so a
        // misspelt extra is reported.
        if (!j.is_object() || !j.contains("time") || !j.contains("count") || j.size() != 2)
            codec::Fail("{\"time\": seconds, \"count\": n}", j);
        out.time = codec::ReadFloat(j["time"]);
        FieldCodec<int>::Read(j["count"], out.count, ctx);
        if (out.time < 0 || out.count < 0) throw FieldError("a burst's time and count must not be negative");
    }
    static json Write(const ParticleBurst& b) { return json{{"time", b.time}, {"count", b.count}}; }
};

// Enumerations by their names as the scene files write them (or by number).
template <class E, std::size_t N>
struct NamedEnumCodec : PlainCopy<E> {
    static void Read(const json& j, E& out, const char* const (&names)[N]) {
        // A whole number from 0 to N - 1 is taken as the enum's value. Other numbers fall through
        // to the error, which lists the names.
        if (j.is_number_integer() && j.get<int>() >= 0 && j.get<int>() < static_cast<int>(N)) {
            out = static_cast<E>(j.get<int>());
            return;
        }
        for (std::size_t i = 0; i < N; ++i)
            if (j.is_string() && j.get<std::string>() == names[i]) {
                out = static_cast<E>(i);
                return;
            }
        std::string all;
        for (std::size_t i = 0; i < N; ++i) all += std::string(i ? ", " : "") + "\"" + names[i] + "\"";
        codec::Fail("one of " + all, j);
    }
};
// Read and Write use the enum's value as the index, so the order must follow the enum. The codecs
// pass the tables by reference to an array of N, so one whose length differs from N does not
// compile.
constexpr const char* kShapes[] = {"cone", "sphere", "box"};
constexpr const char* kSpaces[] = {"local", "world"};

template <>
struct FieldCodec<ParticleShape> : NamedEnumCodec<ParticleShape, 3> {
    static std::string TypeName() { return "particleShape"; }
    // The base is named because this Read hides the three-argument one.
    static void Read(const json& j, ParticleShape& out, ReadContext&) { NamedEnumCodec::Read(j, out, kShapes); }
    static json Write(ParticleShape s) { return kShapes[static_cast<int>(s)]; }
};

template <>
struct FieldCodec<ParticleSimulationSpace> : NamedEnumCodec<ParticleSimulationSpace, 2> {
    static std::string TypeName() { return "simulationSpace"; }
    static void Read(const json& j, ParticleSimulationSpace& out, ReadContext&) { NamedEnumCodec::Read(j, out, kSpaces); }
    static json Write(ParticleSimulationSpace s) { return kSpaces[static_cast<int>(s)]; }
};

// Stands after the codecs because a template specialisation must be declared before its first use.
// Settings are registered, but running state such as time_, emitDebt_ and the particles is not.
MECHA_COMPONENT(ParticleSystem) {
    t.Field("duration", &ParticleSystem::duration);
    t.Field("loop", &ParticleSystem::loop);
    t.Field("playOnAwake", &ParticleSystem::playOnAwake);
    t.Field("startLifetime", &ParticleSystem::startLifetime);
    t.Field("startSpeed", &ParticleSystem::startSpeed);
    t.Field("startSize", &ParticleSystem::startSize);
    t.Field("startRotation", &ParticleSystem::startRotation);
    t.Field("startColor", &ParticleSystem::startColor);
    t.Field("gravityModifier", &ParticleSystem::gravityModifier);
    t.Field("simulationSpace", &ParticleSystem::simulationSpace);
    t.Field("maxParticles", &ParticleSystem::maxParticles);
    t.Field("rateOverTime", &ParticleSystem::rateOverTime);
    t.Field("bursts", &ParticleSystem::bursts);
    t.Field("shape", &ParticleSystem::shape);
    t.Field("radius", &ParticleSystem::radius);
    t.Field("angle", &ParticleSystem::angle);
    t.Field("boxSize", &ParticleSystem::boxSize);
    t.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
    t.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    t.Field("collision", &ParticleSystem::collision);
    t.Field("collidesWith", &ParticleSystem::collidesWith);
    t.Field("killOnCollision", &ParticleSystem::killOnCollision);
    t.Field("bounce", &ParticleSystem::bounce);
    t.Field("material", &ParticleSystem::material);
    t.Op("Play", &ParticleSystem::Play);
    t.Op("Stop", &ParticleSystem::Stop);
    t.Op("Clear", &ParticleSystem::Clear);
    t.Op("Emit", &ParticleSystem::Emit);
}

}  // namespace platform
