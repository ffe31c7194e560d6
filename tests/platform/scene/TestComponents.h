#pragma once
// Small components for the scene tests: Probe records its hooks (with the
// value of `hp` at the time, to show fields are set before Awake); Gun holds
// references inside a template.
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace scenetest {

using namespace platform;

std::vector<std::string>& Events();

struct Probe : Behaviour {
    int hp = 1;
    float speed = 0;
    std::string label;
    Ref<GameObject> target;
    Ref<Transform> anchor;
    Ref<Probe> buddy;
    Ref<GameObject> shot;
    std::string loadOnUpdate;  // asks for this scene from Update

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
};

struct Gun : Behaviour {
    int ammo = 0;
    Ref<Transform> muzzle;
    Ref<Probe> owner;
};

}  // namespace scenetest
