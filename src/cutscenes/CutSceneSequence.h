#pragma once
// What the level's cutscenes share: on activation the player's form and the
// listed canvases disappear and a fixed list of shots plays, each switching on
// scene objects and a camera and holding for its time; at the end the canvases,
// the play controls and the player come back, the dialogue box closes, every
// shot camera goes off (the gameplay view returns) and the level's objective
// tracker counts one kill. Each cutscene component differs only in its shots.
//
// Deactivating the cutscene's object stops it at once; its end then never runs.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"

namespace game {

class CutSceneSequence : public platform::Behaviour {
public:
    using ObjectRef = platform::Ref<platform::GameObject>;

    std::vector<ObjectRef> _Scene;      // each shot's set (actors, props, effects)
    std::vector<ObjectRef> Cam;         // each shot's camera object
    std::vector<float> time;            // each shot's duration, seconds
    std::vector<ObjectRef> hidecanVas;  // canvases hidden while it plays
    ObjectRef OffBG;                    // one more object hidden while it plays

    void OnEnable() override;

    void falseScene();                  // every _Scene object off
    platform::Coroutine startcutscene();

    // One step of a shot list. Indices are into _Scene, Cam and time; -1 skips.
    struct Step {
        bool allSceneOff = false;
        int sceneOn = -1;
        int camOff = -1;
        int camOn = -1;
        int wait = -1;
    };
    virtual std::vector<Step> Shots() const = 0;

private:
    void SetListed(const std::vector<ObjectRef>& list, int index, bool active, const char* field);
    void Finish();
    bool warnedShort_ = false;
};

}  // namespace game
