#pragma once
// A panel that slides in from one screen edge after a delay, easing a share of
// the remaining gap each frame; CloseWindow sends it off the top for good.
// By default it measures real time, so it slides in a paused dialog too.
#include "platform/core/EnumNames.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {
class RectTransform;
}

namespace game {

enum class SlideType { FromBottom = 0, FromTop = 1, FromLeft = 2, FromRight = 3 };

class UI_SlideIn : public platform::Behaviour {
public:
    SlideType slideType = SlideType::FromBottom;
    float startDelay = 0;          // real-time seconds before the slide starts
    float transitionSpeed = 0.3f;  // easing rate
    platform::Ref<platform::RectTransform> rectObject;
    platform::Vector2 anchoredPosition{0, 0};  // the rest position
    platform::Vector2 startingPosition{0, 0};  // the animated position
    bool startAnimate = false;
    bool ignoreTimescale = true;
    float deltaTime = 0;
    float m_LastRealTime = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OpenWindow();
    platform::Coroutine CallDelay();
    void StartAnimateCall();
    void CloseWindow();
};

}  // namespace game

// The names scene data may give these fields.
template <>
struct platform::EnumNames<game::SlideType> {
    static constexpr EnumName list[] = {{0, "FromBottom"}, {1, "FromTop"}, {2, "FromLeft"}, {3, "FromRight"}};
};
