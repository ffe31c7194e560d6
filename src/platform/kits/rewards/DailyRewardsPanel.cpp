/*
 * Builds, adopts and paints the reward window. Build creates the elements in code and Bind finds
 * them by name in an existing hierarchy; both fill the same set of references, so Show need not
 * know where the window came from. Show then derives colours, texts and enabled buttons from a
 * status alone. It keeps no state between calls, so it can be repeated whenever the status or
 * countdown moves.
 */
#include "platform/kits/rewards/DailyRewardsPanel.h"

#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace platform {

namespace {

const Color kBackdrop{0, 0, 0, 0.6f};
const Color kWindow{0.12f, 0.14f, 0.2f, 0.95f};
const Color kClaimed{0.35f, 0.6f, 0.35f, 1};
const Color kClaimable{1.0f, 0.8f, 0.2f, 1};
const Color kLocked{0.3f, 0.3f, 0.3f, 1};
const Color kButton{0.2f, 0.45f, 0.85f, 1};
const Color kLabel{1, 1, 1, 1};

// A step of 132 leaves a gap of 12 between cells of 120. kColumns is a float for the centring
// arithmetic and is cast to int where cells are counted.
constexpr float kCell = 120, kCellStep = 132, kColumns = 7;

// Anchors are fractions of the parent and the size is added to the anchored area. Equal anchors
// therefore give a fixed size, while {0, 0} to {1, 1} with size 0 fills the parent.
GameObject* Element(GameObject& parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax, Vector2 position,
                    Vector2 size) {
    GameObject* go = parent.engine().CreateGameObject(name);
    go->transform().SetParent(&parent.transform(), false);
    auto* r = go->AddComponent<RectTransform>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->anchoredPosition = position;
    r->sizeDelta = size;
    return go;
}
GameObject* Centered(GameObject& parent, const std::string& name, Vector2 position, Vector2 size) {
    return Element(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}
Text* Label(GameObject& parent, const std::string& name, const std::string& text, int fontSize) {
    GameObject* go = Element(parent, name, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = kLabel;
    t->alignment = TextAnchor::MiddleCenter;
    // Text covers its whole parent, so it is kept out of raycasts to leave presses to the button
    // beneath.
    t->raycastTarget = false;
    return t;
}
Button* MakeButton(GameObject& parent, const std::string& name, const std::string& text, Vector2 position, Vector2 size) {
    GameObject* go = Centered(parent, name, position, size);
    go->AddComponent<Image>()->color = kButton;
    auto* b = go->AddComponent<Button>();
    Label(*go, "Text", text, 28);
    return b;
}

// Searches depth first and leaves out the root itself. A child's whole subtree is searched before
// its next sibling, so with duplicate names a nested element of the first child wins over the
// second child.
GameObject* FindDeep(GameObject& root, const std::string& name) {
    for (Transform* c : root.transform().children()) {
        GameObject* go = c->gameObject();
        if (go->name == name) return go;
        if (GameObject* found = FindDeep(*go, name)) return found;
    }
    return nullptr;
}

}  // namespace

DailyRewardsPanel DailyRewardsPanel::Build(GameObject& parent, int sortingOrder) {
    DailyRewardsPanel p;
    GameObject* root = parent.engine().CreateGameObject(kRootName);
    // Switched off before anything is added, so the window is not shown half built; the caller
    // activates the root when it opens.
    root->SetActive(false);
    root->transform().SetParent(&parent.transform(), false);
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    p.root = root;

    // A backdrop over the whole screen takes every press outside the window.
    GameObject* backdrop = Element(*root, "Backdrop", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    backdrop->AddComponent<Image>()->color = kBackdrop;
    GameObject* window = Centered(*root, "Window", {0, 0}, {1000, 620});
    window->AddComponent<Image>()->color = kWindow;
    GameObject* title = Centered(*window, "Title", {0, 260}, {900, 70});
    Label(*title, "Text", "Daily Rewards", 40);

    for (int i = 0; i < DailyRewardCycle::kDays; ++i) {
        int column = i % static_cast<int>(kColumns), row = i / static_cast<int>(kColumns);
        // Seven columns are centred on the window: column 0 lies at (0 - 3) * 132 = -396 and
        // column 6 at 396. Rows lie at y = 110 and -22, so Day8 (i = 7) starts the second row at
        // (-396, -22).
        Vector2 at{(static_cast<float>(column) - (kColumns - 1) / 2) * kCellStep, 110 - static_cast<float>(row) * kCellStep};
        GameObject* cell = Centered(*window, "Day" + std::to_string(i + 1), at, {kCell, kCell});
        DayCell& d = p.days[static_cast<std::size_t>(i)];
        d.image = cell->AddComponent<Image>();
        d.button = cell->AddComponent<Button>();
        // The locked text is a placeholder until the first Show.
        d.label = Label(*cell, "Text", CellText(i + 1, RewardDayState::Locked), 22);
    }
    GameObject* status = Centered(*window, "Status", {0, -150}, {900, 80});
    p.status = Label(*status, "Text", "", 26);
    p.claimButton = MakeButton(*window, "Claim", "Claim", {-130, -250}, {220, 70});
    p.closeButton = MakeButton(*window, "Close", "Close", {130, -250}, {220, 70});
    return p;
}

// `error` must be empty on entry: text already in it counts as a failure and hides the real cause.
// Elements are gathered in a local panel and moved to `out` only when complete, so `out` is
// unchanged on failure.
bool DailyRewardsPanel::Bind(GameObject& root, DailyRewardsPanel& out, std::string& error) {
    DailyRewardsPanel p;
    p.root = &root;
    auto button = [&](const std::string& name) -> Button* {
        GameObject* go = FindDeep(root, name);
        Button* b = go ? go->GetComponent<Button>() : nullptr;
        // Only the first problem is kept; later lookups still run but do not overwrite it.
        if (!b && error.empty()) error = go ? "'" + name + "' has no Button" : "no element named '" + name + "'";
        return b;
    };
    for (int i = 0; i < DailyRewardCycle::kDays; ++i) {
        DayCell& d = p.days[static_cast<std::size_t>(i)];
        Button* b = button("Day" + std::to_string(i + 1));
        // Without the button there is no object to take the image and label from, so the loop ends
        // here with the error already set.
        if (!b) break;
        d.button = b;
        // The image is optional: a cell without one still binds, and Show skips its colouring.
        d.image = b->gameObject()->GetComponent<Image>();
        d.label = b->gameObject()->GetComponentInChildren<Text>(true);
        if (!d.label && error.empty()) error = "'Day" + std::to_string(i + 1) + "' has no Text";
    }
    p.claimButton = button("Claim");
    p.closeButton = button("Close");
    GameObject* status = FindDeep(root, "Status");
    p.status = status ? status->GetComponentInChildren<Text>(true) : nullptr;
    if (!p.status && error.empty()) error = status ? "'Status' has no Text" : "no element named 'Status'";
    if (!error.empty()) return false;
    out = std::move(p);
    return true;
}

// References are tested one by one, as an element may be absent or destroyed since binding; the
// rest are still updated.
void DailyRewardsPanel::Show(const DailyRewardStatus& s, const std::string& message) {
    for (int day = 1; day <= DailyRewardCycle::kDays; ++day) {
        DayCell& d = days[static_cast<std::size_t>(day - 1)];
        RewardDayState state = s.DayState(day);
        if (Button* b = d.button.get()) b->interactable = state == RewardDayState::Claimable;
        if (Image* img = d.image.get())
            img->color = state == RewardDayState::Claimed ? kClaimed : state == RewardDayState::Claimable ? kClaimable : kLocked;
        if (Text* t = d.label.get()) t->text = CellText(day, state);
    }
    if (Button* b = claimButton.get()) b->interactable = s.claimableDay != 0;
    if (Text* t = status.get()) {
        std::string line = s.claimableDay != 0
                               ? "Day " + std::to_string(s.claimableDay) + " is ready to claim"
                               : "Day " + std::to_string(s.nextDay) + " in " + FormatCountdown(s.secondsUntilClaimable);
        // The message goes above the normal line and does not replace it. Right after a claim of
        // day 3 this reads "Day 3 reward claimed!" over "Day 4 in 24:00:00".
        t->text = message.empty() ? line : message + "\n" + line;
    }
}

std::string DailyRewardsPanel::CellText(int day, RewardDayState state) {
    const char* word = state == RewardDayState::Claimed ? "Claimed" : state == RewardDayState::Claimable ? "Claim!" : "Locked";
    return "Day " + std::to_string(day) + "\n" + word;
}

std::string DailyRewardsPanel::FormatCountdown(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    char buf[32];
    // Hours are not wrapped into days, so a full wait of 86400 s shows as 24:00:00 and 28770 s as
    // 07:59:30. Negative input was raised to 0 above.
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return buf;
}

}  // namespace platform
