// Ground gunners and tanks firing at the player in range (a squared distance),
// holding fire out of it, and dying; the fire-button gun of the tank mover.
#include "EnemyRig.h"
#include "enemies/EnemyFireGrounded.h"
#include "enemies/EnemyTank.h"
#include "enemies/FormulaCollide.h"
#include "enemies/TankMover_Formula.h"
#include "platform/input/Input.h"
#include "platform/kits/weapons/WeaponController.h"
#include "platform/ui/Slider.h"

namespace enemytest {
namespace {

// Only Dead has a transition. WalkSpeed, Fire and Shoot are plain parameters that the tests set or
// read while the animator stays in Idle.
constexpr const char* kGunnerController = R"({
  "parameters": [ {"name": "WalkSpeed", "type": "float"}, {"name": "Fire", "type": "bool"},
                  {"name": "Shoot", "type": "bool"}, {"name": "Dead", "type": "trigger"} ],
  "layers": [ { "name": "Base", "weight": 1, "defaultState": "Idle",
    "states": [ {"name": "Idle", "length": 1, "loop": true}, {"name": "Dead", "length": 1} ],
    "transitions": [ {"from": "any", "to": "Dead", "duration": 0,
                      "conditions": [ {"parameter": "Dead", "mode": "if"} ]} ] } ]
})";

// Gives the cosine of the angle between the forward direction and the target: 1 is straight at it,
// 0 is sideways, and 0.999 allows about 2.6 degrees. The target must not lie at the object's own
// position, since a zero vector has no direction.
float Facing(const Transform& from, const Vector3& target) {
    return glm::dot(from.forward(), glm::normalize(target - from.position()));
}

class Gunner : public EnemyRig {
public:
    // Runs after the rig's constructor, so root and templates exist, and before the test body,
    // which can still change the gunner before Enter.
    void SetUp() override {
        GameObject* e = Enemy("Gunner");
        gunner = e->AddComponent<game::EnemyFireGrounded>();
        anim = e->AddComponent<Animator>();
        anim->controller = Controller(kGunnerController);
        e->AddComponent<Rigidbody>()->isKinematic = true;
        gunner->bullet = templates["Shot"];
        // Seconds between volleys, not volleys per second.
        gunner->fireRate = 0.5f;
        gunner->maxRange = 400;  // 20 m
        gunner->enemyHealth = 100;
        gunner->destroyPoints = 40;
        gunner->mainCanvas = Make("Canvas", e);
        gunner->healthSlider = gunner->mainCanvas->AddComponent<Slider>();
        gunner->healthSlider->maxValue = 100;
        // Three muzzles, so one volley adds three copies of the shot.
        for (float x : {-1.0f, 0.0f, 1.0f}) {
            GameObject* muzzle = Make("Muzzle", e);
            muzzle->transform().SetLocalPosition({x, 1.2f, 0.5f});
            gunner->bulletSpawnLocation.push_back(&muzzle->transform());
        }
        // The squared distance is 100 + 225 = 325, below the limit of 400, so the gunner starts in
        // range at about 18 m.
        player->transform().SetPosition({10, 0, 15});
    }
    game::EnemyFireGrounded* gunner = nullptr;
    Animator* anim = nullptr;
};

TEST_F(Gunner, FiresAVolleyFromEveryMuzzleAtThePlayerInRange) {
    Enter();
    // With the frame run by Enter this makes 1.12 s, which holds the volleys at 0, 0.5 and 1 s:
    // nine shots.
    Run(1.1f);
    const int volleys = Copies("Shot") / 3;
    // Guards the division above, which would round ten shots down to three volleys and hide a
    // partial one.
    EXPECT_EQ(Copies("Shot") % 3, 0);
    EXPECT_EQ(volleys, 3) << "at once, then every 0.5 s";
    // A shot flying level from 1.2 m up would be nearly 4 degrees off the player's origin (cosine
    // 0.998), so this bound needs each shot tilted down towards it.
    for (GameObject* shot : CopiesOf("Shot")) EXPECT_GT(Facing(shot->transform(), player->transform().position()), 0.999f);
    EXPECT_TRUE(anim->GetBool("Fire"));
    EXPECT_TRUE(anim->GetBool("Shoot"));
    const Transform& self = *gunner->transform();
    EXPECT_NEAR(self.eulerAngles().x, 0, 1e-3);  // upright
    EXPECT_GT(Facing(self, player->transform().position()), 0.999f);

    // 20.5 squared is 420.25, just above 400.
    player->transform().SetPosition({0, 0, 20.5f});  // 20.5 m: out of range
    const int before = Copies("Shot");
    Run(1);
    EXPECT_EQ(Copies("Shot"), before);
    EXPECT_FALSE(anim->GetBool("Fire"));
    EXPECT_TRUE(gunner->triggerAnime) << "the shooting animation restarts on return";
}

TEST_F(Gunner, HoldsFireOnlyWhenTheGameIsOverDuringAFormChange) {
    gm->gameOver = true;
    Enter();
    Run(0.3f);
    EXPECT_GT(Copies("Shot"), 0) << "the game being over alone does not stop it";
    // With the game already over, the form change is the second condition, and only both together
    // silence the gun.
    gm->isTransforming = true;
    const int before = Copies("Shot");
    // Two fire intervals long, so a gunner that was still firing would have added shots.
    Run(1);
    EXPECT_EQ(Copies("Shot"), before);
}

TEST_F(Gunner, WalksByItsAnimationAndStopsShowingShootAfterSevenSeconds) {
    // Out of range, so the gunner neither turns nor fires and keeps walking along its initial
    // forward direction, z.
    player->transform().SetPosition({0, 0, 100});
    Enter();
    anim->SetFloat("WalkSpeed", 2);
    Run(1);
    // A WalkSpeed of 2 held for one second moves it 2 m, so the parameter acts as metres per
    // second.
    EXPECT_NEAR(gunner->transform()->position().z, 2, 0.1f);
    anim->SetBool("Shoot", true);
    // The flag has been on for only 6.1 s, but 7.12 s have passed since the scene started, so the
    // seven seconds do not begin when Shoot is set.
    Run(6.1f);
    EXPECT_FALSE(anim->GetBool("Shoot"));
}

TEST_F(Gunner, DiesOncePayingItsPointsFallingApartWithItsSparkChild) {
    GameObject* spark = Make("Spark", gunner->gameObject(), false);
    spark->tag = "SparkEffect";
    // Goes ahead of the canvas and muzzles that SetUp already attached. It starts inactive, so
    // being active later shows that the death switched it on.
    spark->transform().SetAsFirstSibling();
    GameObject* part = Make("Arm", gunner->gameObject());
    auto* partBody = part->AddComponent<Rigidbody>();
    partBody->isKinematic = true;
    auto* partBox = part->AddComponent<BoxCollider>();
    partBox->SetEnabled(false);
    Enter();
    // A Ref turns false once its object is destroyed, which the raw gunner pointer cannot show.
    Ref<GameObject> alive(gunner->gameObject());
    gunner->ReduceEnemyHealth(60);
    EXPECT_EQ(gunner->healthSlider->value(), 40);
    gunner->ReduceEnemyHealth(60);
    // The hits leave 40, then kill, then strike a gunner already dead. The points stay at 40
    // rather than 80, so death is handled once.
    gunner->ReduceEnemyHealth(60);
    EXPECT_EQ(ui->currentPoints, 40);
    EXPECT_TRUE(spark->activeSelf());
    EXPECT_FALSE(partBody->isKinematic);
    EXPECT_TRUE(partBox->enabled());
    EXPECT_FALSE(anim->enabled());
    EXPECT_FALSE(gunner->mainCanvas->activeSelf());
    Frame();
    EXPECT_FALSE(gunner->GetComponent<Rigidbody>());
    // The wreck is gone by now and gunner dangles, so only the Ref may be asked.
    Run(2.1f);
    EXPECT_FALSE(alive);
}

TEST_F(Gunner, WithoutAFormInPlayItHoldsFireAndTurnsToNothing) {
    Enter();
    Run(0.1f);
    // Shots fired before this remain in the scene, so the test compares counts rather than
    // expecting zero.
    engine.Destroy(player);
    Frame();
    const int before = Copies("Shot");
    Run(1);
    EXPECT_EQ(Copies("Shot"), before);
    EXPECT_FALSE(gunner->isInRange);
    EXPECT_EQ(HookFailures(), "");
}

class Tank : public EnemyRig {
public:
    void SetUp() override {
        GameObject* e = Enemy("Tank");
        tank = e->AddComponent<game::EnemyTank>();
        tank->rocket = templates["Shot"];
        GameObject* launcher = Make("Launcher", e);
        launcher->transform().SetLocalPosition({0, 2, 1});
        tank->WeaponsPivot = {launcher};
        // A squared distance again: the player at (-12, 0, 12) gives 288 and is in range, while z
        // -30 later gives 900 and is not.
        tank->maxRange = 400;
        tank->fireRate = 1;
        tank->tankHealth = 100;
        tank->healthSlider = Make("Bar", e)->AddComponent<Slider>();
        tank->healthSlider->maxValue = 100;
        tank->destroyPoints = 200;
        player->transform().SetPosition({-12, 0, 12});
    }
    game::EnemyTank* tank = nullptr;
};

TEST_F(Tank, TurnsToTheFormAndFiresRocketsAtItsRateInRange) {
    Enter();
    // 2.52 s in all, which holds the rockets at 0, 1 and 2 s; the single launcher adds one copy
    // each time.
    Run(2.5f);
    EXPECT_EQ(Copies("Shot"), 3) << "at once, then every second";
    EXPECT_GT(Facing(*tank->transform(), player->transform().position()), 0.999f);
    player->transform().SetPosition({0, 0, -30});
    Run(2);
    EXPECT_EQ(Copies("Shot"), 3);
    EXPECT_GT(Facing(*tank->transform(), player->transform().position()), 0.999f) << "tracks out of range too";
    player->SetActive(false);  // the form left play
    // The tank last faced -z, at a right angle to this new place, so its cosine stays near 0 if it
    // ignores the inactive form and would approach 1 if it followed.
    player->transform().SetPosition({30, 0, 0});
    Run(0.5f);
    EXPECT_LT(Facing(*tank->transform(), {30, 0, 0}), 0.5f);
}

TEST_F(Tank, TwoLethalHitsInOneFramePayOnce) {
    Enter();
    Ref<GameObject> alive(tank->gameObject());
    tank->ReduceEnemyHealth(150);
    // The tank is still there for the second hit, as no frame has run since the first. A second
    // payment would make 400.
    tank->ReduceEnemyHealth(150);
    EXPECT_EQ(ui->currentPoints, 200);
    Frame();
    EXPECT_FALSE(alive);
}

TEST(TankMover, FiresItsGunFromFire1AndWhileTheButtonIsHeld) {
    Engine engine(EngineConfig{.echoLog = false});
    GameObject* tank = engine.CreateGameObject("Formula");
    auto* mover = tank->AddComponent<game::TankMover_Formula>();
    GameObject* gun = engine.CreateGameObject("Gun");
    gun->transform().SetParent(&tank->transform(), false);
    auto* weapon = gun->AddComponent<WeaponController>();
    // With no pause between shots the weapon can fire on every frame, so the shot count equals the
    // number of frames in which the mover asked for fire.
    weapon->fireInterval = 0;
    weapon->range = 1;
    engine.Step(0.02f);
    // The test never assigns the weapon; the mover has found it on its child by the end of the
    // first frame.
    EXPECT_EQ(mover->weapon, weapon);
    Input::SetVirtualButton("Fire1", true);
    engine.Step(0.02f);
    EXPECT_EQ(weapon->shotsFired(), 1);
    // Released before Fire is called, so the next shots can come only from the mover's own held
    // state.
    Input::SetVirtualButton("Fire1", false);
    mover->Fire();
    engine.RunFrames(3, 0.02f);
    // One shot from the button plus one for each of three frames: a single Fire call lasts until
    // pointfireUp ends it.
    EXPECT_EQ(weapon->shotsFired(), 4);
    mover->pointfireUp();
    engine.RunFrames(3, 0.02f);
    EXPECT_EQ(weapon->shotsFired(), 4);
}

TEST(FormulaCollide, FiresWhateverItIsToldAndKnocksOverStreetPoles) {
    Engine engine(EngineConfig{.echoLog = false});
    engine.System<PhysicsWorld>().SetGravity({0, 0, 0});
    GameObject* bulletTemplate = engine.CreateDetached("Bullet");
    GameObject* car = engine.CreateGameObject("Formula");
    auto* formula = car->AddComponent<game::FormulaCollide>();
    formula->player_Bullet = bulletTemplate;
    formula->bullets_spawnPoints = {&car->transform()};
    // Called with both values, because the flag must not decide whether a bullet appears.
    formula->FireBullet(false);
    formula->FireBullet(true);
    EXPECT_EQ(engine.SceneRoots().size(), 3u);  // the car and two bullets
    EXPECT_TRUE(formula->isFire);

    auto* carBody = car->AddComponent<Rigidbody>();
    car->AddComponent<BoxCollider>();
    // At 5 m/s the car would cover 2.5 m in the half second simulated, enough to reach the pole 2
    // m ahead.
    carBody->velocity = {0, 0, 5};
    GameObject* pole = engine.CreateGameObject("Pole");
    // The collision is recognised by this tag, so it has to keep exactly this spelling.
    pole->tag = "streetpool";
    pole->transform().SetPosition({0, 0, 2});
    auto* poleBody = pole->AddComponent<Rigidbody>();
    // Kinematic bodies are not pushed by a collision, so the pole can fall only after the hit has
    // cleared this flag.
    poleBody->isKinematic = true;
    pole->AddComponent<BoxCollider>();
    engine.RunSeconds(0.5f, 0.02f);
    EXPECT_FALSE(poleBody->isKinematic);
}

}  // namespace
}  // namespace enemytest
