// The data check's look at the player's effects and projectiles: a copy that
// is spawned and left to itself must remove itself, and a lifetime left at 0
// removes a copy in the frame it appears. Both are warnings of
// `mechapolis --check-data`.
#include <string>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/scene/DataCheck.h"
#include "player/KickEffect.h"
#include "player/Pantherpunch.h"
#include "player/PlayerCarController.h"
#include "player/jumpattack.h"

namespace game {

namespace {

struct FieldName {
    const char* type;
    const char* field;
};

// Components that remove their object, with the field holding when.
constexpr FieldName kLifetimes[] = {
    {"PlayerBulletMover", "Lifetime"}, {"MissileMover", "Lifetime"},     {"DestroyParticle", "time"},
    {"DestroyAfterSpecificTime", "time"}, {"DestroyTimer", "timer"},     {"DestroyDelayed", "destroyTime"},
};
// Removes its object after a fixed time.
constexpr const char* kFixedRemoval[] = {"DestroyBlastEnemies"};

struct Spawned {
    const char* field;
    const platform::GameObject* original;
};
// The templates a component spawns and never removes: each has to remove itself.
std::vector<Spawned> SpawnedAndLeft(const platform::Behaviour& b) {
    if (auto* kick = dynamic_cast<const KickEffect*>(&b))
        return {{"effect", kick->effect.get()}, {"kickparticle", kick->kickparticle.get()}};
    if (auto* paw = dynamic_cast<const Pantherpunch*>(&b))
        return {{"effect", paw->effect.get()}, {"kickparticle", paw->kickparticle.get()}};
    if (auto* jump = dynamic_cast<const jumpattack*>(&b)) return {{"effect", jump->effect.get()}};
    if (auto* car = dynamic_cast<const PlayerCarController*>(&b)) return {{"player_Bullet", car->player_Bullet.get()}};
    return {};
}

bool Is(const platform::Behaviour& b, const char* type) {
    const platform::TypeInfo* wanted = platform::Registry::Instance().Find(type);
    return wanted && b.type().IsA(*wanted);
}

template <class F>
void EachComponent(const platform::GameObject& go, F visit) {
    for (const auto& c : go.components()) visit(*c);
    for (platform::Transform* child : go.transform().children()) EachComponent(*child->gameObject(), visit);
}

bool RemovesItself(const platform::GameObject& root) {
    bool removes = false;
    EachComponent(root, [&](const platform::Behaviour& b) {
        for (const FieldName& f : kLifetimes) removes = removes || Is(b, f.type);
        for (const char* type : kFixedRemoval) removes = removes || Is(b, type);
    });
    return removes;
}

void CheckTemplate(const std::string& file, const platform::GameObject& root, platform::Assets&,
                   std::vector<std::string>& warnings) {
    EachComponent(root, [&](const platform::Behaviour& b) {
        const std::string where = file + ": " + b.gameObject()->Path() + ": " + b.typeName() + ".";
        for (const FieldName& f : kLifetimes) {
            if (!Is(b, f.type)) continue;
            const platform::FieldInfo* field = b.type().FindField(f.field);
            if (field && field->write(b) == 0)
                warnings.push_back(where + f.field + ": lifetime left at 0: a copy is removed in the frame it appears");
        }
        for (const Spawned& spawned : SpawnedAndLeft(b))
            if (spawned.original && !RemovesItself(*spawned.original))
                warnings.push_back(where + spawned.field + ": template '" + spawned.original->name +
                                   "' never removes itself: every copy stays in the scene");
    });
}

[[maybe_unused]] const bool kRegistered = (platform::AddTemplateCheck(CheckTemplate), true);

}  // namespace

}  // namespace game
