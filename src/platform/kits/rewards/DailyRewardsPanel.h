#pragma once
// The daily-rewards window: a canvas with one cell per day of the cycle (its
// number and whether it is claimed, claimable or locked), a status line, a
// claim button and a close button. DailyRewards builds it in code, or copies
// a template whose elements carry the same names:
//
//   Day1 .. Day14   Button + Image (the cell), a Text on it or on a child
//   Claim, Close    Button
//   Status          Text
//
// Elements are found by name anywhere under the template's root.
#include <array>
#include <string>

#include "platform/core/Ref.h"
#include "platform/kits/rewards/DailyRewardCycle.h"

namespace platform {

class Button;
class GameObject;
class Image;
class Text;

struct DailyRewardsPanel {
    struct DayCell {
        Ref<Button> button;
        Ref<Image> image;
        Ref<Text> label;
    };

    Ref<GameObject> root;
    std::array<DayCell, DailyRewardCycle::kDays> days;
    Ref<Button> claimButton;
    Ref<Button> closeButton;
    Ref<Text> status;

    static constexpr const char* kRootName = "DailyRewardsPanel";

    // Builds the window as an inactive child of `parent`.
    static DailyRewardsPanel Build(GameObject& parent, int sortingOrder);
    // Takes the elements of a copied template. Returns false, with `error`
    // naming the first missing element, when one is missing.
    static bool Bind(GameObject& root, DailyRewardsPanel& out, std::string& error);

    // Shows `s` (with `message` on the status line when not empty).
    void Show(const DailyRewardStatus& s, const std::string& message);
    static std::string CellText(int day, RewardDayState state);
    // "07:59:30".
    static std::string FormatCountdown(std::int64_t seconds);
};

}  // namespace platform
