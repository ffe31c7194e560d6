/*
 * Logs the entry of any body, whatever its tag, and raises the event unless it is empty.
 */
#include "level/Checkpoint.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace game {

void Checkpoint::OnTriggerEnter(platform::Collider&) {
    engine().log().Info("Activate");
    if (!CheckpointActivated.empty()) CheckpointActivated.Invoke();
}

MECHA_COMPONENT(Checkpoint) { t.Field("CheckpointActivated", &Checkpoint::CheckpointActivated); }

}  // namespace game
