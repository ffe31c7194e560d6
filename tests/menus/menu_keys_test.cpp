// Keys and the gamepad on a menu panel: bound keys press their buttons, the
// arrows and the stick move the focus through the visible buttons, and the
// confirm keys press the focused one as a finger would.
#include "menus/MenuFlowFixture.h"
#include "menus/MenuKeys.h"
#include "platform/ui/EventTrigger.h"

using namespace menustest;

namespace {

using MenuKeysTest = MenuFlowTest;

TEST_F(MenuKeysTest, KeysAndTheStickReachEveryVisibleButton) {
    GameObject* panel = Obj("Panel");
    auto* keys = panel->AddComponent<game::MenuKeys>();
    std::vector<int> pressed;
    auto button = [&](const std::string& name, GameObject* parent, int id) {
        Button* b = ButtonObj(name, parent)->GetComponent<Button>();
        b->onClick.AddListener([&pressed, id] { pressed.push_back(id); });
        return b;
    };
    Button* back = button("Back", panel, -1);
    keys->keys = {"Escape", "JoystickButton1"};
    keys->buttons = {back, back};
    GameObject* page = Obj("Page", panel);
    for (int i = 0; i < 6; ++i) keys->grid.push_back(button("L" + std::to_string(i), i < 4 ? page : Obj("Hidden", panel, false), i));
    keys->columns = 2;
    keys->focusFrame = Obj("Focus", panel);
    auto& input = engine.System<InputSystem>();
    auto tap = [&](KeyCode key) {
        input.InjectKey(key, true);
        Frame();
        input.InjectKey(key, false);
        Frame();
    };
    Frame();
    EXPECT_EQ(keys->focusFrame->transform().parent(), &keys->grid[0]->gameObject()->transform());

    tap(KeyCode::Escape);
    tap(KeyCode::JoystickButton1);
    EXPECT_EQ(pressed, (std::vector<int>{-1, -1}));

    pressed.clear();
    tap(KeyCode::RightArrow);  // 1
    tap(KeyCode::DownArrow);   // 3
    tap(KeyCode::DownArrow);   // stays: the hidden buttons are not in the grid now
    tap(KeyCode::Return);
    EXPECT_EQ(pressed, (std::vector<int>{3}));
    EXPECT_EQ(keys->focusFrame->transform().parent(), &keys->grid[3]->gameObject()->transform());

    // The stick steps once per lean.
    input.InjectAxis("Horizontal", -1, 10);
    for (int i = 0; i < 10; ++i) Frame();
    Frame();
    tap(KeyCode::JoystickButton0);
    EXPECT_EQ(pressed, (std::vector<int>{3, 2}));

    // A locked button takes the press and does nothing.
    keys->grid[2]->interactable = false;
    tap(KeyCode::Space);
    EXPECT_EQ(pressed.size(), 2u);
}

// A hold key touches its control when it goes down and lifts when it comes
// up, once each however long it is held; switched off while held, the panel
// forgets the key rather than lifting for it.
TEST_F(MenuKeysTest, AHoldKeyPressesOnceAndLiftsOnceUnlessThePanelWentAway) {
    GameObject* panel = Obj("Panel");
    auto* keys = panel->AddComponent<game::MenuKeys>();
    auto* trigger = Obj("Boost", panel)->AddComponent<EventTrigger>();
    std::string events;
    trigger->onPointerDown.AddListener([&] { events += "down "; });
    trigger->onPointerUp.AddListener([&] { events += "up "; });
    keys->holdKeys = {"LeftShift"};
    keys->holdButtons = {trigger};
    auto& input = engine.System<InputSystem>();
    Frame();
    input.InjectKey(KeyCode::LeftShift, true);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(events, "down ");
    input.InjectKey(KeyCode::LeftShift, false);
    Frame();
    Frame();
    EXPECT_EQ(events, "down up ");

    events.clear();
    input.InjectKey(KeyCode::LeftShift, true);
    Frame();
    panel->SetActive(false);
    Frame();
    panel->SetActive(true);
    Frame();
    input.InjectKey(KeyCode::LeftShift, false);
    Frame();
    EXPECT_EQ(events, "down ");
}

}  // namespace
