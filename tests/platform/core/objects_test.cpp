// Transforms, template copies and the registry.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

using namespace platform;

namespace {

// The fields cover the kinds a template copy has to handle: plain values, references to objects
// and transforms, and a list of references. The members named in MECHA_COMPONENT(Turret) are the
// ones the registry knows and Instantiate copies.
struct Turret : Behaviour {
    int ammo = 5;
    float range = 12.5f;
    std::string label = "turret";
    Ref<GameObject> barrel;
    Ref<Transform> muzzle;
    Ref<GameObject> outside;
    std::vector<Ref<GameObject>> parts;
    // Left out of the registration, so a copy keeps this initialiser: the template holds 77 in the
    // copy test and its clone still reads 0.
    int notCopied = 0;
    void Fire(int n) { ammo -= n; }
};

// Sits on the barrel and points back at the Turret on the root, so the copy test also covers a
// reference from a child up to a component of its parent.
struct Mount : Behaviour {
    Ref<Turret> turret;
};

// Compares component by component with an absolute tolerance of 1e-4, because quaternion and
// matrix products leave rounding errors that an exact comparison would reject.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

}  // namespace

// The strings are the lookup keys for FindField, FindOp and CallOperation, so renaming one here
// breaks callers that use the name, without a compile error.
MECHA_COMPONENT(Turret) {
    t.Field("ammo", &Turret::ammo);
    t.Field("range", &Turret::range);
    t.Field("label", &Turret::label);
    t.Field("barrel", &Turret::barrel);
    t.Field("muzzle", &Turret::muzzle);
    t.Field("outside", &Turret::outside);
    t.Field("parts", &Turret::parts);
    t.Op("Fire", &Turret::Fire);
}
// RegistryTest reads fields[0] of this type in the JSON description, so turret has to stay the
// first field registered.
MECHA_COMPONENT(Mount) { t.Field("turret", &Mount::turret); }

TEST(TransformTest, WorldConventions) {
    // +90° about Y turns forward (+Z) to the right (+X); Euler applies Z, X, then Y.
    Engine e;
    Transform& t = e.CreateGameObject("t")->transform();
    t.SetEulerAngles({0, 90, 0});
    ExpectNear(t.forward(), {1, 0, 0});
    t.SetEulerAngles({90, 0, 0});
    ExpectNear(t.forward(), {0, -1, 0});  // pitching down
    const Vector3 e1{30, 45, 60};
    t.SetEulerAngles(e1);
    ExpectNear(t.eulerAngles(), e1);
    // The rightmost factor acts first: 60° about Z, then 30° about X, then 45° about Y.
    const Quaternion expected = math::AngleAxis(45, {0, 1, 0}) * math::AngleAxis(30, {1, 0, 0}) * math::AngleAxis(60, {0, 0, 1});
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1 instead of the components.
    EXPECT_NEAR(std::fabs(glm::dot(t.rotation(), expected)), 1.0f, 1e-5f);
    t.SetEulerAngles({-10, 0, 0});
    // A negative angle reads back a full turn higher: -10 + 360 = 350.
    ExpectNear(t.eulerAngles(), {350, 0, 0});
}

TEST(TransformTest, ParentingKeepsOrResetsWorldPose) {
    Engine e;
    Transform& parent = e.CreateGameObject("p")->transform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    Transform& child = e.CreateGameObject("c")->transform();
    child.SetPosition({10, 0, 4});
    // Passing true keeps the world pose, so the local values are recomputed from the parent's
    // position, turn and scale.
    child.SetParent(&parent, true);
    ExpectNear(child.position(), {10, 0, 4});
    // The child lies (0, 0, 4) from the parent in world space. The parent's 90° turn sends its own
    // +X to world -Z, so that offset is -4 along local X, and the scale of 2 halves it to -2.
    ExpectNear(child.localPosition(), {-2, 0, 0});
    // Scale comes first, then rotation, then translation: (0, 0, 1) becomes (0, 0, 2), turns to
    // (2, 0, 0) and moves by 10 to (12, 0, 0).
    ExpectNear(parent.TransformPoint({0, 0, 1}), {12, 0, 0});
    ExpectNear(parent.InverseTransformPoint({12, 0, 0}), {0, 0, 1});
    child.SetParent(nullptr, true);
    ExpectNear(child.position(), {10, 0, 4});
    // A transform may not become its own parent; a cycle in the hierarchy would leave walks up the
    // chain without an end.
    EXPECT_THROW(parent.SetParent(&parent), std::logic_error);
    // From (10, 0, 4) the target lies at offset (0, 0, 6), so forward must be exactly +Z.
    child.LookAt(Vector3{10, 0, 10});
    ExpectNear(child.forward(), {0, 0, 1});
}

TEST(TransformTest, WorldValuesFollowTheParentChainWhateverItsKind) {
    // World values under a chain of two parents agree with the chain's
    // matrices, and setting them back in world space lands where asked: for
    // plain groups (not turned, not scaled) as for moved, turned, scaled or
    // mirrored ones.
    struct Chain {
        const char* name;
        // Local values of the two parents, angles in degrees. Upper is the root of the chain and
        // lower its child.
        Vector3 upperPos, upperEuler, upperScale, lowerPos, lowerEuler, lowerScale;
    };
    const Chain chains[] = {
        {"plain groups", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {"moved groups", {5, -2, 3}, {0, 0, 0}, {1, 1, 1}, {-1, 4, 0.5f}, {0, 0, 0}, {1, 1, 1}},
        {"turned below a plain group", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {2, 0, 0}, {0, 90, 0}, {1, 1, 1}},
        {"plain below a turned one", {1, 2, 3}, {10, 40, -20}, {1, 1, 1}, {0, 1, 0}, {0, 0, 0}, {1, 1, 1}},
        {"scaled, not turned", {1, 0, 0}, {0, 0, 0}, {2, 2, 2}, {0, 0, 1}, {0, 0, 0}, {1, 3, 0.5f}},
        {"turned and scaled", {3, 1, -2}, {0, 30, 0}, {1.5f, 1.5f, 1.5f}, {1, 0, 0}, {20, 0, 45}, {1, 1, 1}},
        {"mirrored", {0, 0, 0}, {0, 0, 0}, {-1, 1, 1}, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    };
    for (const Chain& c : chains) {
        SCOPED_TRACE(c.name);
        Engine e;
        Transform& upper = e.CreateGameObject("upper")->transform();
        Transform& lower = e.CreateGameObject("lower")->transform();
        Transform& leaf = e.CreateGameObject("leaf")->transform();
        // With false the local values stay as they are. The setters below then define the whole
        // chain in local space, and changes to upper reach lower and leaf through their parents.
        lower.SetParent(&upper, false);
        leaf.SetParent(&lower, false);
        upper.SetLocalPosition(c.upperPos);
        upper.SetLocalEulerAngles(c.upperEuler);
        upper.SetLocalScale(c.upperScale);
        lower.SetLocalPosition(c.lowerPos);
        lower.SetLocalEulerAngles(c.lowerEuler);
        lower.SetLocalScale(c.lowerScale);
        leaf.SetLocalPosition({0.5f, -1, 2});
        leaf.SetLocalEulerAngles({0, -60, 15});

        // This matrix already includes upper, so it serves as the independent reference for both
        // the point conversions and the leaf's world position. The fourth component 1 makes the
        // translation apply.
        const Matrix4 toWorld = lower.localToWorldMatrix();
        const Vector3 point{1, 2, -3};
        ExpectNear(lower.TransformPoint(point), Vector3(toWorld * Vector4(point, 1)));
        // The round trip needs an invertible chain, so a case added to the table must not have a
        // scale of 0 on an axis.
        ExpectNear(lower.InverseTransformPoint(lower.TransformPoint(point)), point);
        ExpectNear(leaf.position(), Vector3(toWorld * Vector4(leaf.localPosition(), 1)));
        // World rotation is the product of the local rotations from the root down, with no part
        // for scale; the mirrored chain with its -1 on X must give the same product.
        const Quaternion turned = math::Euler(c.upperEuler) * math::Euler(c.lowerEuler) * math::Euler({0, -60, 15});
        EXPECT_NEAR(std::fabs(glm::dot(leaf.rotation(), turned)), 1.0f, 1e-5f);

        // The world setters have to undo the parents' pose to find local values, so reading back
        // the same world value checks that inverse for the chain at hand.
        leaf.SetPosition({7, -3, 2});
        ExpectNear(leaf.position(), {7, -3, 2});
        const Quaternion wanted = math::Euler({25, 70, -5});
        leaf.SetRotation(wanted);
        EXPECT_NEAR(std::fabs(glm::dot(leaf.rotation(), wanted)), 1.0f, 1e-5f);
    }
}

TEST(InstantiateTest, CopiesFieldsAndRemapsInternalReferences) {
    EngineConfig quiet;
    quiet.echoLog = false;
    Engine e(quiet);
    GameObject* outside = e.CreateGameObject("Outside");
    // A detached object is not active in the hierarchy, which lets it serve as a template; its
    // copy becomes active.
    GameObject* tpl = e.CreateDetached("Tank");
    GameObject* barrel = e.CreateDetached("Barrel");
    barrel->transform().SetParent(&tpl->transform());
    barrel->transform().SetLocalPosition({0, 1, 2});
    barrel->tag = "Enemy";
    auto* turret = tpl->AddComponent<Turret>();
    turret->ammo = 9;
    turret->barrel = barrel;
    turret->muzzle = &barrel->transform();
    turret->outside = outside;
    // One list mixes a reference into the template with one to an object outside it, so remapping
    // has to be decided per element and not for the list as a whole.
    turret->parts = {barrel, outside};
    turret->notCopied = 77;
    auto* mount = barrel->AddComponent<Mount>();
    mount->turret = turret;
    EXPECT_FALSE(tpl->activeInHierarchy());

    GameObject* copy = e.Instantiate(*tpl, {5, 0, 0}, math::Euler(0, 90, 0));
    ASSERT_NE(copy, tpl);
    EXPECT_EQ(copy->name, "Tank(Clone)");
    EXPECT_TRUE(copy->activeInHierarchy());
    auto* t2 = copy->GetComponent<Turret>();
    ASSERT_NE(t2, nullptr);
    EXPECT_EQ(t2->ammo, 9);
    EXPECT_EQ(t2->notCopied, 0);  // only registered fields are copied
    GameObject* barrel2 = copy->transform().GetChild(0)->gameObject();
    EXPECT_EQ(t2->barrel.get(), barrel2);
    EXPECT_EQ(t2->muzzle.get(), &barrel2->transform());
    EXPECT_EQ(t2->outside.get(), outside);  // outside the template: kept
    // The first list element is remapped just like the single reference: it names the copied
    // barrel, not the template's.
    EXPECT_EQ(t2->parts[0].get(), barrel2);
    EXPECT_EQ(barrel2->GetComponent<Mount>()->turret.get(), t2);
    EXPECT_EQ(barrel2->tag, "Enemy");
    // The barrel's local (0, 1, 2) turned 90° about Y is (2, 1, 0); adding the copy's position (5,
    // 0, 0) gives (7, 1, 0).
    ExpectNear(barrel2->transform().position(), {7, 1, 0});
    // The template is untouched.
    EXPECT_EQ(turret->barrel.get(), barrel);
    EXPECT_FALSE(barrel->activeInHierarchy());
}

TEST(RegistryTest, DescribesFieldsAndOperations) {
    const TypeInfo* t = Registry::Instance().Find("Turret");
    ASSERT_NE(t, nullptr);
    const FieldInfo* range = t->FindField("range");
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->type, "float");
    // The default comes from the member's initialiser in Turret; no instance is created in this
    // test.
    EXPECT_EQ(range->defaultValue, 12.5f);
    EXPECT_EQ(t->FindField("parts")->type, "list<object>");
    EXPECT_EQ(t->FindOp("Fire")->arg, ArgType::Int);
    const json all = Registry::Instance().Describe();
    bool found = false;
    // The test searches by name and does not rely on the position of a type in the description.
    // The found flag makes a missing Mount fail instead of passing with no check run.
    for (const json& type : all)
        if (type["name"] == "Mount") {
            found = true;
            EXPECT_EQ(type["fields"][0]["type"], "component:Turret");
        }
    EXPECT_TRUE(found);
}

TEST(RegistryTest, OperationsByNameConvertTheirArgument) {
    EngineConfig quiet;
    quiet.echoLog = false;
    Engine e(quiet);
    auto* turret = e.CreateGameObject("t")->AddComponent<Turret>();
    EXPECT_TRUE(turret->CallOperation("Fire", 2));
    // The float 1.0 is converted to the int that Fire takes, so ammo goes 5 - 2 - 1 = 2.
    EXPECT_TRUE(turret->CallOperation("Fire", 1.0f));
    EXPECT_EQ(turret->ammo, 2);
    // Text does not convert to int: the call returns false, logs the mismatch with the object's
    // path, and leaves ammo at 2. An unknown name also returns false.
    EXPECT_FALSE(turret->CallOperation("Fire", std::string("x")));
    EXPECT_FALSE(turret->CallOperation("Reload"));
    EXPECT_TRUE(e.log().Contains("operation Fire of Turret on /t takes int, not \"x\""));
    EXPECT_EQ(turret->ammo, 2);
}

namespace {
struct BaseShooter : Behaviour {
    float damage = 1;
    void Shoot() {}
};
struct HeavyShooter : BaseShooter {
    int shells = 3;
};
}  // namespace
// Registered derived-first: the base's description is merged in whatever the order.
MECHA_COMPONENT(HeavyShooter) {
    // Names the base by type, while its own fields and operations are registered separately below.
    // Lookups on HeavyShooter then find damage and Shoot as well as shells.
    t.Base<BaseShooter>();
    t.Field("shells", &HeavyShooter::shells);
}
MECHA_COMPONENT(BaseShooter) {
    t.Field("damage", &BaseShooter::damage);
    t.Op("Shoot", &BaseShooter::Shoot);
}

TEST(RegistryTest, DerivedTypesInheritTheirBase) {
    const TypeInfo* heavy = Registry::Instance().Find("HeavyShooter");
    const TypeInfo* base = Registry::Instance().Find("BaseShooter");
    ASSERT_TRUE(heavy && base);
    EXPECT_NE(heavy->FindField("damage"), nullptr);
    EXPECT_NE(heavy->FindOp("Shoot"), nullptr);
    EXPECT_TRUE(heavy->IsA(*base));
    // The relation runs one way: a derived type is its base, but the base is not the derived type.
    EXPECT_FALSE(base->IsA(*heavy));
}

namespace {
// Notes which engine game code reaches while its object is removed.
struct EngineWitness : Behaviour {
    // Static, because the component dies with its engine and the test reads the value afterwards.
    static inline Engine* seenOnDestroy = nullptr;
    void OnDestroy() override { seenOnDestroy = &Engine::Current(); }
};
}  // namespace
MECHA_COMPONENT(EngineWitness) {}

// Engines are created in the order a, b, c and destroyed in the order a, c, b, so the current
// engine cannot be tracked as a simple stack.
TEST(EngineCurrentTest, NamesTheNewestLiveEngineWhateverOrderEnginesDie) {
    const EngineConfig quiet{.echoLog = false};
    auto a = std::make_unique<Engine>(quiet);
    auto b = std::make_unique<Engine>(quiet);
    auto c = std::make_unique<Engine>(quiet);
    EXPECT_EQ(&Engine::Current(), c.get());

    // An engine's own hooks reach it while it dies, even with a newer one alive.
    Engine* const first = a.get();
    a->CreateGameObject("witness")->AddComponent<EngineWitness>();
    a.reset();
    // The pointer first is now used as an address to compare and must not be dereferenced, since
    // its engine is gone.
    EXPECT_EQ(EngineWitness::seenOnDestroy, first);
    EXPECT_EQ(&Engine::Current(), c.get());

    c.reset();  // out of creation order: the survivor, never a freed one
    EXPECT_EQ(&Engine::Current(), b.get());
    b.reset();
    EXPECT_FALSE(Engine::HasCurrent());
    // With no engine alive Current throws instead of returning a reference to nothing; HasCurrent
    // lets code ask beforehand.
    EXPECT_THROW(Engine::Current(), std::logic_error);
}
