/*
 * Records component hooks as text in one static list, which the scene tests read and clear. Awake
 * adds the hp it finds, showing whether fields were set beforehand. A non-empty loadOnUpdate makes
 * Update request that scene and LateUpdate leave a record, so a test can see whether the frame
 * went on after the request. The registrations tie the field names used in data files to the
 * members.
 */
#include "platform/scene/TestComponents.h"

#include "platform/core/Registry.h"
#include "platform/scene/SceneManager.h"

namespace scenetest {

std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

void Probe::Awake() { Events().push_back("Awake " + gameObject()->Path() + " hp=" + std::to_string(hp)); }
void Probe::OnEnable() { Events().push_back("OnEnable " + gameObject()->Path()); }
void Probe::Update() {
    if (!loadOnUpdate.empty()) SceneManager::Current().LoadScene(loadOnUpdate);
}
void Probe::LateUpdate() {
    if (!loadOnUpdate.empty()) Events().push_back("LateUpdate " + gameObject()->Path());
}
void Probe::OnDestroy() { Events().push_back("OnDestroy " + gameObject()->Path()); }

}  // namespace scenetest

using scenetest::Gun;
using scenetest::Probe;

MECHA_COMPONENT(Probe) {
    t.Field("hp", &Probe::hp);
    t.Field("speed", &Probe::speed);
    t.Field("label", &Probe::label);
    t.Field("target", &Probe::target);
    t.Field("anchor", &Probe::anchor);
    t.Field("buddy", &Probe::buddy);
    t.Field("shot", &Probe::shot);
    t.Field("loadOnUpdate", &Probe::loadOnUpdate);
}
MECHA_COMPONENT(Gun) {
    t.Field("ammo", &Gun::ammo);
    t.Field("muzzle", &Gun::muzzle);
    t.Field("owner", &Gun::owner);
}
