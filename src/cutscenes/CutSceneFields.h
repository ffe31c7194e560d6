/*
 * Registers the shared cutscene fields and the falseScene operation for whichever component type T
 * calls it from its MECHA_COMPONENT block.
 */
#pragma once
// The fields every cutscene component registers (for their .cpp files only).
#include "cutscenes/CutSceneSequence.h"
#include "platform/core/Registry.h"

namespace game {

template <class T>
void DescribeCutScene(platform::TypeBuilder<T>& t) {
    using Objects = std::vector<CutSceneSequence::ObjectRef>;
    // A pointer to an inherited member has the base class in its type, so the casts turn it into a
    // member of T.
    t.Field("_Scene", static_cast<Objects T::*>(&CutSceneSequence::_Scene));
    t.Field("Cam", static_cast<Objects T::*>(&CutSceneSequence::Cam));
    t.Field("time", static_cast<std::vector<float> T::*>(&CutSceneSequence::time));
    t.Field("hidecanVas", static_cast<Objects T::*>(&CutSceneSequence::hidecanVas));
    t.Field("OffBG", static_cast<CutSceneSequence::ObjectRef T::*>(&CutSceneSequence::OffBG));
    t.Op("falseScene", static_cast<void (T::*)()>(&CutSceneSequence::falseScene));
}

}  // namespace game
