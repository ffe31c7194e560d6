/*
 * Runs an endless coroutine that moves the animator's Idle parameter in small steps to a chosen
 * variant, waits, and draws the next. DisableThings stands apart from it and reaches the shooter's
 * agent higher up the hierarchy.
 */
#include "enemies/EnemyRobotMover.h"

#include "enemies/EnemyRobotShooter.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/nav/NavMeshAgent.h"

namespace game {

void EnemyRobotMover::Start() { StartCoroutine(IdleVariety()); }

platform::Coroutine EnemyRobotMover::IdleVariety() {
    for (;;) {
        for (;;) {
            const int variant = static_cast<int>(animator->GetFloat("Idle"));  // truncated toward zero
            // Compares whole parts only: from 0 up to variant 2 takes about 200 frames, while from
            // 2.0 down to variant 1 a single step to 1.99 is enough.
            if (variant == random) break;
            co_await platform::NextFrame();
            platform::Animator& a = *animator;
            const float idle = a.GetFloat("Idle");
            const int now = static_cast<int>(idle);
            if (now < random) a.SetFloat("Idle", idle + idleStep);
            else if (now > random) a.SetFloat("Idle", idle - idleStep);
        }
        co_await platform::WaitForSeconds{holdSeconds};
        // The upper bound is exclusive, so a maxIdleAnim of 3 draws 0, 1 or 2. Drawing the same
        // variant again simply holds it for another wait.
        random = engine().random().Range(0, maxIdleAnim);
    }
}

// Only switches the agent off; the method of the same name in EnemyRobotShooter also pushes and
// damages the robot.
void EnemyRobotMover::DisableThings() {
    auto* shooter = gameObject()->GetComponentInParent<EnemyRobotShooter>();
    if (!shooter) throw platform::MissingReference("no EnemyRobotShooter on " + gameObject()->Path() + " or above");
    shooter->agent->SetEnabled(false);
}

MECHA_COMPONENT(EnemyRobotMover) {
    t.Field("animator", &EnemyRobotMover::animator);
    t.Field("maxIdleAnim", &EnemyRobotMover::maxIdleAnim);
    t.Field("random", &EnemyRobotMover::random);
    t.Op("DisableThings", &EnemyRobotMover::DisableThings);
}

}  // namespace game
