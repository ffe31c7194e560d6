/*
 * Reduces the state of the running game to a few short strings that two runs can compare. A walk
 * over the scene, parents before children, feeds several running hashes at once, and the saved
 * preferences feed another. The results are stored under fixed names, and the comparison returns
 * the names whose values differ. The hashes depend on order, so equal states have to be visited in
 * the same order to match.
 */
#include "app/StateHash.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/store/Prefs.h"

namespace app {

using namespace platform;

// Each byte is mixed in before the multiplication, which wraps at 64 bits, so the same bytes in
// another order give another hash.
void Fnv1a::Add(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        h_ ^= p[i];
        h_ *= 0x100000001b3ull;
    }
}

void Fnv1a::Add(float v) {
    if (v == 0.0f) v = 0.0f;  // -0 and +0 are the same place
    std::uint32_t bits = 0;
    // Hashes the bit pattern, so the comparison is exact: a difference in the last bit of a float
    // changes the result.
    std::memcpy(&bits, &v, sizeof bits);
    Add(&bits, sizeof bits);
}

std::string Fnv1a::hex() const {
    static const char* digits = "0123456789abcdef";
    std::string out(16, '0');
    // Takes four bits at a time from the top: i = 0 shifts by 60, i = 15 by 0. The value 0x1f
    // gives 000000000000001f, leading zeros kept.
    for (int i = 0; i < 16; ++i) out[static_cast<std::size_t>(i)] = digits[(h_ >> (60 - 4 * i)) & 0xf];
    return out;
}

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// "health" matches anywhere in the name, as in maxHealth, but "hp" has to be the whole name.
bool IsHealthField(const std::string& lower) { return lower.find("health") != std::string::npos || lower == "hp"; }
bool IsPointsField(const std::string& lower) {
    return lower.find("points") != std::string::npos || lower.find("score") != std::string::npos;
}

// The health and points fields of a component type, found once per type.
struct CountedField {
    const FieldInfo* field;
    bool health;  // else points
};

const std::vector<CountedField>& CountedFields(const TypeInfo& type) {
    static std::unordered_map<const TypeInfo*, std::vector<CountedField>> byType;  // looked up, never walked
    // The references handed out stay valid as more types are added, because an unordered_map does
    // not move its elements when it grows.
    auto [it, added] = byType.try_emplace(&type);
    if (added) {
        for (const FieldInfo& f : type.fields) {
            if (f.type != "int" && f.type != "float") continue;
            const std::string lower = Lower(f.name);
            // Health is tested first, so a field named healthPoints counts as health and not as
            // points.
            if (IsHealthField(lower)) it->second.push_back({&f, true});
            else if (IsPointsField(lower)) it->second.push_back({&f, false});
        }
    }
    return it->second;
}

struct Walk {
    std::int64_t alive = 0;
    Fnv1a objects, positions, health, points;

    // `alive` counts inactive objects too and doubles as the object's number in the walk, which
    // ties the positions and counted fields to their owner.
    void Visit(const Transform& t, std::int64_t depth) {
        const GameObject& go = *t.gameObject();
        ++alive;
        // The depth tells a child from a sibling: a root with one child gives 0, 1, while two
        // roots give 0, 0.
        objects.Add(depth);
        objects.Add(go.name);
        objects.Add(go.tag);
        objects.Add(std::int64_t{go.activeInHierarchy()});
        // Moving an inactive object leaves the positions hash unchanged, though its health and
        // points fields below are still hashed.
        if (go.activeInHierarchy()) {
            const Vector3 p = t.position();
            positions.Add(alive);
            positions.Add(p.x);
            positions.Add(p.y);
            positions.Add(p.z);
        }
        for (const auto& c : go.components()) {
            for (const CountedField& counted : CountedFields(c->type())) {
                const FieldInfo& f = *counted.field;
                Fnv1a& into = counted.health ? health : points;
                into.Add(alive);
                into.Add(f.name);
                const json v = f.write(*c);
                if (f.type == "float") into.Add(v.get<float>());
                else into.Add(v.get<std::int64_t>());
            }
        }
        for (const Transform* child : t.children()) Visit(*child, depth + 1);
    }
};

}  // namespace

StateHash ComputeStateHash(Engine& engine, int second) {
    Walk walk;
    for (const Transform* root : engine.SceneRoots()) walk.Visit(*root, 0);
    Fnv1a keys;
    for (const PrefEntry& e : Prefs::All()) {
        keys.Add(e.key);
        // With the type mixed in, the int 1 and the string "1" give different hashes.
        keys.Add(std::string(PrefTypeName(e.type())));
        keys.Add(PrefValueToString(e.value));
    }
    StateHash h;
    h.second = second;
    h.frame = engine.time().frameCount;
    // These names have to match kStateHashFields, by which DifferingFields and the recording
    // reader look them up.
    h.fields = {{"alive", std::to_string(walk.alive)}, {"objects", walk.objects.hex()},
                {"positions", walk.positions.hex()}, {"health", walk.health.hex()},
                {"points", walk.points.hex()},       {"keys", keys.hex()}};
    return h;
}

// Compares the named fields alone, not the second or frame, and returns names in kStateHashFields
// order. A field absent from either side, or from both, counts as differing.
std::vector<std::string> DifferingFields(const StateHash& recorded, const StateHash& replayed) {
    std::vector<std::string> out;
    for (const char* name : kStateHashFields) {
        auto value = [name](const StateHash& h) -> const std::string* {
            for (const auto& [n, v] : h.fields)
                if (n == name) return &v;
            return nullptr;
        };
        const std::string* a = value(recorded);
        const std::string* b = value(replayed);
        if (!a || !b || *a != *b) out.emplace_back(name);
    }
    return out;
}

}  // namespace app
