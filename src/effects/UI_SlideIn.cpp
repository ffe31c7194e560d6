/*
 * Slides a UI rectangle in from one screen edge. Awake records the layout position as the target,
 * OnEnable displaces the animated position by one screen width or height and starts the delay, and
 * Update then eases that position back and writes it to the rectangle. The first displacement
 * needs the position Awake has read.
 */
#include "effects/UI_SlideIn.h"

#include <algorithm>

#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"

namespace game {

namespace {

// Blends a to b by 3s² - 2s³, with s held to 0..1 so the result cannot overshoot b. From 0 to 100
// with s = 0.1 the share is 0.03 - 0.002 = 0.028, giving 2.8.
float SmoothStep(float a, float b, float s) {
    s = std::clamp(s, 0.0f, 1.0f);
    return a + (b - a) * (3 * s * s - 2 * s * s * s);
}

}  // namespace

void UI_SlideIn::Awake() {
    rectObject = GetComponent<platform::RectTransform>();
    if (rectObject) startingPosition = anchoredPosition = rectObject->anchoredPosition;
}

void UI_SlideIn::OnEnable() {
    // Restarts the real-time base; without it the first Update would count all the time spent
    // disabled as one frame.
    m_LastRealTime = platform::Time::realtimeSinceStartup();
    OpenWindow();
    StartCoroutine(CallDelay());
}

void UI_SlideIn::OnDisable() { startAnimate = false; }

void UI_SlideIn::OpenWindow() {
    const auto w = static_cast<float>(platform::Screen::width());
    const auto h = static_cast<float>(platform::Screen::height());
    switch (slideType) {
        case SlideType::FromBottom: startingPosition.y -= h; break;
        case SlideType::FromTop: startingPosition.y += h; break;
        case SlideType::FromLeft: startingPosition.x -= w; break;
        case SlideType::FromRight: startingPosition.x += w; break;
    }
    if (rectObject) rectObject->anchoredPosition = startingPosition;
}

platform::Coroutine UI_SlideIn::CallDelay() {
    co_await platform::WaitForSecondsRealtime{startDelay};
    startAnimate = true;
}

void UI_SlideIn::StartAnimateCall() {
    startAnimate = true;
    CancelInvoke("StartAnimateCall");
}

void UI_SlideIn::CloseWindow() { anchoredPosition.y = static_cast<float>(platform::Screen::height()) * 1.25f; }

void UI_SlideIn::Update() {
    deltaTime = platform::Time::deltaTime();
    if (ignoreTimescale) {
        // The base moves on during the delay too, so the first animated step covers one frame and
        // not the whole wait.
        const float now = platform::Time::realtimeSinceStartup();
        deltaTime = now - m_LastRealTime;
        m_LastRealTime = now;
    }
    if (startAnimate) {
        const float s = deltaTime * transitionSpeed;
        // OpenWindow displaced one axis only, so the other already has its resting value.
        if (slideType == SlideType::FromLeft || slideType == SlideType::FromRight)
            startingPosition.x = SmoothStep(startingPosition.x, anchoredPosition.x, s);
        else
            startingPosition.y = SmoothStep(startingPosition.y, anchoredPosition.y, s);
    }
    if (rectObject) rectObject->anchoredPosition = startingPosition;
}

MECHA_COMPONENT(UI_SlideIn) {
    t.Field("slideType", &UI_SlideIn::slideType);
    t.Field("startDelay", &UI_SlideIn::startDelay);
    t.Field("transitionSpeed", &UI_SlideIn::transitionSpeed);
    t.Field("ignoreTimescale", &UI_SlideIn::ignoreTimescale);
    t.Op("OpenWindow", &UI_SlideIn::OpenWindow);
    t.Op("StartAnimateCall", &UI_SlideIn::StartAnimateCall);
    t.Op("CloseWindow", &UI_SlideIn::CloseWindow);
}

}  // namespace game
