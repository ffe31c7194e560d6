/*
 * Keeps a strip of buttons snapped to a centre marker. Start measures the spacing of the buttons
 * and puts up the lock markers; each Update then finds the button nearest the marker and, unless a
 * drag is on, moves the strip a little towards that button's resting place. StartDrag and EndDrag
 * only flip the flag that holds the easing back. The nearest button is tracked during a drag too,
 * so the target is already known on release.
 */
#include "menus/ScrollerHandler.h"

#include <algorithm>
#include <cmath>

#include "common/SavedKeys.h"
#include "common/ComponentOf.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace game {

namespace {
platform::RectTransform& RectOf(const platform::Ref<platform::Button>& button) {
    return ComponentOf<platform::RectTransform>(button.Checked().gameObject());
}
}  // namespace

void ScrollerHandler::Start() {
    platform::Time::SetTimeScale(1);
    distance.assign(btn.size(), 0.0f);
    Steps steps;
    steps.Run("btn", [&] {
        // Spacing is taken in anchored units because LerpToBtn moves the strip in them. The first
        // gap stands for all the others, so the buttons must be evenly spaced; the fraction is
        // dropped, and positions 100 and 350.5 give 250.
        const float first = RectOf(Listed(btn, 0, "btn")).anchoredPosition.x;
        const float second = RectOf(Listed(btn, 1, "btn")).anchoredPosition.x;
        btnDistance = static_cast<int>(std::fabs(second - first));
    });
    unlockedLevels = platform::Prefs::GetInt(keys::Unlocked);
    steps.Run("locks", [&] { CheckLockedLevels(); });
    steps.Finish();
}

// Shows the markers from index unlockedLevels + 1 on: with 2 saved, markers 0 to 2 are left as
// they are and 3 onwards appear. It hides none, so the earlier ones must start hidden. A negative
// saved value is held at index 0 and shows them all.
void ScrollerHandler::CheckLockedLevels() {
    const std::size_t from = static_cast<std::size_t>(std::max(unlockedLevels + 1, 0));
    if (from >= locks.size()) return;
    SetAllShown(ObjectList(locks.begin() + static_cast<std::ptrdiff_t>(from), locks.end()), "locks", true);
}

void ScrollerHandler::Update() {
    faults_.Run(*this, "Update", [&] {
        const float centreX = centre->ScreenPosition().x;
        // Follows the button list should its length have changed since Start.
        distance.resize(btn.size());
        for (std::size_t i = 0; i < btn.size(); ++i) distance[i] = std::fabs(centreX - RectOf(btn[i]).ScreenPosition().x);
        const float nearest = distance.empty() ? 0.0f : *std::min_element(distance.begin(), distance.end());
        // Exact float comparison works here because nearest is a copy of one of these entries. The
        // loop runs on after a match, which is what lets the last of several equals win. With no
        // buttons minButtonNum keeps its value.
        for (std::size_t i = 0; i < distance.size(); ++i)
            if (distance[i] == nearest) minButtonNum = static_cast<int>(i);
        // Moving the strip left brings later buttons to the centre, hence the minus: spacing 250
        // and button 2 give -500. Button 0 rests at 0.
        if (!dragging) LerpToBtn(-btnDistance * minButtonNum);
    });
}

// Covers a share of the remaining gap, so steps shrink as the strip closes in. At 0.02 s a frame t
// is 0.1, and a strip at 0 heading for -500 moves to -50, then to -95.
void ScrollerHandler::LerpToBtn(int position) {
    platform::RectTransform& strip = panel.Checked();
    const float t = platform::Time::deltaTime() * kEaseRate;
    const float x = strip.anchoredPosition.x;
    strip.anchoredPosition.x = x + (static_cast<float>(position) - x) * t;
}

void ScrollerHandler::StartDrag() { dragging = true; }

void ScrollerHandler::EndDrag() { dragging = false; }

MECHA_COMPONENT(ScrollerHandler) {
    t.Field("panel", &ScrollerHandler::panel);
    t.Field("btn", &ScrollerHandler::btn);
    t.Field("locks", &ScrollerHandler::locks);
    t.Field("centre", &ScrollerHandler::centre);
    t.Field("distance", &ScrollerHandler::distance);
    t.Field("dragging", &ScrollerHandler::dragging);
    t.Field("btnDistance", &ScrollerHandler::btnDistance);
    t.Field("minButtonNum", &ScrollerHandler::minButtonNum);
    t.Field("Dot", &ScrollerHandler::Dot);
    t.Field("AllDots", &ScrollerHandler::AllDots);
    t.Field("unlockedLevels", &ScrollerHandler::unlockedLevels);
    t.Op("CheckLockedLevels", &ScrollerHandler::CheckLockedLevels);
    t.Op("LerpToBtn", &ScrollerHandler::LerpToBtn);
    t.Op("StartDrag", &ScrollerHandler::StartDrag);
    t.Op("EndDrag", &ScrollerHandler::EndDrag);
}

}  // namespace game
