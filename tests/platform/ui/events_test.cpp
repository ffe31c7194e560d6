// Pointer routing: clicks, blocking, scene-bound operations, sliders, drags.
#include "UiFixture.h"
#include "platform/core/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

using namespace uitest;

namespace {

// A screen that routes its buttons through one handler, and records calls.
struct MenuScreen : Behaviour {
    // Each operation appends here as it runs, so one comparison checks which ran, in what order
    // and with what argument.
    std::vector<std::string> calls;
    void ButtonClick(std::string name) { calls.push_back(name); }
    void Back() { calls.push_back("Back"); }
    void SetVolume(float v) { calls.push_back("volume " + std::to_string(v)); }
    void StartDrag() { calls.push_back("StartDrag"); }
    void EndDrag() { calls.push_back("EndDrag"); }
};

}  // namespace

// The names given here are the ones a JSON binding puts under "operation". The method's parameter
// decides what "arg" may be: a string for ButtonClick, a float for SetVolume, nothing for Back.
MECHA_COMPONENT(MenuScreen) {
    t.Op("ButtonClick", &MenuScreen::ButtonClick);
    t.Op("Back", &MenuScreen::Back);
    t.Op("SetVolume", &MenuScreen::SetVolume);
    t.Op("StartDrag", &MenuScreen::StartDrag);
    t.Op("EndDrag", &MenuScreen::EndDrag);
}

namespace {

// Adds a MenuScreen to the fixture's scene and a log of button clicks. Tests can watch a click in
// two ways: `clicks` hears it through a listener added in code, `menu->calls` through a binding
// read from JSON.
class EventsTest : public UiTest {
protected:
    MenuScreen* menu = nullptr;
    void SetUp() override {
        UiTest::SetUp();
        // Created without a parent, so bindings reach it by the path "/Menu".
        menu = engine.CreateGameObject("Menu")->AddComponent<MenuScreen>();
    }
    Button* MakeButton(const std::string& name, Vector2 at, Vector2 size = {100, 50}, GameObject* parent = nullptr) {
        GameObject* go = Panel(name, at, size, parent);
        auto* b = go->AddComponent<Button>();
        // The name is captured by copy because the listener outlives this call.
        b->onClick.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    std::vector<std::string> clicks;
};

}  // namespace

TEST_F(EventsTest, PressAndReleaseOverAButtonClicksIt) {
    MakeButton("Play", {100, 100});
    events.Tap({150, 120});
    EXPECT_EQ(clicks, std::vector<std::string>{"Play"});

    // Pressed inside the button (x 100..200, y 100..150) but released outside it; a click needs
    // both on the same button.
    events.PointerDown(PointerEventData::kMouse, {150, 120});
    events.PointerUp(PointerEventData::kMouse, {600, 600});
    EXPECT_EQ(clicks.size(), 1u) << "released elsewhere: no click";
    events.Tap({50, 50});
    EXPECT_EQ(clicks.size(), 1u) << "a press on nothing";
}

TEST_F(EventsTest, NonInteractableButtonSwallowsTheClick) {
    // A locked level button lies over a clickable background button.
    MakeButton("Background", {0, 0}, {1280, 720});
    // Made after Background and so drawn over it. The empty list below therefore shows two things:
    // Locked did not click, and the press did not fall through to the button behind.
    Button* locked = MakeButton("Locked", {100, 100});
    locked->interactable = false;
    events.Tap({150, 120});
    EXPECT_TRUE(clicks.empty());
    locked->Press();
    EXPECT_TRUE(clicks.empty()) << "Press from code respects the flag too";

    locked->interactable = true;
    events.Tap({150, 120});
    EXPECT_EQ(clicks, std::vector<std::string>{"Locked"});
}

TEST_F(EventsTest, OnlyTheTopMostElementReceivesTheClick) {
    MakeButton("Under", {100, 100});
    GameObject* cover = Panel("Dialog", {0, 0}, {400, 400});  // drawn later: on top
    events.Tap({150, 120});
    EXPECT_TRUE(clicks.empty()) << "the covering panel blocks the button";

    cover->GetComponent<Image>()->raycastTarget = false;
    events.Tap({150, 120});
    EXPECT_EQ(clicks, std::vector<std::string>{"Under"}) << "a panel that catches no pointers lets it through";
    cover->GetComponent<Image>()->raycastTarget = true;
    cover->SetActive(false);
    events.Tap({150, 120});
    EXPECT_EQ(clicks.size(), 2u) << "an inactive panel blocks nothing";
    // The dialog covers Under again, so the count of 2 must hold until something is sorted above
    // the dialog.
    cover->SetActive(true);

    // A canvas with a higher sorting order draws over this one, whatever the hierarchy says.
    GameObject* hud = engine.CreateGameObject("Hud");
    hud->AddComponent<RectTransform>();
    auto* hudCanvas = hud->AddComponent<Canvas>();
    hudCanvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    // Covers x 120..170 and y 110..160, so the tap at (150, 120) lies on this button, the dialog
    // and Under at once, and only the sorting order changes between the two taps.
    MakeButton("HudButton", {120, 110}, {50, 50}, hud);
    hudCanvas->sortingOrder = -1;
    events.Tap({150, 120});
    EXPECT_EQ(clicks.size(), 2u) << "below the dialog";
    hudCanvas->sortingOrder = 1;
    events.Tap({150, 120});
    EXPECT_EQ(clicks.back(), "HudButton");

    // A label on a button hands the click to the button beneath it.
    Button* withLabel = MakeButton("Shop", {700, 100});
    // The label spans x 710..790 and y 110..140, so the tap at (720, 120) hits the text first. The
    // text has no click handler of its own, and the click goes to its parent.
    Element("Label", {10, 10}, {80, 30}, withLabel->gameObject())->AddComponent<Text>()->text = "SHOP";
    events.Tap({720, 120});
    EXPECT_EQ(clicks.back(), "Shop");
}

TEST_F(EventsTest, SceneBoundClickCallsTheOperationWithItsArgument) {
    Button* left = MakeButton("Left", {0, 0});
    Button* right = MakeButton("Right", {200, 0});
    // With no "component" key the operation is looked for among the components of the target; the
    // second button names the component outright.
    reader.Read(*left, "onClick", json::parse(R"([{"target": {"ref": "/Menu"}, "operation": "ButtonClick", "arg": "left"}])"));
    reader.Read(*right, "onClick", json::parse(R"([{"target": {"ref": "/Menu"}, "component": "MenuScreen",
        "operation": "ButtonClick", "arg": "right"}, {"target": {"ref": "/Menu"}, "operation": "Back"}])"));
    events.Tap({10, 10});
    events.Tap({210, 10});
    // Bindings of one event run in list order: the right button gives "right", then "Back".
    EXPECT_EQ(menu->calls, (std::vector<std::string>{"left", "right", "Back"}));

    // Writing turns the resolved target back into its path, and a binding that had no argument
    // gets no "arg" key.
    const json written = FieldCodec<UiEvent>::Write(right->onClick);
    EXPECT_EQ(written[0]["arg"], "right");
    EXPECT_EQ(written[0]["target"]["ref"], "/Menu");
    EXPECT_FALSE(written[1].contains("arg"));
}

TEST_F(EventsTest, BadBindingsAreLoadFaultsNamingTheBinding) {
    Button* b = MakeButton("B", {0, 0});
    // Gives the table an event that carries a float, which cannot feed an operation taking a
    // string.
    auto* slider = Element("S", {0, 0}, {10, 10})->AddComponent<Slider>();
    struct Case {
        Behaviour* component;
        const char* field;
        const char* binding;
        const char* expected;
    };
    const Case cases[] = {
        {b, "onClick", R"({"target": {"ref": "/Menu"}, "operation": "Jump"})", "no component on /Menu has an operation Jump"},
        {b, "onClick", R"({"target": {"ref": "/Menu"}, "operation": "ButtonClick", "arg": 3})", "takes string, not int 3"},
        {b, "onClick", R"({"target": {"ref": "/Menu"}, "operation": "ButtonClick"})", "takes string and the binding gives no"},
        {b, "onClick", R"({"target": {"ref": "/Menu"}, "operation": "Back", "arg": "x"})", "Back takes no argument"},
        {b, "onClick", R"({"target": {"ref": "/Nowhere"}, "operation": "Back"})", "no object at /Nowhere"},
        {b, "onClick", R"({"target": {"ref": "/Menu"}, "component": "Nonesuch", "operation": "Back"})", "unknown component type"},
        {b, "onClick", R"({"target": {"ref": "/Menu"}, "component": "Button", "operation": "Back"})", "no component Button"},
        {b, "onClick", R"({"target": "/Menu", "operation": "Back"})", "\"target\" must be"},
        {b, "onClick", R"({"target": {"ref": "/Menu"}, "operation": "Back", "args": 1})", "unknown key \"args\""},
        {slider, "onValueChanged", R"({"target": {"ref": "/Menu"}, "operation": "ButtonClick"})", "(the event passes float)"},
    };
    for (const Case& c : cases) {
        // A valid binding goes first, so the faulty one has index 1 and the message must count
        // from zero to say "binding 1: ". An index fixed at 0 would be caught.
        const json list = json::array({json::parse(R"({"target": {"ref": "/Menu"}, "operation": "Back"})"), json::parse(c.binding)});
        try {
            reader.Read(*c.component, c.field, list);
            ADD_FAILURE() << c.binding << " was accepted";
        } catch (const FieldError& e) {
            // The text for /Nowhere is thrown by the fixture's reader, yet it too must arrive with
            // the binding's index in front.
            const std::string what = e.what();
            EXPECT_NE(what.find("binding 1: "), std::string::npos) << what;
            EXPECT_NE(what.find(c.expected), std::string::npos) << what;
        }
    }
}

TEST_F(EventsTest, SliderClampsAndReportsItsValue) {
    auto* slider = Panel("Volume", {100, 100}, {200, 20})->AddComponent<Slider>();
    slider->minValue = 0;
    slider->maxValue = 10;
    reader.Read(*slider, "onValueChanged", json::parse(R"([{"target": {"ref": "/Menu"}, "operation": "SetVolume"}])"));
    std::vector<float> heard;
    // Listens beside the JSON binding, so the same changes are checked through both routes.
    slider->onValueChanged.AddListener([&](const Value& v) { heard.push_back(std::get<float>(v)); });

    struct Case {
        float set, value;
    };
    // In a range of 0 to 10, 12 is cut to 10 and -3 is raised to 0. Each step changes the stored
    // value, so each one notifies.
    for (const Case c : {Case{4, 4}, Case{12, 10}, Case{-3, 0}}) {
        slider->SetValue(c.set);
        EXPECT_EQ(slider->value(), c.value) << c.set;
    }
    slider->SetValue(0);
    EXPECT_EQ(heard, (std::vector<float>{4, 10, 0})) << "setting the same value notifies nobody";
    // std::to_string prints a float with six decimals.
    EXPECT_EQ(menu->calls.front(), "volume 4.000000") << "bindings without arg get the value";

    slider->wholeNumbers = true;
    // 2.6 is rounded to the nearest whole number; cutting off the fraction would give 2.
    slider->SetValue(2.6f);
    EXPECT_EQ(slider->value(), 3);

    // Press at a quarter of the track, then drag past its right end.
    slider->wholeNumbers = false;
    // The track spans x 100..300, so x = 150 is (150 - 100) / 200 = 0.25 of it, which is 2.5 on a
    // scale of 10. The move to x = 250 gives 0.75 and so 7.5.
    events.PointerDown(0, {150, 110});
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    events.PointerMove(0, {250, 110});
    EXPECT_FLOAT_EQ(slider->value(), 7.5f);
    // No move comes before this release, so the release itself must carry the value from 7.5 to
    // the clamped 10.
    events.PointerUp(0, {900, 110});
    EXPECT_FLOAT_EQ(slider->value(), 10);

    slider->interactable = false;
    // On a slider that still responded, this tap would set 2.5 again.
    events.Tap({150, 110}, 0);
    EXPECT_FLOAT_EQ(slider->value(), 10);
}

TEST_F(EventsTest, DraggingAScrollAreaCallsBeginAndEndAndCancelsTheButtonPress) {
    GameObject* strip = Panel("Strip", {0, 0}, {800, 200});
    auto* scroll = strip->AddComponent<ScrollRect>();
    // At 2000 wide in a strip of 800, the content has 1200 units to scroll, so the drag below
    // stays well within its limits.
    GameObject* content = Element("Content", {0, 0}, {2000, 200}, strip);
    scroll->content = content->GetComponent<RectTransform>();
    scroll->vertical = false;
    reader.Read(*scroll, "onBeginDrag", json::parse(R"([{"target": {"ref": "/Menu"}, "operation": "StartDrag"}])"));
    reader.Read(*scroll, "onEndDrag", json::parse(R"([{"target": {"ref": "/Menu"}, "operation": "EndDrag"}])"));
    // A child of the content, so the press starts on a button while the drag belongs to the scroll
    // area above it.
    MakeButton("Level1", {50, 50}, {100, 100}, content);

    events.PointerDown(3, {100, 100});
    events.PointerMove(3, {104, 100});
    EXPECT_TRUE(menu->calls.empty()) << "below the drag threshold";
    // Now 40 left and 30 up from the press, 50 pixels in all, which is past the threshold.
    events.PointerMove(3, {60, 130});
    EXPECT_EQ(menu->calls, std::vector<std::string>{"StartDrag"});
    EXPECT_TRUE(scroll->isDragging());
    events.PointerUp(3, {40, 130});
    EXPECT_EQ(menu->calls, (std::vector<std::string>{"StartDrag", "EndDrag"}));
    // The offset is measured from the press and not from where the drag was recognised: 40 - 100 =
    // -60. The 30 pixels upward are dropped because vertical scrolling is off.
    EXPECT_EQ(content->GetComponent<RectTransform>()->anchoredPosition, Vector2(-60, 0)) << "horizontal only";
    EXPECT_TRUE(clicks.empty()) << "the drag cancelled the click";

    // The button now spans x -10..90. Before the drag it began at x = 50, and this tap would have
    // missed it.
    events.Tap({10, 60});  // the button moved with the content
    EXPECT_EQ(clicks, std::vector<std::string>{"Level1"});
}

TEST_F(EventsTest, HoldButtonsAndTogglesSeeTheirOwnEvents) {
    GameObject* fire = Panel("Fire", {500, 500}, {80, 80});
    auto* trigger = fire->AddComponent<EventTrigger>();
    std::vector<std::string> seen;
    trigger->onPointerDown.AddListener([&] { seen.push_back("down"); });
    trigger->onPointerUp.AddListener([&] { seen.push_back("up"); });
    events.PointerDown(7, {540, 540});
    EXPECT_EQ(seen, std::vector<std::string>{"down"});
    // Pointers are tracked by id: the release of pointer 8 must not count as the release of
    // pointer 7, which still holds the button.
    events.PointerDown(8, {100, 100});  // a second finger elsewhere
    events.PointerUp(8, {100, 100});
    events.PointerUp(7, {700, 700});
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up"})) << "released off the button still releases it";

    auto* toggle = Panel("Music", {0, 600}, {50, 50})->AddComponent<Toggle>();
    std::vector<bool> states;
    toggle->onValueChanged.AddListener([&](const Value& v) { states.push_back(std::get<bool>(v)); });
    events.Tap({10, 610});
    events.Tap({10, 610});
    // The first tap reports false, so a new toggle starts switched on.
    EXPECT_EQ(states, (std::vector<bool>{false, true}));
}

TEST_F(EventsTest, CopiesOfATemplateBindToTheirOwnObjects) {
    GameObject* panel = Panel("Shop", {0, 0}, {300, 300});
    auto* owner = panel->AddComponent<MenuScreen>();
    Button* buy = MakeButton("Buy", {10, 10}, {50, 50}, panel);
    // The target is the panel that holds the button, so the reference points inside the tree about
    // to be copied.
    reader.Read(*buy, "onClick", json::parse(R"([{"target": {"ref": "/Canvas/Shop"}, "operation": "ButtonClick", "arg": "buy"}])"));

    GameObject* copy = engine.Instantiate(*panel, &canvasObject->transform());
    // Moved clear of the original, which ends at x = 300. The copied button then spans x 410..460
    // and y 10..60, and the tap at (420, 20) reaches it alone.
    copy->GetComponent<RectTransform>()->anchoredPosition = {400, 0};
    events.Tap({420, 20});
    // A reference copied as it stood would have called the original panel's MenuScreen; the copy's
    // button must call the one on its own panel.
    EXPECT_TRUE(owner->calls.empty());
    EXPECT_EQ(copy->GetComponent<MenuScreen>()->calls, std::vector<std::string>{"buy"});
}
