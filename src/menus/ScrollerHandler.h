#pragma once
// A horizontal strip of level buttons the player drags; let go, it eases so
// that the button nearest the centre marker sits on it (covering frame time
// × 5 of the gap each frame; ties go to the rightmost button). Lock markers
// cover the buttons past the saved "Unlocked".
#include <vector>

#include "menus/MenuSteps.h"
#include "platform/core/Behaviour.h"

namespace platform {
class Button;
class Image;
class RectTransform;
class Texture;
}  // namespace platform

namespace game {

class ScrollerHandler : public platform::Behaviour {
public:
    static constexpr float kEaseRate = 5.0f;

    platform::Ref<platform::RectTransform> panel;
    std::vector<platform::Ref<platform::Button>> btn;  // left to right, at least two
    ObjectList locks;
    platform::Ref<platform::RectTransform> centre;
    std::vector<float> distance;
    bool dragging = false;
    int btnDistance = 0;
    int minButtonNum = 0;
    platform::Ref<platform::Image> Dot;
    std::vector<platform::Ref<platform::Texture>> AllDots;
    int unlockedLevels = 0;

    void Start() override;
    void Update() override;

    void CheckLockedLevels();
    void LerpToBtn(int position);
    void StartDrag();
    void EndDrag();

private:
    FaultOnce faults_;
};

}  // namespace game
