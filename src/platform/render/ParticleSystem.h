#pragma once
// A particle effect: sparks, smoke, muzzle flashes, blood, water jets. The
// system emits particles from a shape (a cone, a sphere or a box, centred on
// its object and opening along its forward axis +Z) at a rate per second and
// in bursts at set times of each cycle, then moves them under gravity, sizes
// and colours them over their life and lets them die at the end of it. The
// renderer draws every alive particle as a camera-facing quad of `material`
// (none: a soft white dot, additive).
//
// Scene fields (ranges are a number or [min, max], picked per particle with
// the engine's seeded Random; colour ranges are a colour or [colour, colour]):
//
//   {"type": "ParticleSystem", "duration": 1, "loop": false, "playOnAwake": true,
//    "startLifetime": [0.5, 1], "startSpeed": 6, "startSize": [0.1, 0.3],
//    "startRotation": [0, 360], "startColor": ["#ffd080", "#ff8020"],
//    "gravityModifier": 1, "simulationSpace": "world", "maxParticles": 200,
//    "rateOverTime": 0, "bursts": [{"time": 0, "count": 30}],
//    "shape": "cone", "radius": 0.1, "angle": 25, "boxSize": [1, 1, 1],
//    "sizeOverLifetime": [[0, 1], [1, 0]],
//    "colorOverLifetime": [[0, "#ffffffff"], [1, "#ffffff00"]],
//    "collision": true, "collidesWith": -1, "killOnCollision": true, "bounce": 0.5,
//    "material": {"material": "Spark"}}
//
// sizeOverLifetime multiplies the start size and colorOverLifetime the start
// colour, both by the particle's age over its lifetime (0..1), between their
// keys linearly (empty: 1 and white). simulationSpace "world" leaves emitted
// particles where they are when the object moves; "local" carries them with
// it. A looping system starts a new cycle every `duration` seconds; one that
// does not loop stops emitting after `duration` and stops playing when its
// last particle dies.
//
// Collision: each fixed step every particle of a system with `collision`
// casts a ray from where it was at the previous step to where it is, against
// the colliders in the `collidesWith` layer mask (triggers left out). On a
// hit it dies there (killOnCollision) or bounces off with `bounce` of its
// speed, and each enabled component of the system's object receives
// OnParticleCollision(the touched object: the collider's rigid body's object,
// or the collider's own), once per particle hit.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"

namespace platform {

// A number picked between two bounds (equal bounds: a constant).
struct ParticleRange {
    float min = 0;
    float max = 0;
};
struct ParticleColorRange {
    Color min;
    Color max;
};
// A factor over life, keys (age 0..1, value) in increasing age.
struct ParticleCurve {
    std::vector<Vector2> keys;
    float Evaluate(float t) const;
};
// A colour over life, keys in increasing age.
struct ParticleGradient {
    struct Key {
        float time = 0;
        Color color;
    };
    std::vector<Key> keys;
    Color Evaluate(float t) const;
};
struct ParticleBurst {
    float time = 0;  // seconds into the cycle
    int count = 0;
};

enum class ParticleShape { Cone, Sphere, Box };
enum class ParticleSimulationSpace { Local, World };

class ParticleSystem : public Behaviour {
public:
    struct Particle {
        Vector3 position;  // world space when simulating in world space, else local
        Vector3 velocity;  // metres per second, in the same space
        float size;
        Color color;
        float age;
        float lifetime;
        float rotation;    // degrees about the view axis
    };

    // ---- Main ----------------------------------------------------------------
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    ParticleRange startLifetime{5, 5};
    ParticleRange startSpeed{5, 5};
    ParticleRange startSize{1, 1};
    ParticleRange startRotation{0, 0};
    ParticleColorRange startColor;
    float gravityModifier = 0;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    int maxParticles = 1000;
    // ---- Emission and shape ----------------------------------------------------
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    float radius = 1;
    float angle = 25;  // cone half-angle, degrees
    Vector3 boxSize{1, 1, 1};
    // ---- Over life ----------------------------------------------------------------
    ParticleCurve sizeOverLifetime;
    ParticleGradient colorOverLifetime;
    // ---- Collision ------------------------------------------------------------------
    bool collision = false;
    int collidesWith = ~0;       // layer mask
    bool killOnCollision = true;
    float bounce = 0.5f;         // share of the speed kept when bouncing
    // ---- Look -------------------------------------------------------------------------
    Ref<Material> material;

    const std::vector<Particle>& particles() const { return particles_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    bool IsWorldSpace() const { return simulationSpace == ParticleSimulationSpace::World; }

    // Starts a new cycle (when not playing already); particles alive stay.
    void Play();
    // Stops emitting; particles alive live out their lives.
    void Stop();
    // Removes every particle.
    void Clear();
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    // Emits `count` particles now, as a burst would.
    void Emit(int count);
    // Seconds into the current cycle.
    float time() const { return time_; }

    // Advances the simulation by `deltaTime` seconds; Update calls it with the
    // frame time, tests may call it directly.
    void Simulate(float deltaTime);
    // Tests particles against colliders since the previous call; FixedUpdate
    // calls it for systems with `collision`.
    void Collide();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;

private:
    struct Extra {
        Vector3 checked;  // position at the last collision test
        float startSize;
        Color startColor;
    };
    void EmitOne();
    void Kill(std::size_t i);
    Vector3 ToWorld(const Vector3& p) const;
    Vector3 FromWorld(const Vector3& p) const;

    std::vector<Particle> particles_;
    std::vector<Extra> extra_;  // beside particles_, index for index
    bool playing_ = false;
    bool emitting_ = false;
    float time_ = 0;
    float emitDebt_ = 0;  // fraction of a particle owed by the rate
};

}  // namespace platform
