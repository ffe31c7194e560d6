// The player's health and the changes between the robot and its other forms.
#include "GameplayRig.h"
#include "platform/core/Time.h"

namespace gmtest {
namespace {

using ObjectRef = Ref<GameObject>;

// Starts each test inside a running classic level with the robot as player and one enemy car aimed
// at it, so that a change of target can be seen.
class Forms : public GameplayRig {
protected:
    void SetUp() override {
        // The level has to be running first: the robot must be the active player before the car
        // below looks for its target.
        Play();
        GameObject* car = engine.CreateGameObject("EnemyCar");
        car->transform().SetPosition({0, 0, 80});
        enemyCar = car->AddComponent<game::EnemyCarAI>();
        enemyCar->SetTarget();  // aimed at the robot
    }

    // Puts the player in `form` with its camera and canvases, as if an
    // earlier change had ended.
    void StandAs(const ObjectRef& form) {
        // One row per form. It holds pointers to GameManager's fields, so the loop switches the
        // same references the manager uses.
        struct Kit {
            const ObjectRef *form, *camera, *canvas;
        };
        for (const Kit& k : {Kit{&gm->robotPlayer, &gm->mainCamera, &gm->canvas[0]},
                             Kit{&gm->Heliplayer, &gm->heliCamera, &gm->heli_canvas},
                             Kit{&gm->carPlayer, &gm->car_Camera, &gm->car_Canvas},
                             Kit{&gm->dinoPlayer, &gm->dino_Camera, &gm->dino_canvas}}) {
            // Compares objects, not fields, so `form` may be any reference to one of the four
            // players. The matching row is switched on and the other three off.
            const bool in = k.form->get() == form.get();
            for (const ObjectRef* o : {k.form, k.camera, k.canvas}) (*o)->SetActive(in);
        }
        // The third canvas belongs to no single row: it is shown in every form except the car.
        gm->canvas[2]->SetActive(form.get() != gm->carPlayer.get());
        // Set before the car aims again, so a change under test begins with the enemy on the old
        // form.
        gm->activePlayer = form;
        enemyCar->SetTarget();
    }

    std::string State(const ObjectRef& model) { return model->GetComponent<Animator>()->GetCurrentStateName(); }

    game::EnemyCarAI* enemyCar = nullptr;
};

// Walks the boundary: 40 damage leaves 60 of 100 and a bar of 0.6, then 60 more reaches exactly 0,
// which already counts as death.
TEST_F(Forms, DamageToExactlyZeroKillsTheRobotOnce) {
    gm->ReducePlayerHealth(40);
    EXPECT_FLOAT_EQ(gm->playerHealth, 60);
    EXPECT_FLOAT_EQ(gm->healthbar->fillAmount(), 0.6f);
    EXPECT_FALSE(gm->gameOver);
    EXPECT_FALSE(ui->IsInvoking("LoseDelay"));

    gm->ReducePlayerHealth(60);
    EXPECT_TRUE(gm->gameOver);
    // The flag reads false once the death has run, which is what holds back a second one.
    EXPECT_FALSE(gm->deadOnce);
    EXPECT_FLOAT_EQ(gm->healthbar->fillAmount(), 0.0f);
    EXPECT_FALSE(Active(ui->Controls[0]));
    EXPECT_FALSE(Active(ui->Controls[1]));
    EXPECT_TRUE(Active(ui->Controls[2]));
    // The defeat screen is only scheduled at this point; it comes up later, through the delayed
    // call.
    EXPECT_TRUE(ui->IsInvoking("LoseDelay"));
    ASSERT_EQ(Spawned().size(), 1u);
    EXPECT_EQ(Spawned()[0]->name, "Blast(Clone)");
    EXPECT_EQ(Spawned()[0]->transform().position(), gm->robotPlayer->transform().position());
    // The robot's animation takes the death (its attack controller then
    // replaces the robot with its wreck in the next physics step).
    robotAnim->Advance(kFrame);
    EXPECT_EQ(robotAnim->GetCurrentStateName(), "Death");

    // Later damage lowers health further but runs no second death.
    ui->Controls[0]->SetActive(true);
    // The first control group, shown again just above, is the probe: a second death would hide it.
    // Health is not held at 0, so 10 more damage gives -10.
    gm->ReducePlayerHealth(10);
    EXPECT_FLOAT_EQ(gm->playerHealth, -10);
    EXPECT_EQ(Spawned().size(), 1u);
    EXPECT_TRUE(Active(ui->Controls[0]));

    Run(2.05f);
    EXPECT_TRUE(Spawned().empty());  // the explosion is gone after 2 s
}

// Same death from the helicopter, with 150 damage overshooting to -50. Only the robot leaves an
// explosion, but the controls and the defeat screen follow in either form.
TEST_F(Forms, DeathInAnotherFormHidesControlsWithoutExplosion) {
    StandAs(gm->Heliplayer);
    gm->ReducePlayerHealth(150);
    EXPECT_TRUE(gm->gameOver);
    EXPECT_TRUE(Spawned().empty());
    EXPECT_FALSE(Active(ui->Controls[0]));
    EXPECT_FALSE(Active(ui->Controls[1]));
    EXPECT_TRUE(ui->IsInvoking("LoseDelay"));
}

// A badly wired health bar or death effect is named, but never keeps the
// player alive or the defeat screen away.
struct DeathWiring {
    const char* name;
    // A plain function pointer, so the lambdas in the table capture nothing. It is applied to the
    // running scene, after SetUp().
    void (*unwire)(GameManager&);
    const char* named;  // what the fault names
};

// Found by GoogleTest when it prints the parameter, so a failure shows the case name instead of
// raw bytes.
void PrintTo(const DeathWiring& c, std::ostream* os) { *os << c.name; }

class DeathWithBadWiring : public Forms, public ::testing::WithParamInterface<DeathWiring> {};

// The fault must reach the caller as an exception, yet the checks after the catch require the
// whole death to have run: health, flags, controls and the scheduled defeat.
TEST_P(DeathWithBadWiring, StillKillsAndShowsDefeat) {
    const DeathWiring& c = GetParam();
    c.unwire(*gm);
    try {
        gm->ReducePlayerHealth(100);
        // Reached only when the call returns normally, which means the broken reference went
        // unnoticed.
        ADD_FAILURE() << "the fault is not reported";
    } catch (const MissingReference& e) {
        EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
    }
    EXPECT_FLOAT_EQ(gm->playerHealth, 0);
    EXPECT_TRUE(gm->gameOver);
    EXPECT_FALSE(gm->deadOnce);
    // One case clears the first group itself, hence the null check; the second group must still be
    // hidden in that case.
    for (const ObjectRef& group : {ui->Controls[0], ui->Controls[1]})
        if (group) EXPECT_FALSE(Active(group));
    EXPECT_TRUE(ui->IsInvoking("LoseDelay"));
    // Long enough for the delayed defeat screen to open, which is recognised by the time scale of
    // 0.
    Run(2.6f);
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the defeat screen froze the game";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeathWithBadWiring,
    ::testing::Values(
        DeathWiring{"NoHealthBar", [](GameManager& g) { g.healthbar = nullptr; }, "healthbar"},
        DeathWiring{"NoRobotAnimation",
                    [](GameManager& g) { g.robotPlayer->GetComponent<game::PlayerShootingControls>()->anim = nullptr; },
                    "death effect"},
        DeathWiring{"NoBlast", [](GameManager& g) { g.blast = nullptr; }, "death effect"},
        DeathWiring{"NoFirstControlGroup", [](GameManager& g) { game::UIManager::instance->Controls[0] = nullptr; },
                    "UIManager.Controls[0]"}),
    [](const auto& info) { return std::string(info.param.name); });

// Describes one change as data. The objects are named by pointers to members, because the table is
// built without a rig; each test resolves them against its own manager with gm->*field.
struct FormChange {
    int code;
    ObjectRef GameManager::*from;
    ObjectRef GameManager::*to;
    ObjectRef GameManager::*model;
    const char* trigger;
    // Seconds of game time from the call until the new form takes over.
    float wait;
    // True if the enemy car must aim at the new form right after the call, false if it must keep
    // its old target. It is false for codes 3 and 5.
    bool reaim;
    // Objects shown when the new form takes over, and objects hidden then.
    std::vector<ObjectRef GameManager::*> shownAfter;
    std::vector<ObjectRef GameManager::*> hiddenAfter;
    // Indices into gm->canvas. An index in neither list is not checked: code 4 says nothing about
    // canvas 2 at the end.
    std::vector<int> canvasesShown, canvasesHidden;
    // Cameras and canvases right after the call, until the wait elapses: the
    // ones the change switches off, and the ones it leaves as they were.
    std::vector<ObjectRef GameManager::*> shownNow;
    std::vector<ObjectRef GameManager::*> hiddenNow;
    std::vector<int> canvasesShownNow, canvasesHiddenNow;
};

class EachFormCode : public Forms, public ::testing::WithParamInterface<FormChange> {};

// Checks four moments: right after the call, one frame later, just before the wait ends and just
// after it. With a wait of 3 s these fall at 0, 0.01, 2.96 and 3.06 s.
TEST_P(EachFormCode, ChangesThroughTheModelAndTakesOverAfterItsWait) {
    const FormChange& c = GetParam();
    StandAs(gm->*c.from);
    GameObject& from = *(gm->*c.from);
    // A position and rotation unlike the start point's, so the model can be seen to appear where
    // the old form stood.
    from.transform().SetPositionAndRotation({12, 0, -4}, math::Euler({0, 90, 0}));
    Transform* oldTarget = enemyCar->TargetPlayer.get();

    gm->Transformation(c.code);
    // Run twice with the same lists, since cameras and canvases must stay unchanged for the whole
    // wait; the trace tells which run failed.
    const auto expectDuringChange = [&](const char* when) {
        SCOPED_TRACE(when);
        for (auto field : c.shownNow) EXPECT_TRUE(Active(gm->*field)) << (gm->*field)->name;
        for (auto field : c.hiddenNow) EXPECT_FALSE(Active(gm->*field)) << (gm->*field)->name;
        for (int i : c.canvasesShownNow) EXPECT_TRUE(Active(gm->canvas[i])) << "canvas " << i;
        for (int i : c.canvasesHiddenNow) EXPECT_FALSE(Active(gm->canvas[i])) << "canvas " << i;
    };
    expectDuringChange("right after the call");
    GameObject& model = *(gm->*c.model);
    GameObject& to = *(gm->*c.to);
    EXPECT_EQ(gm->player_num, c.code);
    EXPECT_TRUE(gm->isTransforming);
    // The new form is the active player from the call on, although it stays hidden until the wait
    // ends.
    EXPECT_EQ(gm->activePlayer.get(), &to);
    EXPECT_FALSE(to.activeSelf());
    EXPECT_FALSE(from.activeSelf());
    EXPECT_TRUE(model.activeSelf());
    EXPECT_EQ(model.transform().position(), Vector3(12, 0, -4));
    EXPECT_EQ(gm->miniMapView->target.get(), &to);
    EXPECT_EQ(enemyCar->TargetPlayer.get(), c.reaim ? &to.transform() : oldTarget);
    for (const auto& control : ui->Controls) EXPECT_FALSE(Active(control));
    EXPECT_TRUE(gm->myAudio->isPlaying());
    // The trigger takes effect only when the animator updates, so one frame has to pass before the
    // state can be read.
    engine.Step(kFrame);
    EXPECT_EQ(model.GetComponent<Animator>()->GetCurrentStateName(), c.trigger);

    Run(c.wait - 0.05f);
    expectDuringChange("just before the wait elapses");
    EXPECT_TRUE(gm->isTransforming);
    EXPECT_FALSE(to.activeSelf());
    // Moves the model late so that the two possible poses differ: the new form must appear where
    // the model is at the end, not where the change began.
    model.transform().SetPosition({20, 0, 30});  // the model moved during the change
    Run(0.1f);
    EXPECT_FALSE(gm->isTransforming);
    EXPECT_TRUE(to.activeSelf());
    EXPECT_FALSE(model.activeSelf());
    for (const auto& control : ui->Controls) EXPECT_TRUE(Active(control));
    for (auto field : c.shownAfter) EXPECT_TRUE(Active(gm->*field)) << (gm->*field)->name;
    for (auto field : c.hiddenAfter) EXPECT_FALSE(Active(gm->*field)) << (gm->*field)->name;
    for (int i : c.canvasesShown) EXPECT_TRUE(Active(gm->canvas[i])) << "canvas " << i;
    for (int i : c.canvasesHidden) EXPECT_FALSE(Active(gm->canvas[i])) << "canvas " << i;
    if (c.code != GameManager::RobotToCar)  // the car was placed at the start of its change
        EXPECT_EQ(to.transform().position(), Vector3(20, 0, 30));
    EXPECT_EQ(HookFailures(), "");
}

using G = GameManager;
// Even codes leave the robot and odd codes return to it. Code 2 differs most: it waits 2.5 s, and
// it alone keeps the main camera and canvas 0 on during the change.
INSTANTIATE_TEST_SUITE_P(
    Codes, EachFormCode,
    ::testing::Values(
        FormChange{0, &G::robotPlayer, &G::Heliplayer, &G::transformAnim, "Fwd", 3.0f, true,
                   {&G::heliCamera, &G::heli_canvas}, {&G::mainCamera}, {2}, {0},
                   {}, {&G::mainCamera, &G::heliCamera, &G::heli_canvas}, {}, {0, 2}},
        FormChange{1, &G::Heliplayer, &G::robotPlayer, &G::transformAnim, "Rev", 3.0f, true,
                   {&G::mainCamera}, {&G::heliCamera, &G::heli_canvas}, {0, 2}, {},
                   {}, {&G::heliCamera, &G::heli_canvas, &G::mainCamera}, {2}, {0}},
        FormChange{2, &G::robotPlayer, &G::carPlayer, &G::car_T_Anim, "Rev", 2.5f, true,
                   {&G::car_Canvas, &G::car_Camera}, {&G::mainCamera}, {}, {0, 2},
                   {&G::mainCamera}, {&G::car_Canvas, &G::car_Camera}, {0}, {2}},
        FormChange{3, &G::carPlayer, &G::robotPlayer, &G::car_T_Anim, "Fwd", 3.0f, false,
                   {&G::mainCamera}, {&G::car_Canvas, &G::car_Camera}, {0, 2}, {},
                   {}, {&G::car_Canvas, &G::car_Camera, &G::mainCamera}, {}, {0, 2}},
        FormChange{4, &G::robotPlayer, &G::dinoPlayer, &G::lion_Anim, "Fwd", 4.0f, true,
                   {&G::dino_Camera, &G::dino_canvas}, {&G::mainCamera}, {}, {0},
                   {}, {&G::mainCamera, &G::dino_Camera, &G::dino_canvas}, {2}, {0}},
        FormChange{5, &G::dinoPlayer, &G::robotPlayer, &G::lion_Anim, "Rev", 4.0f, false,
                   {&G::mainCamera}, {&G::dino_Camera, &G::dino_canvas}, {0, 2}, {},
                   {}, {&G::dino_canvas, &G::dino_Camera, &G::mainCamera}, {2}, {0}}),
    [](const auto& info) { return "Code" + std::to_string(info.param.code); });

// The car gets its place at the call, while still hidden: height 0.5 becomes 1.5. The rotations
// are compared by their dot product, which is 1 for equal unit quaternions.
TEST_F(Forms, CarWaitsOneUnitAboveTheChangeModel) {
    gm->robotPlayer->transform().SetPositionAndRotation({3, 0.5f, 7}, math::Euler({0, 45, 0}));
    gm->Transformation(GameManager::RobotToCar);
    Transform& car = gm->carPlayer->transform();
    EXPECT_FALSE(gm->carPlayer->activeSelf());
    EXPECT_NEAR(glm::distance(car.position(), Vector3(3, 1.5f, 7)), 0, 1e-5f);
    EXPECT_NEAR(glm::dot(car.rotation(), math::Euler({0, 45, 0})), 1, 1e-5f);
}

// The wait follows scaled time: 1 s passes, the 5 s at scale 0 do not count, and 2.1 s more make
// 3.1, past the 3 s this change needs.
TEST_F(Forms, PauseHoldsAChangeHalfWay) {
    gm->Transformation(GameManager::RobotToHeli);
    Run(1.0f);
    Time::SetTimeScale(0);
    Run(5.0f);
    EXPECT_TRUE(gm->isTransforming);
    EXPECT_FALSE(Active(gm->Heliplayer));
    Time::SetTimeScale(1);
    Run(2.1f);
    EXPECT_TRUE(Active(gm->Heliplayer));
}

// An unknown code is reported in the log and does not throw; the robot stays active and visible.
TEST_F(Forms, UnknownFormCodeChangesNothing) {
    gm->Transformation(7);
    EXPECT_FALSE(gm->isTransforming);
    EXPECT_EQ(gm->activePlayer.get(), gm->robotPlayer.get());
    EXPECT_TRUE(Active(gm->robotPlayer));
    EXPECT_TRUE(engine.log().Contains("Transformation(7) is not a form code"));
}

// Neither switch waits or shows a model, so the results are checked without stepping a frame.
// HeliMode() is called while the beast is active and so must also hide the beast's camera and
// canvas.
TEST_F(Forms, DirectSwitchesStartTheLevelAsBeastOrHelicopter) {
    gm->DinoRobot();
    EXPECT_EQ(gm->activePlayer.get(), gm->dinoPlayer.get());
    EXPECT_EQ(gm->miniMapView->target.get(), gm->dinoPlayer.get());
    for (const ObjectRef* on : {&gm->dinoPlayer, &gm->dino_Camera, &gm->dino_canvas}) EXPECT_TRUE(Active(*on));
    for (const ObjectRef* off : {&gm->robotPlayer, &gm->mainCamera, &gm->canvas[0], &gm->car_Canvas})
        EXPECT_FALSE(Active(*off));
    // The last beast control is hidden and the first stays; below, the same holds for the last of
    // the four helicopter controls.
    EXPECT_FALSE(At("DinoCanvas/Controls/DinoControl1")->activeSelf());
    EXPECT_TRUE(At("DinoCanvas/Controls/DinoControl0")->activeSelf());

    gm->HeliMode();
    EXPECT_EQ(gm->activePlayer.get(), gm->Heliplayer.get());
    EXPECT_EQ(gm->miniMapView->target.get(), gm->Heliplayer.get());
    for (const ObjectRef* on : {&gm->Heliplayer, &gm->heliCamera, &gm->heli_canvas}) EXPECT_TRUE(Active(*on));
    for (const ObjectRef* off : {&gm->dinoPlayer, &gm->dino_Camera, &gm->dino_canvas}) EXPECT_FALSE(Active(*off));
    EXPECT_FALSE(At("HeliCanvas/Controls/Panel/HeliControl3")->activeSelf());
    EXPECT_TRUE(At("HeliCanvas/Controls/Panel/HeliControl2")->activeSelf());
}

}  // namespace
}  // namespace gmtest
