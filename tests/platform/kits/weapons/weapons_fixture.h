#pragma once
// A small world for the weapon kit's tests: an engine, boxes to shoot at and
// a receiver that writes down every "ApplyDamage" it gets with its record.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/kits/weapons/DamageRecord.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace weapons_test {

using namespace platform;

struct Hit {
    int amount = 0;
    std::optional<DamageRecord> record;  // empty for a plain message
};

// Registers "ApplyDamage" the way a game receiver does.
struct DamageProbe : Behaviour {
    std::vector<Hit> hits;
    void ApplyDamage(int amount) {
        Hit h;
        h.amount = amount;
        if (const DamageRecord* r = DamageRecord::Current()) h.record = *r;
        hits.push_back(h);
    }
};

// Passes a damage of 1 on to `next` while it is being hit, and notes the
// record it sees once that inner delivery is over.
struct DamageRelay : Behaviour {
    GameObject* next = nullptr;
    int seenAfter = -1;
    void ApplyDamage(int) {
        DamageRecord inner;
        inner.amount = 1;
        DamageRecord::Deliver(*next, inner);
        seenAfter = DamageRecord::Current() ? DamageRecord::Current()->amount : -1;
    }
};

class WeaponsFixture : public ::testing::Test {
protected:
    // 1/16 s frames: exact in binary, so rate boundaries fall on frames exactly.
    static constexpr float kFrame = 0.0625f;

    WeaponsFixture() {
        engine.log().SetEchoEnabled(false);
        engine.System<PhysicsWorld>().SetGravity(Vector3{0});
    }

    void Frames(int n) { engine.RunFrames(n, kFrame); }
    void Seconds(float s) { engine.RunSeconds(s, kFrame); }

    // A static box with a damage probe on it.
    DamageProbe* Target(const std::string& name, const Vector3& at, const Vector3& size = Vector3{2}) {
        GameObject* go = engine.CreateGameObject(name);
        go->transform().SetPosition(at);
        go->AddComponent<BoxCollider>()->size = size;
        return go->AddComponent<DamageProbe>();
    }

    Engine engine;
};

}  // namespace weapons_test
