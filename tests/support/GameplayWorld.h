#pragma once
// A gameplay world built in code for the level's pieces: the singletons they
// talk to live on objects outside the scene (so their own start-up never
// runs), each made on first ask with the fields the level pieces reach. The
// pieces under test go into the scene as the test wants.
//
//     testsupport::ScopedGlobalState state;   // first: reset last
//     testsupport::QuietEngine engine;
//     testsupport::GameplayWorld world{engine};
//     world.Manager().activePlayer = world.Offstage("RobotPlayer");
#include <string>

#include "platform/core/Engine.h"

namespace game {
class AdsManager;
class GameManager;
class TimerUI;
class UIManager;
class playerPreferenceManagerScript;
}  // namespace game

namespace testsupport {

class GameplayWorld {
public:
    explicit GameplayWorld(platform::Engine& engine) : engine_(engine) {}

    // An object outside the scene (never active in the hierarchy).
    platform::GameObject* Offstage(const std::string& name);
    // An object under `parent`, active itself or not.
    platform::GameObject* Child(const std::string& name, platform::GameObject* parent, bool active = true);

    // GameManager.instance, offstage, with its level info panels and texts,
    // a health bar, and full health.
    game::GameManager& Manager();
    // UIManager.instance, offstage, in `mode` (the first call's mode stays).
    game::UIManager& Ui(int mode = 0);
    game::playerPreferenceManagerScript& Statistics();
    game::AdsManager& Ads();
    game::TimerUI& Timer();

    static constexpr float kFullHealth = 1000;

private:
    platform::Engine& engine_;
    game::GameManager* manager_ = nullptr;
    game::UIManager* ui_ = nullptr;
    game::playerPreferenceManagerScript* statistics_ = nullptr;
    game::AdsManager* ads_ = nullptr;
    game::TimerUI* timer_ = nullptr;
};

}  // namespace testsupport
