/*
 * Steps the registered animators once per frame from a copy of the list, so one added during the
 * pass first advances on the next frame and one disabled before its turn is skipped.
 */
#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"

namespace platform {

// Adding an animator twice changes nothing, so it cannot advance twice in a frame.
void AnimationSystem::Add(Animator& animator) {
    for (const Ref<Animator>& a : animators_)
        if (a.get() == &animator) return;
    animators_.emplace_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
    std::erase_if(animators_, [&](const Ref<Animator>& a) { return !a || a.get() == &animator; });
}

void AnimationSystem::OnAnimate(float deltaTime, float unscaledDeltaTime) {
    std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
    frame_ = animators_;
    for (const Ref<Animator>& ref : frame_) {
        Animator* a = ref.get();
        if (!a || !a->isActiveAndEnabled()) continue;
        const float dt = a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDeltaTime : deltaTime;
        engine_.Guard(a, "animation", [&] { a->Advance(dt); });
    }
    frame_.clear();
}

}  // namespace platform
