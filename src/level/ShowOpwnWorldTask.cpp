/*
 * On activation the panel follows task, so false hides it, while boss can only raise the banner
 * and never lowers it here.
 */
#include "level/ShowOpwnWorldTask.h"

#include "level/GameManager.h"
#include "platform/core/Registry.h"

namespace game {

void ShowOpwnWorldTask::OnEnable() {
    OpenworldTask->SetActive(task);
    if (boss) GameManager::instance->bosscoming->SetActive(true);
}

MECHA_COMPONENT(ShowOpwnWorldTask) {
    t.Field("OpenworldTask", &ShowOpwnWorldTask::OpenworldTask);
    t.Field("task", &ShowOpwnWorldTask::task);
    t.Field("boss", &ShowOpwnWorldTask::boss);
}

}  // namespace game
