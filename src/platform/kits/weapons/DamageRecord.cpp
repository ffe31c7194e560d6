#include "platform/kits/weapons/DamageRecord.h"

#include "platform/core/GameObject.h"

namespace platform {

namespace {
const DamageRecord* gCurrent = nullptr;

// Sets the current record for the length of one delivery and restores the
// enclosing one afterwards, even when a receiver throws.
class CurrentScope {
public:
    explicit CurrentScope(const DamageRecord& record) : previous_(gCurrent) { gCurrent = &record; }
    ~CurrentScope() { gCurrent = previous_; }
    CurrentScope(const CurrentScope&) = delete;
    CurrentScope& operator=(const CurrentScope&) = delete;

private:
    const DamageRecord* previous_;
};
}  // namespace

const DamageRecord* DamageRecord::Current() { return gCurrent; }

int DamageRecord::Deliver(GameObject& target, const DamageRecord& record,
                          std::unordered_set<const GameObject*>* visited) {
    // The receivers get a copy: a receiver that removes the firing object
    // must not change the record under the next one.
    const DamageRecord copy = record;
    CurrentScope scope(copy);
    int received = 0;
    Ref<GameObject> next(&target);
    while (GameObject* go = next.get()) {
        if (visited && !visited->insert(go).second) break;
        Transform* parent = go->transform().parent();
        Ref<GameObject> up(parent ? parent->gameObject() : nullptr);
        received += go->SendMessage(kApplyDamage, copy.amount);
        next = up;
    }
    return received;
}

}  // namespace platform
