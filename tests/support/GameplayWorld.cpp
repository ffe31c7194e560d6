/*
 * Supplies the game singletons that level code reaches through static instance pointers, building
 * each on a detached object when a test first asks. The accessors share one path: return the
 * cached pointer if set, otherwise create the component, publish it as the class's instance and
 * cache it. Cache and static are separate, so clearing the statics while a world lives does not
 * make an accessor publish again. Nothing here clears the statics either; ScopedGlobalState does
 * that.
 */
#include "support/GameplayWorld.h"

#include "ads/AdsManager.h"
#include "level/GameManager.h"
#include "level/TimerUI.h"
#include "level/UIManager.h"
#include "menus/playerPreferenceManagerScript.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace testsupport {

using platform::GameObject;

GameObject* GameplayWorld::Offstage(const std::string& name) { return engine_.CreateDetached(name); }

// The new object belongs to the scene only if `parent` does; under an offstage parent it stays
// offstage, whatever `active` says.
GameObject* GameplayWorld::Child(const std::string& name, GameObject* parent, bool active) {
    GameObject* go = engine_.CreateDetached(name);
    go->transform().SetParent(&parent->transform(), false);
    go->SetActive(active);
    return go;
}

game::GameManager& GameplayWorld::Manager() {
    if (manager_) return *manager_;
    manager_ = Offstage("GameManager")->AddComponent<game::GameManager>();
    game::GameManager::instance = manager_;
    manager_->Levelinfopanel = Offstage("LevelInfoPanel");
    manager_->Levelinfopaneltext = Offstage("LevelInfoText")->AddComponent<platform::Text>();
    manager_->openworldinfopanel = Offstage("OpenWorldPanel");
    manager_->openworldpaneltext = Offstage("OpenWorldText")->AddComponent<platform::Text>();
    manager_->healthbar = Offstage("HealthBar")->AddComponent<platform::Image>();
    // The two health fields start equal, at 1000, so the manager begins with no damage pending
    // between them.
    manager_->playerHealth = manager_->temphealth = kFullHealth;
    return *manager_;
}

game::UIManager& GameplayWorld::Ui(int mode) {
    // Later arguments are ignored: Ui(2) followed by a plain Ui() still has mode 2, not the
    // default 0.
    if (ui_) return *ui_;
    ui_ = Offstage("UIManager")->AddComponent<game::UIManager>();
    game::UIManager::instance = ui_;
    ui_->mode = mode;
    return *ui_;
}

game::playerPreferenceManagerScript& GameplayWorld::Statistics() {
    if (!statistics_) {
        statistics_ = Offstage("Statistics")->AddComponent<game::playerPreferenceManagerScript>();
        game::playerPreferenceManagerScript::instance = statistics_;
    }
    return *statistics_;
}

game::AdsManager& GameplayWorld::Ads() {
    if (!ads_) {
        ads_ = Offstage("AdsManager")->AddComponent<game::AdsManager>();
        game::AdsManager::Instance = ads_;
    }
    return *ads_;
}

game::TimerUI& GameplayWorld::Timer() {
    if (!timer_) {
        timer_ = Offstage("TimerUI")->AddComponent<game::TimerUI>();
        game::TimerUI::instance = timer_;
    }
    return *timer_;
}

}  // namespace testsupport
