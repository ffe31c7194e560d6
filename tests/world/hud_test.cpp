// What a player sees of the shipped HUD in play: every form's own controls
// and nothing of another form's.
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "level/MiniMapRedraw.h"
#include "platform/kits/minimap/MiniMap.h"
#include "platform/kits/minimap/TouchButton.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/EventSystem.h"
#include "platform/kits/weapons/MissileLauncher.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "level/LevelStats.h"
#include "level/UIManager.h"

namespace worldtest {
namespace {

namespace modes = game::modes;
using game::GameManager;
using game::UIManager;

class Hud : public World {
protected:
    struct Control {
        std::string path;
        Rect box;
    };
    // The touch controls on screen: what takes a finger, where it is.
    std::vector<Control> ShownControls() {
        std::vector<Control> out;
        for (Behaviour* b : engine.FindObjectsOfType<Behaviour>())
            if (dynamic_cast<PointerHandler*>(b) && b->isActiveAndEnabled())
                if (const auto* rect = b->gameObject()->GetComponent<RectTransform>()) {
                    const std::string path = b->gameObject()->Path();
                    // A button with a touch button beside it is one control.
                    if (out.empty() || out.back().path != path) out.push_back({path, rect->ScreenRect()});
                }
        return out;
    }
    // What the screen shows: every element drawn on a screen canvas with
    // nothing drawn around it (a button with its label, a bar with its fill
    // and caption is one piece). The enemy arrows point over the scene
    // wherever the enemies are, so they are left out.
    std::vector<Control> ShownPieces() {
        auto drawn = [](Graphic* g) {
            if (!g->isActiveAndEnabled() || g->color.a < 0.05f) return false;
            const auto* text = dynamic_cast<Text*>(g);
            return !text || !text->text.empty();
        };
        std::vector<Control> out;
        for (Canvas* canvas : engine.FindObjectsOfType<Canvas>()) {
            if (!canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) continue;
            for (Graphic* g : canvas->gameObject()->GetComponentsInChildren<Graphic>()) {
                if (!drawn(g) || Inside(g->gameObject()->Path(), "/HUD/EnemyArrows")) continue;
                bool outermost = true;
                for (Transform* t = g->gameObject()->transform().parent(); t && outermost; t = t->parent())
                    for (Graphic* around : t->gameObject()->GetComponents<Graphic>()) outermost = outermost && !drawn(around);
                if (outermost) out.push_back({g->gameObject()->Path(), g->rectTransform()->ScreenRect()});
            }
        }
        return out;
    }
    // A finger anywhere on a control (its centre, and halfway to each corner)
    // reaches that control, not something lying on it.
    std::string UnreachableParts(const std::vector<Control>& controls) {
        std::string out;
        auto& events = engine.System<EventSystem>();
        for (const Control& c : controls)
            for (const Vector2 f : {Vector2(0.5f, 0.5f), Vector2(0.25f, 0.25f), Vector2(0.75f, 0.25f),
                                    Vector2(0.25f, 0.75f), Vector2(0.75f, 0.75f)}) {
                const Vector2 at{c.box.x + f.x * c.box.width, c.box.y + f.y * c.box.height};
                GameObject* hit = events.Raycast(at);
                GameObject* handler = hit ? EventSystem::FindHandler(hit, PointerEvent::Down) : nullptr;
                if (!handler) handler = hit ? EventSystem::FindHandler(hit, PointerEvent::Click) : nullptr;
                if (!handler || handler->Path() != c.path) {
                    out += c.path + " at (" + std::to_string(f.x) + ", " + std::to_string(f.y) + ") reaches " +
                           (hit ? hit->Path() : std::string("nothing")) + "\n";
                    break;
                }
            }
        return out;
    }
    // The first classic level under way: the briefing closed (unless asked
    // to stay), the player kept alive whatever hits it.
    GameManager& StartClassicLevel(bool closeBriefing = true) {
        Play(modes::classic, 0);
        GameManager& gm = *GameManager::instance;
        gm.playerHealth = 1.0e9f;
        if (closeBriefing) Press("/HUD/LevelInfoPanel/Close");
        return gm;
    }
    static bool Overlap(const Rect& a, const Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
    static bool Inside(const std::string& path, const std::string& ancestor) {
        return path.size() > ancestor.size() && path.compare(0, ancestor.size(), ancestor) == 0 && path[ancestor.size()] == '/';
    }
};

// In each form, and with the level's briefing open at the start, the controls
// on screen are that form's; nothing on screen (control, bar, caption,
// panel) lies on anything else, so a finger on any part of a control reaches
// it; and every virtual button shown feeds something the form in play carries.
TEST_F(Hud, EachFormShowsItsOwnControlsAndNothingOverlaps) {
    struct Case {
        const char* form;
        const char* button;  // the robot canvas's change button, none for the robot
        const char* object;
        bool briefing = false;  // the objective still open
    };
    for (const Case c : {Case{"robot", nullptr, "/Player/RobotSlot/RobotPlayer"},
                         Case{"robot, briefing open", nullptr, "/Player/RobotSlot/RobotPlayer", true},
                         Case{"car", "/HUD/RobotCanvas/FormButtons/ToCar", "/Player/CarSlot/CarPlayer"},
                         Case{"helicopter", "/HUD/RobotCanvas/FormButtons/ToHeli", "/Player/HeliSlot/HelicopterPlayer"},
                         Case{"beast", "/HUD/RobotCanvas/FormButtons/ToBeast", nullptr}}) {
        SCOPED_TRACE(c.form);
        GameManager& gm = StartClassicLevel(!c.briefing);
        ASSERT_TRUE(Until([&] { return gm.robotPlayer->activeSelf(); }, 6.0f));
        if (c.button) {
            Press(c.button);
            ASSERT_TRUE(Until([&] { return !gm.isTransforming; }, 6.0f));
            Frames(2);
        }
        if (c.object) EXPECT_EQ(gm.activePlayer.get(), At(c.object));
        GameObject* player = gm.activePlayer.get();
        ASSERT_TRUE(player && player->activeInHierarchy());
        EXPECT_EQ(Shown("/HUD/LevelInfoPanel"), c.briefing);

        const std::vector<Control> shown = ShownControls();
        EXPECT_GE(shown.size(), 2u);
        const std::vector<Control> pieces = ShownPieces();
        EXPECT_GT(pieces.size(), shown.size());
        for (std::size_t i = 0; i < pieces.size(); ++i)
            for (std::size_t j = i + 1; j < pieces.size(); ++j) {
                const Control &a = pieces[i], &b = pieces[j];
                EXPECT_FALSE(Overlap(a.box, b.box)) << a.path << " lies on " << b.path;
            }
        EXPECT_EQ(UnreachableParts(shown), "");
        for (TouchButton* t : engine.FindObjectsOfType<TouchButton>()) {
            if (!t->isActiveAndEnabled()) continue;
            bool fed = false;
            for (MissileLauncher* m : player->GetComponentsInChildren<MissileLauncher>(true))
                fed = fed || m->fireButton == t->buttonName;
            EXPECT_TRUE(fed) << t->gameObject()->Path() << " holds \"" << t->buttonName
                             << "\", which nothing of the " << c.form << " reads";
        }
        EXPECT_EQ(HookFailures(), "");
        engine.ClearScene();
    }
}

// The pause dialog and the victory dialog stand alone on the screen in every
// form: no writing of the HUD shows through the victory dialog (the banner
// that announced the win has given way), and a dialog's buttons are the only
// ones that take a finger (no attack, pedal or form change behind it; the
// form's own canvas with its keys is hidden too). RESUME gives back the
// controls the form had.
TEST_F(Hud, TheDialogsStandAloneOnTheScreenInEveryForm) {
    auto paths = [](const std::vector<Control>& controls) {
        std::vector<std::string> out;
        for (const Control& c : controls) out.push_back(c.path);
        return out;
    };
    for (const char* button : {"", "ToCar", "ToHeli", "ToBeast"}) {
        SCOPED_TRACE(*button ? button : "robot");
        GameManager& gm = StartClassicLevel();
        ASSERT_TRUE(Until([&] { return gm.robotPlayer->activeSelf(); }, 6.0f));
        if (*button) {
            Press(std::string("/HUD/RobotCanvas/FormButtons/") + button);
            ASSERT_TRUE(Until([&] { return !gm.isTransforming; }, 6.0f));
            Frames(2);
        }
        const std::vector<std::string> playing = paths(ShownControls());

        UIManager::instance->Pause();
        for (const Control& c : ShownControls())
            EXPECT_TRUE(Inside(c.path, "/HUD/PauseDialog")) << c.path << " takes a finger behind the pause";
        Press("/HUD/PauseDialog/Resume");
        EXPECT_EQ(paths(ShownControls()), playing) << "RESUME gives back what the form showed";

        UIManager::instance->AddToReward(gm.levelStats->pointsToWin);
        ASSERT_TRUE(Until([&] { return Shown("/HUD/VictoryBanner"); }, 3.0f)) << "the banner comes first";
        for (const Control& c : ShownControls()) ADD_FAILURE() << c.path << " takes a finger under the banner";
        ASSERT_TRUE(Until([&] { return Shown("/HUD/WinDialog"); }, 8.0f));
        const Rect dialog = At("/HUD/WinDialog")->GetComponent<RectTransform>()->ScreenRect();
        for (const Control& piece : ShownPieces())
            if (!Inside(piece.path, "/HUD/WinDialog") && piece.path != "/HUD/WinDialog")
                EXPECT_FALSE(Overlap(piece.box, dialog)) << piece.path << " shows through the dialog";
        for (const Control& c : ShownControls())
            EXPECT_TRUE(Inside(c.path, "/HUD/WinDialog")) << c.path << " still takes a finger";
        EXPECT_EQ(HookFailures(), "");
        engine.ClearScene();
    }
}

// At the defeat, too, the dialog's buttons are the only ones on the screen:
// the car's pedals, its way back to the robot and the form buttons go.
TEST_F(Hud, TheDefeatDialogLeavesNoControlBehindIt) {
    GameManager& gm = StartClassicLevel();
    ASSERT_TRUE(Until([&] { return gm.robotPlayer->activeSelf(); }, 6.0f));
    Press("/HUD/RobotCanvas/FormButtons/ToCar");
    ASSERT_TRUE(Until([&] { return !gm.isTransforming; }, 6.0f));
    ASSERT_TRUE(Shown("/Player/CarSlot/CarPlayer/CarControls"));
    gm.ReducePlayerHealth(2 * gm.playerHealth);
    ASSERT_TRUE(Until([&] { return Shown("/HUD/LoseDialog"); }, 8.0f));
    for (const Control& c : ShownControls())
        EXPECT_TRUE(Inside(c.path, "/HUD/LoseDialog")) << c.path << " still takes a finger";
    EXPECT_EQ(HookFailures(), "");
}

// Escape on the keyboard and start on the gamepad open the pause the HUD's
// pause button opens, and close it again; they press only what a finger could
// reach, and over the victory dialog they pause nothing.
TEST_F(Hud, EscapeAndStartPauseAndResume) {
    for (const KeyCode key : {KeyCode::Escape, KeyCode::JoystickButton7}) {
        SCOPED_TRACE(KeyCodeName(key));
        GameManager& gm = StartClassicLevel();
        auto tap = [&] {
            engine.System<InputSystem>().InjectKey(key, true);
            Frames(1);
            engine.System<InputSystem>().InjectKey(key, false);
            Frames(1);
        };
        Seconds(1.0f);
        tap();
        EXPECT_TRUE(Shown("/HUD/PauseDialog"));
        EXPECT_EQ(Time::timeScale(), 0.0f);
        const float paused = Time::time();
        Seconds(1.0f);
        EXPECT_EQ(Time::time(), paused) << "the game stands still behind the pause";
        // A panel over the pause dialog (an ad, the loading screen) keeps the
        // key from the resume button under it, as it keeps a finger.
        At("/HUD/LoadingDialog")->SetActive(true);
        tap();
        EXPECT_TRUE(Shown("/HUD/PauseDialog"));
        EXPECT_EQ(Time::timeScale(), 0.0f);
        At("/HUD/LoadingDialog")->SetActive(false);
        tap();
        EXPECT_FALSE(Shown("/HUD/PauseDialog"));
        EXPECT_EQ(Time::timeScale(), 1.0f);
        Seconds(0.5f);
        EXPECT_GT(Time::time(), paused);

        UIManager::instance->AddToReward(gm.levelStats->pointsToWin);
        ASSERT_TRUE(Until([&] { return Shown("/HUD/WinDialog"); }, 8.0f));
        tap();
        EXPECT_FALSE(Shown("/HUD/PauseDialog")) << "no pause over the victory dialog";
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_EQ(HookFailures(), "");
        engine.ClearScene();
    }
}

// A level flown from its start as the helicopter: the switch finds the
// helicopter canvas's ROBOT button and hides it (no way back to the robot),
// and the canvas's UP and DOWN buttons fly the helicopter.
TEST_F(Hud, AHelicopterLevelHidesTheWayBackAndFliesOnTheUpAndDownButtons) {
    GameManager& gm = StartClassicLevel();
    const Vector3 levelStart = gm.robotPlayer->transform().position();
    gm.HeliMode();
    GameObject* heli = At("/Player/HeliSlot/HelicopterPlayer");
    EXPECT_LT(glm::distance(Vector2(heli->transform().position().x, heli->transform().position().z), Vector2(levelStart.x, levelStart.z)),
              0.01f)
        << "the helicopter starts where the level put the player, not at its place in the rig (the plaza's fountain)";
    Seconds(4.0f);  // the robot's landing would be over
    EXPECT_EQ(gm.activePlayer.get(), heli);
    EXPECT_TRUE(heli->activeInHierarchy());
    EXPECT_FALSE(gm.robotPlayer->activeInHierarchy());
    EXPECT_FALSE(Shown("/HUD/HeliCanvas/Controls/Panel/ToRobot"));
    EXPECT_EQ(HookFailures(), "");

    auto& events = engine.System<EventSystem>();
    auto hold = [&](const char* button, float seconds) {
        const Vector2 at = At(std::string("/HUD/HeliCanvas/Controls/Panel/") + button)
                               ->GetComponent<RectTransform>()->ScreenRect().center();
        GameObject* hit = events.Raycast(at);
        ASSERT_TRUE(hit);
        ASSERT_EQ(EventSystem::FindHandler(hit, PointerEvent::Down)->Path(), std::string("/HUD/HeliCanvas/Controls/Panel/") + button);
        events.PointerDown(0, at);
        Seconds(seconds);
        events.PointerUp(0, at);
    };
    const float start = heli->transform().position().y;
    hold("Up", 1.5f);
    const float up = heli->transform().position().y;
    EXPECT_GT(up, start + 3.0f) << "UP climbs";
    Seconds(1.0f);  // the climb eases out
    const float held = heli->transform().position().y;
    EXPECT_GE(held, up);
    Seconds(1.0f);
    EXPECT_NEAR(heli->transform().position().y, held, 0.5f) << "let go, it hovers";
    hold("Down", 1.0f);
    EXPECT_LT(heli->transform().position().y, held - 2.0f) << "DOWN sinks";
    EXPECT_EQ(HookFailures(), "");
}

// The mini-map shows the ground around the player in both the city and the
// Outskirts: its view is the texture its top-down camera draws, the camera
// looks straight down on the player and spans what the map's width shows, and
// it draws again once the player has moved, not every frame.
TEST_F(Hud, TheMiniMapShowsTheGroundAroundThePlayer) {
    for (const char* scene : {"GamePlay", "GameScene"}) {
        SCOPED_TRACE(scene);
        Prefs::SetInt(game::keys::mode, modes::classic);
        ASSERT_TRUE(engine.System<SceneManager>().LoadSceneNow(scene).empty());
        Frames(2);
        GameManager& gm = *GameManager::instance;
        gm.playerHealth = 1.0e9f;
        Press("/HUD/LevelInfoPanel/Close");
        GameObject* robot = gm.robotPlayer.get();
        ASSERT_TRUE(Until([&] { return robot->activeSelf(); }, 6.0f));
        Seconds(1.0f);

        auto* map = At("/HUD/MiniMap")->GetComponent<MiniMap>();
        Camera* camera = map->mapCamera.get();
        ASSERT_TRUE(camera) << "nothing draws the map";
        const auto* view = At("/HUD/MiniMap/View")->GetComponent<RawImage>();
        ASSERT_TRUE(view->texture && view->texture->isRenderTexture());
        EXPECT_EQ(camera->targetTexture.get(), view->texture.get()) << "the view shows what the camera draws";
        EXPECT_EQ(map->target.get(), robot);
        const Vector3 above = camera->transform()->position() - robot->transform().position();
        EXPECT_NEAR(above.x, 0, 0.1f);
        EXPECT_NEAR(above.z, 0, 0.1f);
        EXPECT_GT(above.y, 50.0f);
        EXPECT_LT(above.y, camera->farClipPlane) << "the ground lies within its sight";
        EXPECT_LT(glm::dot(camera->transform()->forward(), Vector3(0, -1, 0)) - 1, 1e-4f) << "it looks straight down";
        EXPECT_TRUE(camera->orthographic);
        EXPECT_NEAR(camera->orthographicSize * 2 * camera->aspect(), map->zoom, 0.5f);
        EXPECT_GE(map->zoom, 60.0f) << "a map wide enough to show the streets or the yard around";

        // Standing still the picture stays; a step redraws it.
        const auto* redraw = At("/HUD/MiniMap")->GetComponent<game::MiniMapRedraw>();
        ASSERT_TRUE(redraw);
        int drawn = 0;
        for (int i = 0; i < 20; ++i) {
            Frames(1);
            drawn += camera->enabled() ? 1 : 0;
        }
        EXPECT_LE(drawn, 1) << "redrawn while nothing moved";
        robot->transform().SetPosition(robot->transform().position() + Vector3(2, 0, 0));
        Frames(1);
        EXPECT_TRUE(camera->enabled()) << "the map follows the player";
        EXPECT_EQ(HookFailures(), "");
        engine.ClearScene();
    }
}

}  // namespace
}  // namespace worldtest
