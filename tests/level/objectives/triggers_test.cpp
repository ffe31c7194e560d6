// The small trigger pieces placed in levels: damage zones, the enemy-removing
// volume, checkpoint events, the contact probe, cash pickups, show-and-hide
// switches, the player teleport and the voice lines on kills.
#include <string>
#include <vector>

#include "ObjectivesRig.h"
#include "level/Checkpoint.h"
#include "level/CurrentLevelHideandSeek.h"
#include "level/LevelTriggers.h"
#include "level/OnenablePlayerposition.h"
#include "common/SavedKeys.h"
#include "level/collision.h"
#include "level/levelcompleteenemyhide.h"
#include "level/ontriggerenter.h"
#include "level/pickup.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"

namespace objtest {
namespace {

// Puts one trigger piece at a time into the scene, brings a body to it and checks the effect on
// health, log, saved cash or active flags. Trigger volumes are entered by kinematic balls that are
// simply repositioned. Solid contacts need a falling crate instead: Ground is made first, then
// Drop lets the crate land on it. Pieces that act on activation are filled in outside the scene
// and run when they enter it. Pickups adds the tagged score text and home object that cash pickups
// look for.
class Triggers : public ObjectivesRig {
protected:
    // A static box with `probe` on it and a dynamic body dropped onto it; the
    // body's collider sits on an untagged child, so the touched object is the
    // body's owner, tagged `tag`.
    void Drop(const std::string& tag, float x = 0) {
        GameObject* crate = engine.CreateGameObject("Crate");
        crate->tag = tag;
        crate->transform().SetPosition({x, 1, 0});
        // Left non-kinematic, unlike the rig's balls, so that gravity carries the crate down to a
        // real contact.
        crate->AddComponent<Rigidbody>();
        GameObject* shell = engine.CreateGameObject("Shell");
        shell->transform().SetParent(&crate->transform(), false);
        shell->AddComponent<BoxCollider>();
        // 40 steps of 0.02 s give the crate 0.8 s to fall and touch the ground.
        Step(40);
    }
    GameObject* Ground() {
        GameObject* ground = engine.CreateGameObject("Ground");
        // A box 1 m high centred at -0.5 has its top face at y = 0.
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {20, 1, 20};
        return ground;
    }
};

TEST_F(Triggers, DamageZoneHurtsThePlayerOnEveryEntry) {
    Volume("Fire", {0, 0, 0})->AddComponent<game::ontriggerenter>();
    GameObject* enemy = Body("Enemy", "Enemy", {0, 0, 30});
    MoveTo(enemy, {0, 0, 0});
    EXPECT_FLOAT_EQ(gm->playerHealth, kFullHealth);

    MoveTo(player, {0, 0, 0});
    Step(10);  // staying inside costs nothing more
    // One entry costs 100, and the ten steps spent inside add nothing.
    EXPECT_FLOAT_EQ(gm->playerHealth, kFullHealth - 100);
    // The player has to leave before it can enter again; z = -20 is far outside the box, which
    // ends 2 m from its centre.
    MoveTo(player, {0, 0, -20});
    MoveTo(player, {0, 0, 0});
    EXPECT_FLOAT_EQ(gm->playerHealth, kFullHealth - 200);
}

TEST_F(Triggers, EnemiesAndTheirBulletsLeavePlayInTheClearingVolume) {
    Volume("Clearing", {0, 0, 0})->AddComponent<game::levelcompleteenemyhide>();
    struct Case {
        const char* tag;
        bool removed;
    };
    // The whole tag has to match: "RobotEnemy" contains "Enemy" but that body stays in play.
    const Case cases[] = {{"Enemy", true}, {"FlyingBullet", true}, {"Player", false}, {"RobotEnemy", false}};
    std::vector<GameObject*> bodies;
    // The bodies are created already inside the volume, so the two steps that follow are what lets
    // physics report them.
    for (const Case& c : cases) bodies.push_back(Body(c.tag, c.tag, {0, 0, 0}));
    Step(2);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(cases[i].tag);
        EXPECT_EQ(bodies[i]->activeSelf(), !cases[i].removed);
    }
}

TEST_F(Triggers, CheckpointLogsAndRaisesItsEventForAnyBody) {
    auto* checkpoint = Volume("Checkpoint", {0, 0, 0})->AddComponent<game::Checkpoint>();
    GameObject* car = Body("Car", "Car", {0, 0, 30});
    MoveTo(car, {0, 0, 0});  // no listener yet: logged only
    EXPECT_EQ(engine.log().Count("Activate"), 1u);

    int raised = 0;
    checkpoint->CheckpointActivated.AddListener([&] { ++raised; });
    MoveTo(player, {0, 0, 0});
    EXPECT_EQ(raised, 1);
    // One line per arrival: the car is still inside, but it logs nothing more when the player
    // enters.
    EXPECT_EQ(engine.log().Count("Activate"), 2u);
}

TEST_F(Triggers, ContactProbeLogsFinishAndEnemyByTheTouchedBody) {
    const struct {
        const char* tag;
        const char* line;
    } cases[] = {{"finish", "Levelcomplete"}, {"enem", "game over"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        // Removes the previous ground and crate, and with the log cleared too, the count of 1
        // belongs to this case's contact alone.
        engine.ClearScene();
        engine.log().Clear();
        Ground()->AddComponent<game::collision>();
        Drop(c.tag);
        EXPECT_EQ(engine.log().Count(c.line), 1u);
    }
    engine.ClearScene();
    engine.log().Clear();
    Ground()->AddComponent<game::collision>();
    Drop("Enemy");
    EXPECT_FALSE(engine.log().Contains("Levelcomplete"));
    EXPECT_FALSE(engine.log().Contains("game over"));
}

class Pickups : public Triggers {
protected:
    // The tagged objects are made before any pickup exists, so that a pickup's start-up can find
    // them.
    Pickups() {
        GameObject* score = engine.CreateGameObject("Score");
        score->tag = "score";
        cash = score->AddComponent<Text>();
        home = engine.CreateGameObject("Home");
        home->tag = "home";
    }
    Text* cash = nullptr;
    GameObject* home = nullptr;
};

TEST_F(Pickups, TouchingCashAddsToTheSavedCashAndShowsTheHome) {
    // Saved before the pickup starts, because its start-up copies the stored amount into the text.
    Prefs::SetInt(game::keys::TotalCash, 250);
    GameObject* ground = Ground();
    auto* collector = ground->AddComponent<game::pickup>();
    // A second pickup starting after the home is hidden keeps the home found.
    engine.CreateGameObject("OtherPickup")->AddComponent<game::pickup>();
    // Runs the start-up of both pickups: the cash text is found and filled, and the home is
    // hidden.
    Step();
    EXPECT_EQ(collector->cashText.get(), cash);
    EXPECT_EQ(cash->text, "250");
    EXPECT_FALSE(home->activeSelf());
    // `house` is static and shared by all pickups. Once the home is inactive it must keep the
    // object already found, or there would be nothing to show again later.
    EXPECT_EQ(game::pickup::house.get(), home);

    Drop("Enemy");  // not cash
    EXPECT_EQ(Prefs::GetInt(game::keys::TotalCash), 250);
    EXPECT_FALSE(home->activeSelf());

    // Dropped 4 m to the side because the first crate still lies at x = 0. The touch adds 100: 250
    // becomes 350.
    Drop("pickup", 4);
    EXPECT_EQ(Prefs::GetInt(game::keys::TotalCash), 350);
    EXPECT_EQ(cash->text, "350");
    EXPECT_TRUE(home->activeSelf());
    EXPECT_EQ(engine.log().Count("Pickup"), 1u);
}

TEST_F(Pickups, PickRemovesThePickup) {
    GameObject* passenger = engine.CreateGameObject("Passenger");
    auto* p = passenger->AddComponent<game::pickup>();
    Step();
    // A Ref turns false once its object is destroyed, which the raw `passenger` pointer could not
    // show.
    Ref<GameObject> alive = passenger;
    ASSERT_TRUE(p->CallOperation("Pick"));
    EXPECT_TRUE(engine.log().Contains("PAssenger"));
    // The removal takes effect during this step, so `p` and `passenger` must not be used after it.
    Step();
    EXPECT_FALSE(alive);
}

// ---- Switches on activation --------------------------------------------------

TEST_F(Triggers, HideAndSeekSwitchesObjectsAndFillsTexts) {
    GameObject* oldWave = engine.CreateGameObject("OldWave");
    GameObject* newWave = engine.CreateGameObject("NewWave");
    newWave->SetActive(false);
    Text* enemyName = engine.CreateGameObject("EnemyName")->AddComponent<Text>();
    Text* description = engine.CreateGameObject("Description")->AddComponent<Text>();
    Text* levelText = engine.CreateGameObject("LevelText")->AddComponent<Text>();

    // The false case has to come first: the texts are still empty then, so "" proves that nothing
    // was written. After the true case they would hold its words.
    for (bool showdescription : {false, true}) {
        SCOPED_TRACE(showdescription);
        oldWave->SetActive(true);
        newWave->SetActive(false);
        // Built outside the scene because the switch acts on activation, when its lists and texts
        // must already be set.
        GameObject* host = Offstage("Switch");
        auto* s = host->AddComponent<game::CurrentLevelHideandSeek>();
        s->hide = {oldWave};
        s->show = {newWave};
        s->enemyname = enemyName;
        s->Description = description;
        s->Leveldescriptiontext = levelText;
        s->name = "Tank Boss";
        s->description = "Heavy armour";
        s->Leveldescription = "Destroy the tank";
        s->showdescription = showdescription;
        engine.EnterScene(host);
        EXPECT_FALSE(oldWave->activeSelf());
        EXPECT_TRUE(newWave->activeSelf());
        EXPECT_EQ(enemyName->text, showdescription ? "Tank Boss" : "");
        EXPECT_EQ(description->text, showdescription ? "Heavy armour" : "");
        EXPECT_EQ(levelText->text, showdescription ? "Destroy the tank" : "");
    }

    // Either list may be empty.
    GameObject* bare = Offstage("Bare");
    bare->AddComponent<game::CurrentLevelHideandSeek>();
    engine.EnterScene(bare);
    EXPECT_EQ(engine.log().Count("OnEnable"), 0u);
}

TEST_F(Triggers, TeleportPlacesThePlayerOnEachActivation) {
    GameObject* mark = engine.CreateGameObject("Mark");
    mark->transform().SetPosition({12, 0, -4});
    mark->transform().SetEulerAngles({0, 90, 0});
    GameObject* host = Offstage("Teleport");
    // The mark must be set before the host enters the scene, since entering is what moves the
    // player.
    host->AddComponent<game::OnenablePlayerposition>()->playerposition = &mark->transform();
    engine.EnterScene(host);
    EXPECT_EQ(player->transform().position(), Vector3(12, 0, -4));
    EXPECT_NEAR(player->transform().eulerAngles().y, 90, 1e-3f);

    host->SetActive(false);
    player->transform().SetPosition({0, 0, 0});
    // Moved while the host is inactive, so the second activation must read the mark's current
    // position and not one kept from the first.
    mark->transform().SetPosition({1, 2, 3});
    host->SetActive(true);
    EXPECT_EQ(player->transform().position(), Vector3(1, 2, 3));
}

// ---- Voice lines and freezes -------------------------------------------------

TEST_F(Triggers, VoiceLinePlaysShortlyAfterEachKill) {
    // 8000 samples at 8000 per second last one second, so a line that starts after 0.5 s is still
    // playing when checked at 0.7 s.
    AudioClip line("Line", 1, 8000, std::vector<float>(8000));
    GameObject* host = engine.CreateGameObject("LevelTriggers");
    auto* voice = host->AddComponent<AudioSource>();
    auto* triggers = host->AddComponent<game::LevelTriggers>();
    // Available as soon as the component is added, with no step in between.
    EXPECT_EQ(game::LevelTriggers::Instance.get(), triggers);
    triggers->voiceAudiosource = voice;
    triggers->RobotvoiceoverSOunds = {&line};

    triggers->playsound();
    // The two runs bracket the delay: silent at 0.5 s, playing by 0.7 s.
    Run(0.5f);
    EXPECT_FALSE(voice->isPlaying());
    Run(0.2f);
    EXPECT_TRUE(voice->isPlaying());

    // Without clips the delayed line is a logged fault, nothing more.
    triggers->RobotvoiceoverSOunds.clear();
    triggers->playsound();
    Run(0.7f);
    EXPECT_TRUE(engine.log().Contains("RobotvoiceoverSOunds has no clips"));
}

TEST_F(Triggers, SceneEventsFreezeTheGame) {
    auto* triggers = engine.CreateGameObject("LevelTriggers")->AddComponent<game::LevelTriggers>();
    // Full volume first, so the checks can tell Stoptime, which leaves sound alone, from
    // LevelFailed, which also mutes it.
    AudioListener::SetVolume(1);
    triggers->Stoptime();
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(AudioListener::volume(), 1);
    // Time runs again before the second call, so the zero checked next is LevelFailed's own doing.
    Time::SetTimeScale(1);
    triggers->LevelFailed();
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(AudioListener::volume(), 0);
    Time::SetTimeScale(1);
}

}  // namespace
}  // namespace objtest
