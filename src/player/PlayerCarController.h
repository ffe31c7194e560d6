#pragma once
// The car form's guns and wreck. FireBullet (the fire button; its argument is
// ignored) fires a pair: a bullet from each of the first two muzzles, then a
// muzzle flash at each, the flashes removed after 1 s. Once the player's
// health is used up the car leaves its wreck and is removed.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace game {

class PlayerCarController : public platform::Behaviour {
public:
    static constexpr float kFlashLifetime = 1;

    platform::Ref<platform::GameObject> player_Bullet;
    platform::Ref<platform::GameObject> bulletEffect;                 // muzzle flash
    std::vector<platform::Ref<platform::Transform>> bullets_spawnPoints;  // entries 0 and 1 fire
    platform::Ref<platform::GameObject> deadPlayer;                   // the wreck

    void Update() override;

    void FireBullet(bool pressed);
    void Firing();

private:
    platform::Transform& Muzzle(int i) const;
};

}  // namespace game
