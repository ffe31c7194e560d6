// Scene and template files: building trees, references, template copies, faults.
#include <gmock/gmock.h>

#include <fstream>
#include <functional>

#include "platform/scene/SceneFixture.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/TempDir.h"

using namespace platform;
using namespace scenetest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class LoaderTest : public SceneFixture {
protected:
    void LoadAlpha() { ASSERT_THAT(scenes().LoadSceneNow("Alpha"), ElementsAre()); }
};

}  // namespace

TEST_F(LoaderTest, BuildsObjectsWithTheirValuesAndWakesThemInTreeOrder) {
    LoadAlpha();
    EXPECT_THAT(Roots(), ElementsAre("World", "Keeper"));
    GameObject& world = At("/World");
    EXPECT_EQ(world.tag, "Level");
    EXPECT_EQ(world.layer, 3);
    ASSERT_EQ(world.transform().childCount(), 4);
    EXPECT_EQ(world.transform().GetChild(2)->gameObject()->name, "Tank1");

    Transform& player = At("/World/Player").transform();
    ExpectNear(player.localPosition(), {1, 2, 3});
    ExpectNear(player.localEulerAngles(), {0, 90, 0});
    ExpectNear(player.localScale(), {2, 2, 2});
    auto* probe = player.gameObject()->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->hp, 100);
    EXPECT_FLOAT_EQ(probe->speed, 4.5f);

    GameObject& spawn = At("/World/Spawn");
    EXPECT_FALSE(spawn.activeSelf());
    EXPECT_FALSE(spawn.GetComponent<Probe>()->enabled());

    // Fields are assigned before Awake; the inactive Spawn waits for its first activation.
    std::vector<std::string> awakes;
    for (const std::string& e : Events())
        if (e.rfind("Awake", 0) == 0) awakes.push_back(e);
    EXPECT_THAT(awakes, ElementsAre("Awake /World hp=7", "Awake /World/Player hp=100", "Awake /World/Tank1 hp=30",
                                    "Awake /World/Tank2 hp=55", "Awake /Keeper hp=1"));
    EXPECT_EQ(Events()[1], "OnEnable /World");
}

TEST_F(LoaderTest, ResolvesObjectTransformComponentAndTemplateReferences) {
    LoadAlpha();
    auto& p = *At("/World/Player").GetComponent<Probe>();
    EXPECT_EQ(p.target.get(), &At("/World/Tank2/Turret"));  // into a template copy
    EXPECT_EQ(p.anchor.get(), &At("/World/Spawn").transform());
    EXPECT_EQ(p.buddy.get(), At("/World").GetComponent<Probe>());
    // A template reference is the template itself, kept outside the scene.
    ASSERT_TRUE(p.shot);
    EXPECT_EQ(p.shot->name, "Shell");
    EXPECT_FALSE(p.shot->isInScene());
    EXPECT_EQ(engine.FindByPath("/Shell"), nullptr);
}

TEST_F(LoaderTest, TemplateCopiesTakeOverridesAndPointAtTheirOwnObjects) {
    LoadAlpha();
    GameObject& tank1 = At("/World/Tank1");
    GameObject& tank2 = At("/World/Tank2");
    EXPECT_EQ(tank1.tag, "EnemyTank");
    ExpectNear(tank1.transform().localPosition(), {0, 0.5f, 0});  // the template's own
    ExpectNear(tank2.transform().localPosition(), {10, 0, 5});
    ExpectNear(tank2.transform().localEulerAngles(), {0, 180, 0});
    EXPECT_EQ(tank1.GetComponent<Probe>()->hp, 30);
    EXPECT_EQ(tank2.GetComponent<Probe>()->hp, 55);

    for (GameObject* tank : {&tank1, &tank2}) {
        SCOPED_TRACE(tank->name);
        GameObject& turret = *tank->transform().Find("Turret")->gameObject();
        auto& gun = *turret.GetComponent<Gun>();
        EXPECT_EQ(tank->GetComponent<Probe>()->target.get(), &turret);
        EXPECT_EQ(gun.muzzle.get(), tank->transform().Find("Turret/Muzzle"));
        EXPECT_EQ(gun.owner.get(), tank->GetComponent<Probe>());
        EXPECT_EQ(gun.ammo, 12);
    }
    // The copy keeps its own children and then the ones the scene adds.
    ASSERT_EQ(tank2.transform().childCount(), 2);
    EXPECT_EQ(tank2.transform().GetChild(1)->gameObject()->name, "Flag");
    // The template stays outside the scene and never woke.
    GameObject& original = engine.System<Assets>().Get<GameObject>("prefab", "Tank");
    EXPECT_FALSE(original.isInScene());
    EXPECT_EQ(original.name, "Tank");
    for (const std::string& e : Events()) EXPECT_THAT(e, ::testing::Not(HasSubstr(" /Tank")));
}

TEST_F(LoaderTest, ReportsEveryFaultOfAFileAndLoadsNothing) {
    ASSERT_THAT(scenes().LoadSceneNow("Beta"), ElementsAre());
    Events().clear();
    const std::size_t before = engine.objectCount();

    const std::vector<std::string> faults = scenes().LoadSceneNow("Faulty");

    const std::string f = "scenes/Faulty.json: ";
    const std::vector<std::string> expected = {
        f + "/Root/Enemy: unknown key 'postion'",
        f + "/Root/Enemy: layer: expected a layer 0..31, got 40",
        f + "/Root/Enemy: unknown component type 'Rigidbdy'",
        f + "/Root/Enemy: Probe.hp: expected an integer, got \"x\"",
        f + "/Root/Enemy: Probe.speeed: unknown field (Probe has: hp, speed,",
        f + "/Root/Enemy: Probe.target: no object at /Root/Missing",
        f + "/Root/Enemy: Probe.anchor: path /Root/Twin is ambiguous: 2 objects named 'Twin' under /Root",
        f + "/Root/Enemy: Probe.buddy: object /Root has no component",
        f + "/Root/Enemy: Probe.shot: template 'Nowhere' could not be loaded",
        f + "/Root/<child 3>: missing \"name\"",
        f + "/Root/Nowhere: template 'Nowhere' could not be loaded",
        "prefabs/Nowhere.json: no such file",
        "prefabs/Broken.json: /Broken: Probe.colour: unknown field",
        f + "/Root/Broken: template 'Broken' could not be loaded",
        f + "/Root/BadTank: overrides: template 'Tank' has no Gun on its root",
    };
    for (const std::string& e : expected) {
        const auto n = std::count_if(faults.begin(), faults.end(), [&](const std::string& x) { return x.rfind(e, 0) == 0; });
        EXPECT_EQ(n, 1) << "expected once: " << e;
    }
    EXPECT_EQ(faults.size(), expected.size()) << ::testing::PrintToString(faults);

    // Nothing of the faulty file remains and no hook ran; the running scene stays.
    EXPECT_THAT(Events(), ElementsAre());
    EXPECT_THAT(Roots(), ElementsAre("BetaRoot"));
    EXPECT_EQ(scenes().GetActiveScene().name, "Beta");
    // Outside the scene only the template it used is left, cached for later copies.
    std::vector<std::string> detached;
    for (Transform* t : engine.RootTransforms(false)) detached.push_back(t->gameObject()->name);
    EXPECT_THAT(detached, ElementsAre("Tank"));
    EXPECT_EQ(engine.objectCount(), before + 3);
    EXPECT_TRUE(engine.log().Contains("scene 'Faulty' not loaded: 15 faults; the running scene stays"));
}

TEST_F(LoaderTest, BadJsonNamesLineAndColumn) {
    LoadResult r = LoadTree(engine, std::filesystem::path(MECHA_TEST_DATA) / "scenes/BadJson.json", "scenes/BadJson.json");
    ASSERT_EQ(r.faults.size(), 1u);
    EXPECT_THAT(r.faults[0], HasSubstr("scenes/BadJson.json: parse error at line 4, column 5"));
    EXPECT_TRUE(r.roots.empty());
    EXPECT_EQ(engine.objectCount(), 0u);
}

TEST_F(LoaderTest, ShippedFirstSceneLoads) {
    const std::filesystem::path data = std::filesystem::path(MECHA_SOURCE_DIR) / "data";
    engine.System<Assets>().SetDataDir(data);
    const BuildList build = ReadBuildList(data);
    EXPECT_THAT(build.faults, ElementsAre());
    ASSERT_FALSE(build.scenes.empty());
    EXPECT_THAT(scenes().LoadSceneNow(build.scenes[0]), ElementsAre());
    EXPECT_EQ(scenes().GetActiveScene().buildIndex, 0);
    EXPECT_EQ(scenes().GetActiveScene().name, build.scenes[0]);
}

// ---- Limits --------------------------------------------------------------------

namespace {

struct LimitCase {
    const char* name;
    // Writes the templates into `prefabs`; returns the scene file's text.
    std::function<std::string(const std::filesystem::path& prefabs)> write;
    const char* fault;
};

void WriteText(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

const LimitCase kLimitCases[] = {
    // Each template copies the next: deeper than templates may nest.
    {"TemplatesNestedTooDeep",
     [](const std::filesystem::path& prefabs) {
         const int n = kMaxTemplateNesting + 8;
         for (int i = 0; i < n; ++i)
             WriteText(prefabs / ("N" + std::to_string(i) + ".json"),
                       i + 1 < n ? R"({"children": [{"prefab": "N)" + std::to_string(i + 1) + R"("}]})" : "{}");
         return std::string(R"({"roots": [{"prefab": "N0"}]})");
     },
     "templates copied inside each other more than 32 deep"},
    // Each template holds two copies of the one before: a few small files that
    // would make millions of objects.
    {"TemplateCopiesMultiplyPastTheLimit",
     [](const std::filesystem::path& prefabs) {
         WriteText(prefabs / "D0.json", "{}");
         for (int i = 1; i <= 24; ++i) {
             const std::string copy = R"({"prefab": "D)" + std::to_string(i - 1) + R"("})";
             WriteText(prefabs / ("D" + std::to_string(i) + ".json"), R"({"children": [)" + copy + "," + copy + "]}");
         }
         return std::string(R"({"roots": [{"name": "Top", "children": [{"prefab": "D24"}]}]})");
     },
     "scenes/Big.json: /Top/D24: more than 200000 objects (template copies and model parts counted whole) from here "
     "on: the copy of template 'D24' makes more than 200000 by itself; nothing is built"},
    // One template of 1,000 objects copied 250 times: each copy fits, the
    // 200th takes the file past the limit.
    {"ManyCopiesAddUpPastTheLimit",
     [](const std::filesystem::path& prefabs) {
         std::string parts;
         for (int i = 0; i < 999; ++i) parts += std::string(i ? "," : "") + R"({"name": "P"})";
         WriteText(prefabs / "Block.json", R"({"children": [)" + parts + "]}");
         std::string copies;
         for (int i = 0; i < 250; ++i)
             copies += std::string(i ? "," : "") + R"({"prefab": "Block", "name": "C)" + std::to_string(i) + R"("})";
         return R"({"roots": [{"name": "Top", "children": [)" + copies + "]}]}";
     },
     "scenes/Big.json: /Top/C199: more than 200000 objects (template copies and model parts counted whole) from here "
     "on: the copy of template 'Block' makes 1000 by itself; nothing is built"},
};

class LoaderLimits : public ::testing::TestWithParam<LimitCase> {};

// A limit is a named fault of the file that crosses it, and nothing of the
// scene is built.
TEST_P(LoaderLimits, AreNamedFaultsAndLeaveNothing) {
    const LimitCase& c = GetParam();
    TempDir dir;
    std::filesystem::create_directories(dir / "prefabs");
    std::filesystem::create_directories(dir / "scenes");
    WriteText(dir / "scenes/Big.json", c.write(dir / "prefabs"));
    Engine engine(EngineConfig{.echoLog = false});
    engine.System<Assets>().SetDataDir(dir.path);
    LoadResult r = LoadTree(engine, dir / "scenes/Big.json", "scenes/Big.json");
    EXPECT_TRUE(r.roots.empty());
    EXPECT_THAT(r.faults, ::testing::Contains(HasSubstr(c.fault)));
    // The scene's own fault names the copy that could not be made.
    EXPECT_THAT(r.faults, ::testing::Contains(::testing::StartsWith("scenes/Big.json: /")));
    // The count comes before the building: nothing past the limit was made
    // and thrown away (a template copied whole stays cached, no more).
    EXPECT_LT(engine.objectCount(), 1100u);
}

INSTANTIATE_TEST_SUITE_P(Files, LoaderLimits, ::testing::ValuesIn(kLimitCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
