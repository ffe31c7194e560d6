/*
 * Plays a list of shots as one coroutine: activation starts it, each step from Shots() switches
 * set objects and cameras and may then hold, and Finish runs once the list is used up. Steps name
 * objects by index into the component's lists, and an index past a list's end is tolerated, so the
 * sequence still reaches its end.
 */
#include "cutscenes/CutSceneSequence.h"

#include <string>

#include "level/GameManager.h"
#include "level/LevelStatistics.h"
#include "level/UIManager.h"
#include "platform/core/Engine.h"

namespace game {

namespace {

void SetActive(const platform::Ref<platform::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

}  // namespace

void CutSceneSequence::OnEnable() {
    StartCoroutine(startcutscene());
    for (const ObjectRef& canvas : hidecanVas) SetActive(canvas, false);
    SetActive(OffBG, false);
    if (GameManager::instance) SetActive(GameManager::instance->activePlayer, false);
}

void CutSceneSequence::falseScene() {
    for (const ObjectRef& set : _Scene) SetActive(set, false);
}

// A list shorter than the shots need skips the missing entries, logged once.
void CutSceneSequence::SetListed(const std::vector<ObjectRef>& list, int index, bool active, const char* field) {
    // A step uses -1 for "no change", so this is not a short list and gives no warning.
    if (index < 0) return;
    if (index < static_cast<int>(list.size())) {
        SetActive(list[static_cast<std::size_t>(index)], active);
        return;
    }
    if (!warnedShort_)
        engine().log().Warning(typeName() + " on '" + gameObject()->name + "': " + field + " has no entry " +
                               std::to_string(index) + "; that shot is skipped");
    warnedShort_ = true;
}

platform::Coroutine CutSceneSequence::startcutscene() {
    for (const Step& step : Shots()) {
        // Clearing comes before sceneOn; the other way round the shot's own object would be
        // switched off again.
        if (step.allSceneOff) falseScene();
        SetListed(_Scene, step.sceneOn, true, "_Scene");
        SetListed(Cam, step.camOff, false, "Cam");
        SetListed(Cam, step.camOn, true, "Cam");
        // A step without a hold runs straight on, so several steps can build up one shot.
        if (step.wait < 0) continue;
        if (step.wait < static_cast<int>(time.size())) {
            co_await platform::WaitForSeconds{time[static_cast<std::size_t>(step.wait)]};
        } else if (!warnedShort_) {
            engine().log().Warning(typeName() + " on '" + gameObject()->name + "': time has no entry " +
                                   std::to_string(step.wait) + "; that shot does not hold");
            // The flag is shared with SetListed, so once one short list is reported the others
            // stay quiet.
            warnedShort_ = true;
        }
    }
    Finish();
}

void CutSceneSequence::Finish() {
    GameManager* gm = GameManager::instance.get();
    // Only a level with an objective tracker counts the cutscene.
    if (gm && gm->LevelMg) gm->LevelMg->UpdateKillCount();
    for (const ObjectRef& canvas : hidecanVas) SetActive(canvas, true);
    SetActive(OffBG, true);
    // The play controls are switched on here although OnEnable does not hide them.
    if (UIManager* ui = UIManager::instance.get())
        for (const ObjectRef& control : ui->hidecontrol) SetActive(control, true);
    for (const ObjectRef& camera : Cam) SetActive(camera, false);
    if (gm) {
        SetActive(gm->cutscenedialogue, false);
        SetActive(gm->activePlayer, true);
    }
}

}  // namespace game
