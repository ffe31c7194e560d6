// Level narration through GameManager's prompt panel: messages shown when
// their objects are switched on and off, the blocking message that holds the
// game until the prompt's close button, and the panels hidden on a timer or
// in step with another object.
#include <gtest/gtest.h>

#include "level/AlertMessages.h"
#include "level/GameManager.h"
#include "level/HidePanel.h"
#include "level/PromptMessage.h"
#include "level/UIManager.h"
#include "level/UserMessages.h"
#include "level/hidecoineffect.h"
#include "level/hideinfopanel.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

// Exercises narration through the shared prompt panel, and the components that hide objects on a
// timer or while another object is active. The fixture registers an inactive GameManager and
// UIManager as singletons; message components reach the panel and play controls through them when
// their own object is switched on or off. A UserMessages activation also sets the time scale to 0
// and hides the controls, and the close button undoes both. The timed tests count frames of game
// time, so the time scale is state that the whole file depends on.
constexpr float kTick = 0.1f;

// The prompt panel with its text and close button, the play controls, and a
// GameManager and UIManager held inactive (only their prompt and control
// lists are used here) as the singletons.
class MessageTest : public ::testing::Test {
protected:
    MessageTest() : engine(EngineConfig{.echoLog = false}) {
        Prefs::Use(nullptr);
        // The time scale is shared by the whole process, so an earlier test could otherwise leave
        // this one paused.
        Time::SetTimeScale(1);
        GameObject* managers = Hidden("Managers");
        gm = managers->AddComponent<game::GameManager>();
        ui = managers->AddComponent<game::UIManager>();
        // Managers is inactive, so the test fills in the singletons itself.
        game::GameManager::instance = gm;
        game::UIManager::instance = ui;

        prompt = Hidden("MessagePrompt");
        gm->messageprompt = prompt;
        GameObject* text = engine.CreateGameObject("MessageText");
        text->transform().SetParent(&prompt->transform());
        gm->messagetext = text->AddComponent<Text>();
        GameObject* close = engine.CreateGameObject("Close");
        close->transform().SetParent(&prompt->transform());
        closeButton = close->AddComponent<Button>();
        // The button finds its handler by component and method name, as scene data would, so
        // renaming either breaks closing without a compile error.
        closeButton->onClick.bindings.push_back({managers, "GameManager", "Hidepromptmessage"});
        ui->hidecontrol = {engine.CreateGameObject("Joystick"), engine.CreateGameObject("AttackButtons")};
    }
    GameObject* Hidden(const std::string& name) {
        GameObject* go = engine.CreateGameObject(name);
        go->SetActive(false);
        return go;
    }
    // The object is created inactive so that the texts and switches are in place before the
    // activation that reads them. The two switches work separately, one for each direction.
    template <class M>
    M& Message(const char* enableText, const char* disableText, bool onEnable = true, bool onDisable = true) {
        GameObject* go = Hidden("Message");
        auto* m = go->AddComponent<M>();
        m->EnableMessageService = onEnable;
        m->DisableMessageService = onDisable;
        m->EnableMessage = enableText;
        m->DisableMessage = disableText;
        return *m;
    }
    // Prompt and alert messages narrate without stopping play.
    template <class M>
    void ExpectNarration(M& m, const char* name) {
        GameObject* go = m.gameObject();
        go->SetActive(true);
        EXPECT_TRUE(gm->messageprompt->activeSelf()) << name;
        EXPECT_EQ(gm->messagetext->text, m.EnableMessage) << name;
        EXPECT_EQ(Time::timeScale(), 1.0f) << name;

        // Closed meanwhile: the deactivation text opens the panel again.
        gm->messageprompt->SetActive(false);
        // The panel was closed by hand just above, so if it is open again only this deactivation
        // can have opened it.
        go->SetActive(false);
        EXPECT_TRUE(gm->messageprompt->activeSelf()) << name;
        EXPECT_EQ(gm->messagetext->text, m.DisableMessage) << name;
        EXPECT_TRUE(ui->hidecontrol[0]->activeSelf()) << name;
    }

    const std::string& Shown() const { return gm->messagetext->text; }
    bool ControlsShown() const { return ui->hidecontrol[0]->activeSelf() && ui->hidecontrol[1]->activeSelf(); }
    // Not the opposite of ControlsShown: with one control on and the other off both are false, so
    // a half-done switch fails either check.
    bool ControlsHidden() const { return !ui->hidecontrol[0]->activeSelf() && !ui->hidecontrol[1]->activeSelf(); }

    Engine engine;
    game::GameManager* gm = nullptr;
    game::UIManager* ui = nullptr;
    GameObject* prompt = nullptr;
    Button* closeButton = nullptr;
};

TEST_F(MessageTest, PromptAndAlertMessagesShowTheirTextsOnActivationAndDeactivation) {
    ExpectNarration(Message<game::PromptMessage>("Reach the  bridge", "Well done!"), "PromptMessage");
    ExpectNarration(Message<game::AlertMessages>("Enemys incoming !!", "Area clear"), "AlertMessages");
}

TEST_F(MessageTest, AMessageWhoseServiceIsOffLeavesThePromptAlone) {
    auto& quiet = Message<game::PromptMessage>("on", "off", /*onEnable=*/false, /*onDisable=*/false);
    auto& user = Message<game::UserMessages>("stop", "go", false, false);
    // Each object goes through both directions, so either switch being ignored would open the
    // panel or change its text.
    for (GameObject* go : {quiet.gameObject(), user.gameObject()}) {
        go->SetActive(true);
        go->SetActive(false);
    }
    EXPECT_FALSE(prompt->activeSelf());
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(ControlsShown());
}

TEST_F(MessageTest, AUserMessageHoldsTheGameUntilThePromptIsClosed) {
    auto& m = Message<game::UserMessages>("Destroy the tanks to open the gate", "Gate open");
    // A half-second timer started before the message, used to see whether game time really stands
    // still.
    auto* later = Hidden("InfoPanel")->AddComponent<game::hideinfopanel>();
    later->hidetime = 0.5f;
    later->gameObject()->SetActive(true);

    m.gameObject()->SetActive(true);
    EXPECT_TRUE(prompt->activeSelf());
    EXPECT_EQ(Shown(), "Destroy the tanks to open the gate");
    EXPECT_TRUE(ControlsHidden());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // 20 frames of 0.1 s would be 2 s, four times the timer's delay, if time were running.
    engine.RunFrames(20, kTick);
    EXPECT_TRUE(later->gameObject()->activeSelf()) << "delayed calls wait while the prompt is up";

    closeButton->Press();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(prompt->activeSelf());
    EXPECT_TRUE(ControlsShown());
    // 0.6 s of running time passes the 0.5 s delay, so the waiting call was held back, not lost.
    engine.RunFrames(6, kTick);
    EXPECT_FALSE(later->gameObject()->activeSelf());

    // Its deactivation text only shows: play goes on.
    m.gameObject()->SetActive(false);
    EXPECT_TRUE(prompt->activeSelf());
    EXPECT_EQ(Shown(), "Gate open");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(ControlsShown());
}

TEST_F(MessageTest, ClosingThePromptResumesPlayEvenUnderThePauseDialog) {
    auto& m = Message<game::UserMessages>("Hold on", "");
    m.gameObject()->SetActive(true);
    GameObject* pauseDialog = engine.CreateGameObject("PauseDialog");
    ui->PauseDialouge = pauseDialog;
    // The scale is already 0 from the message; setting it again stands for the pause dialog's own
    // hold on the game.
    Time::SetTimeScale(0);
    closeButton->Press();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // Closing the prompt restarts time without looking at the dialog, which stays open.
    EXPECT_TRUE(pauseDialog->activeSelf());
}

TEST_F(MessageTest, InfoPanelAndCoinEffectHideAfterTheirDelayOnEveryActivation) {
    GameObject* info = Hidden("InfoPanel");
    info->AddComponent<game::hideinfopanel>()->hidetime = 1.0f;
    GameObject* coins = Hidden("CoinEffect");
    coins->AddComponent<game::hidecoineffect>()->time = 1.0f;
    for (GameObject* go : {info, coins}) {
        // The second round shows that the delay starts afresh on each activation, not just on the
        // first.
        for (int round = 0; round < 2; ++round) {
            go->SetActive(true);
            // 0.9 s of the 1 s delay. The ten paused frames below add nothing, and the last two
            // bring it to 1.1 s.
            engine.RunFrames(9, kTick);
            EXPECT_TRUE(go->activeSelf()) << go->name << " round " << round;
            Time::SetTimeScale(0);
            engine.RunFrames(10, kTick);
            EXPECT_TRUE(go->activeSelf()) << go->name << ": the delay counts game time";
            Time::SetTimeScale(1);
            engine.RunFrames(2, kTick);
            EXPECT_FALSE(go->activeSelf()) << go->name << " round " << round;
        }
    }
}

TEST_F(MessageTest, HidePanelHidesItsPanelsWhileActiveAndBringsEveryOneBack) {
    GameObject* map = engine.CreateGameObject("MiniMapPanel");
    GameObject* hud = engine.CreateGameObject("HudPanel");
    GameObject* shop = Hidden("ShopPanel");  // hidden for reasons of its own
    GameObject* cutscene = Hidden("Cutscene");
    // The already hidden shop is listed too, to show what happens to a panel that HidePanel did
    // not itself switch off.
    cutscene->AddComponent<game::HidePanel>()->_Panel = {map, hud, shop};

    cutscene->SetActive(true);
    EXPECT_FALSE(map->activeSelf());
    EXPECT_FALSE(hud->activeSelf());
    cutscene->SetActive(false);
    EXPECT_TRUE(map->activeSelf());
    EXPECT_TRUE(hud->activeSelf());
    // Deactivation switches on each listed panel without recalling its earlier state, so the shop,
    // off before the cutscene, ends up visible. Only panels meant to be on afterwards belong in
    // the list.
    EXPECT_TRUE(shop->activeSelf());
}

}  // namespace
