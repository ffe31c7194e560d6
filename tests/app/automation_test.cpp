// An automation session driven in-process on a small scene made in code.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "app/Automation.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/kits/QualitySettings.h"
#include "platform/store/Prefs.h"

using namespace app;
using namespace platform;

namespace {

// Drives an automation session in-process: each test hands JSON request lines to an Automation and
// checks the JSON answer as well as the engine state behind it. Crate is the component the
// requests act on; they reach its registered fields and operations by name, while the tests look
// at the same object directly in C++. The fixture builds its scene afresh for each test, so hp,
// offset and the frame count start from known values, but the requests inside one test build on
// each other. The last two tests make their own engine, one to register a new command and one to
// load scenes from disk.
struct Crate : Behaviour {
    int hp = 10;
    std::string label = "crate";
    Vector3 offset{0, 1, 0};
    Ref<GameObject> target;
    // Counts the frames the component really ran, so a test can hold it against the count the
    // answer claims.
    int updates = 0;

    void Update() override { ++updates; }
    // The warning comes with every hit that leaves hp at 0 or below, not just the first. From 10,
    // a hit of 10 gives 0 and one line; another hit would log a second.
    void Hit(int damage) {
        hp -= damage;
        if (hp <= 0) engine().log().Warning("crate " + gameObject()->name + " broke");
    }
    void Push(float force) { offset.z += force; }
    void Rename(std::string name) { label = std::move(name); }
    void Follow(GameObject* go) { target = go; }
    // Throws out of an operation so that a test can see the exception's text come back in an error
    // answer instead of ending the session.
    void Jam() { throw std::runtime_error("lid stuck"); }
    // Hit once more with a second argument: the damage, and how many times.
    void Hit(int damage, int times) {
        // Goes through the one-argument Hit each time, so the break warning applies here too; a
        // count of 0 or less does no damage.
        for (int i = 0; i < times; ++i) Hit(damage);
    }
    void Quit() { engine().RequestQuit(); }
    // Leaves its argument visible in label, which is how the pause test knows that the hook ran
    // and with which value.
    void OnApplicationPause(bool paused) { label = paused ? "asleep" : "awake"; }
};

class AutomationTest : public testing::Test {
protected:
    // Builds /Yard with Crate and Truck under it, and a second, inactive Crate at the root. The
    // paths in the requests below depend on these names and parents.
    AutomationTest() : ctx(engine), automation(ctx) {
        // Only the echo goes off: lines are still recorded, and the tests read them back through
        // the log and the "log" command.
        engine.log().SetEchoEnabled(false);
        GameObject* yard = engine.CreateGameObject("Yard");
        crate = engine.CreateGameObject("Crate");
        crate->tag = "Box";
        crate->transform().SetParent(&yard->transform());
        crate->AddComponent<Crate>();
        GameObject* spare = engine.CreateGameObject("Crate");  // same name, another place
        spare->tag = "Box";
        // Inactive and without a Crate component, so find must still list it while the pause test
        // counts only the other one.
        spare->SetActive(false);
        engine.CreateGameObject("Truck")->transform().SetParent(&yard->transform());
        // The frame sums below rest on this value: 4 frames make 0.2 s, and 0.12 s needs 3 frames.
        ctx.frameTime = 0.05f;
        // Prefs is reached through static calls and not through this fixture's engine. The prefs
        // test compares the whole set of keys, so a key left from elsewhere would break it.
        Prefs::Use(nullptr);
    }
    ~AutomationTest() override { Prefs::Use(nullptr); }

    json Send(const std::string& line) { return automation.Handle(line); }
    // An error answer whose message holds `fragment`.
    void ExpectError(const std::string& line, const std::string& fragment) {
        json a = Send(line);
        EXPECT_EQ(a["ok"], false) << line;
        // The empty default makes an answer without "error" fail as a mismatch that prints the
        // answer, where a plain lookup could not be searched as a string.
        EXPECT_NE(a.value("error", "").find(fragment), std::string::npos) << line << " -> " << a.dump();
    }
    // Dereferences without a check, relying on the constructor having added the component. It
    // returns a reference, so tests can set fields on the live object before a request.
    Crate& component() { return *crate->GetComponent<Crate>(); }

    // The declaration order matters: members are built top to bottom, ctx takes engine and
    // automation takes ctx. They are destroyed in reverse, so none outlives what it was built
    // from.
    Engine engine;
    AutomationContext ctx;
    Automation automation;
    // A plain pointer to an object the engine created; the fixture never deletes it.
    GameObject* crate;
};

}  // namespace

// The strings given here are the names that requests use in "field" and "op", so renaming one
// breaks the requests even if the C++ member keeps its name.
MECHA_COMPONENT(Crate) {
    t.Field("hp", &Crate::hp);
    t.Field("label", &Crate::label);
    t.Field("offset", &Crate::offset);
    t.Field("target", &Crate::target);
    // Hit is overloaded, so the cast has to say which function is meant. Both go under one name,
    // and the number of arguments in the request decides between them.
    t.Op("Hit", static_cast<void (Crate::*)(int)>(&Crate::Hit));
    t.Op("Hit", static_cast<void (Crate::*)(int, int)>(&Crate::Hit));
    t.Op("Push", &Crate::Push);
    t.Op("Rename", &Crate::Rename);
    t.Op("Follow", &Crate::Follow);
    t.Op("Jam", &Crate::Jam);
    t.Op("Quit", &Crate::Quit);
    t.Op("OnApplicationPause", &Crate::OnApplicationPause);
}

TEST_F(AutomationTest, AdvanceRunsFramesAtTheFixedFrameTime) {
    json a = Send(R"({"cmd":"advance","frames":4})");
    ASSERT_EQ(a["ok"], true) << a.dump();
    EXPECT_EQ(a["frames"], 4);
    EXPECT_EQ(a["frame"], 4);
    // Compared with a tolerance because 0.05 has no exact binary form, so the sum of four frames
    // need not be exactly 0.2.
    EXPECT_NEAR(a["time"].get<double>(), 0.2, 1e-6);
    EXPECT_EQ(component().updates, 4);

    // Seconds round up to whole frames: 0.12 s at 0.05 s a frame is 3 frames.
    a = Send(R"({"cmd":"advance","seconds":0.12})");
    EXPECT_EQ(a["frames"], 3);
    // updates runs on across requests, 4 + 3 = 7, while "frames" in the answer counts only the
    // frames of its own request.
    EXPECT_EQ(component().updates, 7);
    // An exact multiple must not gain a frame: 0.1 s at 0.05 s is 2, though a quotient a hair
    // above 2 would round up to 3.
    a = Send(R"({"cmd":"advance","seconds":0.1})");
    EXPECT_EQ(a["frames"], 2);
}

TEST_F(AutomationTest, CallConvertsTheArgumentToTheOperationsType) {
    // Pairs a request with a check on the component once the request has been handled.
    struct Case {
        std::string request;
        std::function<bool(const Crate&)> holds;
    };
    // The rows share one crate, so their order matters and each hp builds on the last: 10 - 3 = 7,
    // 7 - 2 = 5, then two hits of 1 give 3, and a last one gives 2. Follow takes its object either
    // as a bare path or as a "ref" object.
    const Case cases[] = {
        {R"({"cmd":"call","path":"/Yard/Crate","component":"Crate","op":"Hit","arg":3})", [](auto& c) { return c.hp == 7; }},
        {R"({"cmd":"call","path":"/Yard/Crate","component":"Crate","op":"Hit","arg":2.0})", [](auto& c) { return c.hp == 5; }},
        {R"({"cmd":"call","path":"/Yard/Crate","component":"Crate","op":"Push","arg":2})", [](auto& c) { return c.offset.z == 2; }},
        {R"({"cmd":"call","path":"/Yard/Crate","component":"Crate","op":"Rename","arg":"ammo"})",
         [](auto& c) { return c.label == "ammo"; }},
        {R"({"cmd":"call","path":"/Yard/Crate","component":"Crate","op":"Follow","arg":"/Yard/Truck"})",
         [](auto& c) { return c.target && c.target->name == "Truck"; }},
        {R"({"cmd":"call","path":"/Yard/Crate","component":"Crate","op":"Follow","arg":{"ref":"/Yard"}})",
         [](auto& c) { return c.target && c.target->name == "Yard"; }},
        // Two arguments, each converted; one in a list is the one-argument form.
        {R"({"cmd":"call","path":"/Yard/Crate","component":"Crate","op":"Hit","args":[1, 2.0]})",
         [](auto& c) { return c.hp == 3; }},
        {R"({"cmd":"call","path":"/Yard/Crate","component":"Crate","op":"Hit","args":[1]})", [](auto& c) { return c.hp == 2; }},
    };
    for (const Case& c : cases) {
        json a = Send(c.request);
        // A failed check does not stop the loop, so a row that goes wrong can also upset the hp
        // expected by the rows after it.
        EXPECT_EQ(a["ok"], true) << c.request << " -> " << a.dump();
        EXPECT_TRUE(c.holds(component())) << c.request;
    }
}

TEST_F(AutomationTest, GetAndSetGoThroughTheRegistry) {
    json a = Send(R"({"cmd":"get","path":"/Yard/Crate","component":"Crate","field":"offset"})");
    ASSERT_EQ(a["ok"], true) << a.dump();
    EXPECT_EQ(a["value"], json::array({0.0, 1.0, 0.0}));
    EXPECT_EQ(a["type"], "vector3");

    a = Send(R"({"cmd":"set","path":"/Yard/Crate","component":"Crate","field":"hp","value":42})");
    EXPECT_EQ(a["ok"], true) << a.dump();
    EXPECT_EQ(component().hp, 42);
    a = Send(R"({"cmd":"set","path":"/Yard/Crate","component":"Crate","field":"target","value":{"ref":"/Yard/Truck"}})");
    EXPECT_EQ(a["ok"], true) << a.dump();
    // The answer carries the value as the field now holds it, with the object written back as its
    // path in the same "ref" form that was sent.
    EXPECT_EQ(a["value"], json({{"ref", "/Yard/Truck"}}));
    // Has to stop the test when the reference is empty, since the next line goes through it.
    ASSERT_TRUE(component().target);
    EXPECT_EQ(component().target->name, "Truck");
}

TEST_F(AutomationTest, ABadValueLeavesTheFieldAsItWas) {
    // Starts from values other than the defaults. In the request only the middle element is bad,
    // so writing element by element would leave a 9 in x.
    component().offset = {1, 2, 3};
    ExpectError(R"({"cmd":"set","path":"/Yard/Crate","component":"Crate","field":"offset","value":[9,"x",9]})",
                "Crate.offset: expected a number");
    EXPECT_EQ(component().offset, Vector3(1, 2, 3));
    // Set beforehand so that a failed lookup which cleared the reference would show; with an empty
    // target it would pass unnoticed.
    component().target = crate;
    ExpectError(R"({"cmd":"set","path":"/Yard/Crate","component":"Crate","field":"target","value":{"ref":"/Nowhere"}})",
                "no object at /Nowhere");
    EXPECT_EQ(component().target.get(), crate);
    ExpectError(R"({"cmd":"set","path":"/Yard/Crate","component":"Crate","field":"hp","value":"many"})",
                "expected an integer");
    EXPECT_EQ(component().hp, 10);
}

TEST_F(AutomationTest, UnknownThingsAndBadRequestsGetErrorAnswers) {
    // Runs from broken JSON through unknown names to arguments that do not fit. A fraction such as
    // 1.5 is refused for an int although 2.0 is accepted elsewhere, and 18446744073709551615 is
    // 2^64 - 1, too large even for a signed 64-bit integer.
    const std::pair<const char*, const char*> cases[] = {
        {"not json", "bad JSON"},
        {"[1,2]", "a request is a JSON object"},
        {R"({"frames":3})", "missing \"cmd\""},
        {R"({"cmd":"fly"})", "unknown command fly"},
        {R"({"cmd":"advance"})", "either \"frames\" or \"seconds\""},
        {R"({"cmd":"advance","frames":-1})", "frames must be a whole number"},
        {R"({"cmd":"advance","seconds":0})", "seconds must be above 0"},
        {R"({"cmd":"get","path":"/Yard/Nope","component":"Crate","field":"hp"})", "no object at /Yard/Nope"},
        {R"({"cmd":"get","path":"/Yard/Truck","component":"Crate","field":"hp"})", "/Yard/Truck has no component Crate"},
        {R"({"cmd":"get","path":"/Yard/Crate","component":"Crate","field":"mass"})", "Crate has no field mass"},
        {R"({"cmd":"get","path":7,"component":"Crate","field":"hp"})", "\"path\" must be a string"},
        {R"({"cmd":"call","path":"/Yard/Crate","component":"Crate","op":"Open"})", "Crate has no operation Open"},
        {R"({"cmd":"call","path":"/Yard/Crate","component":"Crate","op":"Hit","arg":"lots"})", "Hit of Crate takes int"},
        {R"({"cmd":"call","path":"/Yard/Crate","component":"Crate","op":"Hit","arg":1.5})", "takes int"},
        {R"({"cmd":"call","path":"/Yard/Crate","component":"Crate","op":"Follow","arg":"/Gone"})", "no object at /Gone"},
        {R"({"cmd":"call","path":"/Yard/Crate","component":"Crate","op":"Jam"})", "lid stuck"},
        {R"({"cmd":"find"})", "find takes"},
        {R"({"cmd":"call","path":"/Yard/Crate","component":"Crate","op":"Push","args":[1, 2]})",
         "Push of Crate takes one argument (float), not two"},
        {R"({"cmd":"call","path":"/Yard/Crate","component":"Crate","op":"Hit","args":[1, "x"]})", "Hit of Crate takes int, got \"x\""},
        {R"({"cmd":"call","path":"/Yard/Crate","component":"Crate","op":"Hit","args":[1, 2, 3]})", "a list of one or two"},
        {R"({"cmd":"call","path":"/Yard/Crate","component":"Crate","op":"Hit","args":7})", "a list of one or two"},
        {R"({"cmd":"call","path":"/Yard/Crate","component":"Crate","op":"Hit","arg":1,"args":[1]})", "not both"},
        {R"({"cmd":"call","path":"/Yard/Crate","component":"Crate","op":"Hit","arg":18446744073709551615})",
         "out of the integer range"},
    };
    // All rows go to one session, so each also shows that the errors before it left the session
    // able to answer.
    for (auto [line, fragment] : cases) ExpectError(line, fragment);
    // The failing operation is in the log like any hook fault, and the session goes on.
    EXPECT_TRUE(engine.log().Contains("exception in Jam of Crate on /Yard/Crate: lid stuck"));
    EXPECT_EQ(Send(R"({"cmd":"advance","frames":1})")["ok"], true);
}

TEST_F(AutomationTest, FindByPathNameOrTagIncludesInactiveObjects) {
    json a = Send(R"({"cmd":"find","name":"Crate"})");
    ASSERT_EQ(a["objects"].size(), 2u) << a.dump();
    // Compares the whole object, so an extra or missing key fails too, and the order of the two
    // results is part of the check.
    EXPECT_EQ(a["objects"][0], json({{"path", "/Yard/Crate"}, {"active", true}, {"activeSelf", true}}));
    EXPECT_EQ(a["objects"][1], json({{"path", "/Crate"}, {"active", false}, {"activeSelf", false}}));
    EXPECT_EQ(Send(R"({"cmd":"find","tag":"Box"})")["objects"].size(), 2u);
    EXPECT_EQ(Send(R"({"cmd":"find","path":"/Yard/Truck"})")["objects"][0]["path"], "/Yard/Truck");
    EXPECT_TRUE(Send(R"({"cmd":"find","path":"/Yard/Bus"})")["objects"].empty());
}

TEST_F(AutomationTest, LogAndPrefsReportWhatHappened) {
    Send(R"({"cmd":"log"})");  // drop the lines of the set-up
    // Takes hp from 10 to exactly 0, which is enough to break the crate and log one warning.
    Send(R"({"cmd":"call","path":"/Yard/Crate","component":"Crate","op":"Hit","arg":10})");
    json a = Send(R"({"cmd":"log"})");
    ASSERT_EQ(a["lines"].size(), 1u) << a.dump();
    EXPECT_EQ(a["lines"][0]["level"], "warning");
    // The first word is fixed text in Hit; the second is the name of the game object.
    EXPECT_EQ(a["lines"][0]["text"], "crate Crate broke");
    EXPECT_TRUE(Send(R"({"cmd":"log"})")["lines"].empty());  // only new lines

    Prefs::SetInt("totalGolds", 120);
    Prefs::SetFloat("MusicVolume", 0.5f);
    Prefs::SetString("player", "Rex");
    a = Send(R"({"cmd":"prefs"})");
    // Compares the complete set, each key with the type it was stored as. 0.5 is exact in binary,
    // so it survives the trip from float to JSON unchanged.
    EXPECT_EQ(a["keys"], json({{"MusicVolume", {{"type", "float"}, {"value", 0.5}}},
                               {"player", {{"type", "string"}, {"value", "Rex"}}},
                               {"totalGolds", {{"type", "int"}, {"value", 120}}}}));
}

TEST_F(AutomationTest, ApplicationPauseReachesTheActiveComponents) {
    json a = Send(R"({"cmd":"application_pause","paused":true})");
    ASSERT_EQ(a["ok"], true) << a.dump();
    // The fixture adds just one Crate component, on the active /Yard/Crate, hence 1.
    EXPECT_EQ(a["called"], 1);
    EXPECT_EQ(component().label, "asleep");
    Send(R"({"cmd":"application_pause","paused":false})");
    EXPECT_EQ(component().label, "awake");
    ExpectError(R"({"cmd":"application_pause","paused":"yes"})", "\"paused\" must be true or false");
    ExpectError(R"({"cmd":"application_pause"})", "missing \"paused\"");
}

TEST_F(AutomationTest, SessionAnswersEveryLineAndStopsAtQuit) {
    std::istringstream in(
        "{\"cmd\":\"advance\",\"frames\":2,\"id\":\"a\"}\n"
        "\n"
        "garbage\n"
        "{\"cmd\":\"quit\",\"id\":3}\n"
        "{\"cmd\":\"advance\",\"frames\":5}\n");
    std::ostringstream out;
    // Three answers for five lines: the blank one gets none, the garbage gets an error, and
    // nothing after quit is handled.
    EXPECT_EQ(automation.Run(in, out), 3);
    std::istringstream answers(out.str());
    std::string line;
    std::vector<json> got;
    while (std::getline(answers, line)) got.push_back(json::parse(line));
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0]["id"], "a");
    EXPECT_EQ(got[1]["ok"], false);
    // Besides "ok" the answer holds only the request's id, which keeps its JSON type: the text "a"
    // above, the number 3 here.
    EXPECT_EQ(got[2], json({{"ok", true}, {"id", 3}}));
    // The 2 frames of the first request; had the line after quit been run, this would be 7.
    EXPECT_EQ(engine.time().frameCount, 2u);
}

TEST_F(AutomationTest, GameQuitEndsAdvanceAndTheSession) {
    json a = Send(R"({"cmd":"call","path":"/Yard/Crate","component":"Crate","op":"Quit"})");
    // No frame can run any more: an error answer, never "ok" with 0 frames.
    ExpectError(R"({"cmd":"advance","frames":10})", "the game has quit");
    EXPECT_EQ(engine.time().frameCount, 0u);
    // The game's own quit must show in the context as well, though no "quit" command was sent.
    EXPECT_TRUE(ctx.quit);
}

TEST_F(AutomationTest, TransformTimeAndQualityReadAndWrite) {
    json a = Send(R"({"cmd":"transform","path":"/Yard/Crate","position":[1,2,3],"rotation":[0,90,0],"scale":[2,2,2]})");
    ASSERT_EQ(a["ok"], true) << a.dump();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a["position"][i].get<float>(), 1.0f + i, 1e-5f);
    EXPECT_NEAR(a["rotation"][1].get<float>(), 90.0f, 1e-3f);
    EXPECT_EQ(a["scale"], json::array({2.0, 2.0, 2.0}));
    EXPECT_NEAR(crate->transform().position().z, 3.0f, 1e-5f);
    // A bad value changes nothing, not even the values given beside it.
    ExpectError(R"({"cmd":"transform","path":"/Yard/Crate","position":[9,9,9],"scale":[1,"x",1]})",
                "\"scale\" must be [x, y, z] of finite numbers");
    // x would be 9 if the good position had been applied before the bad scale was noticed.
    EXPECT_NEAR(crate->transform().position().x, 1.0f, 1e-5f);

    a = Send(R"({"cmd":"time","timeScale":0.5,"volume":0.25})");
    // 0.5 and 0.25 are exact in binary, so these values can be compared for equality as float and
    // as double.
    EXPECT_EQ(a["timeScale"], 0.5);
    EXPECT_EQ(a["volume"], 0.25);
    EXPECT_EQ(engine.time().timeScale, 0.5f);
    EXPECT_EQ(AudioListener::volume(), 0.25f);
    ExpectError(R"({"cmd":"time","timeScale":-1})", "timeScale must be from 0 to 100");
    ExpectError(R"({"cmd":"time","volume":2})", "volume must be from 0 to 1");

    a = Send(R"({"cmd":"quality"})");
    ASSERT_EQ(a["ok"], true) << a.dump();
    // Takes the count from the answer so the test does not depend on how many levels there are; it
    // must be above 0 for level 0 to exist.
    const int levels = static_cast<int>(a["names"].size());
    ASSERT_GT(levels, 0);
    a = Send(R"({"cmd":"quality","level":0})");
    EXPECT_EQ(a["level"], 0);
    // Levels count from 0, so the count itself is the first one out of range: with 3 names the
    // request ends in "level":3}.
    ExpectError(R"({"cmd":"quality","level":)" + std::to_string(levels) + "}", "level must be a quality level");
    // The level is kept behind static calls and not in this engine, so it is put back before other
    // tests run.
    QualitySettings::Reset();
}

TEST(AutomationCommandsTest, OtherFilesAddCommands) {
    // Register takes neither an engine nor a context, so the command is not tied to the Automation
    // made below.
    AutomationCommands::Register("echo", [](const json& request, AutomationContext&) {
        return Ok({{"said", RequireString(request, "text")}});
    });
    Engine engine;
    AutomationContext ctx(engine);
    Automation automation(ctx);
    EXPECT_EQ(automation.Handle(R"({"cmd":"echo","text":"hi"})"), json({{"ok", true}, {"said", "hi"}}));
    // The handler writes no error itself: the message comes from RequireString, and Handle makes
    // the answer of it.
    EXPECT_EQ(automation.Handle(R"({"cmd":"echo"})")["error"], "missing \"text\"");
    const auto names = AutomationCommands::Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "echo"), names.end());
}

TEST(AutomationSceneTest, LoadsByNameIndexAndFile) {
    const std::filesystem::path data = std::filesystem::path(MECHA_SOURCE_DIR) / "tests/app/data/good";
    Engine engine;
    engine.log().SetEchoEnabled(false);
    // Has to come before the first load, since scene names and indexes are looked up in this
    // folder.
    engine.System<Assets>().SetDataDir(data);
    AutomationContext ctx(engine);
    Automation automation(ctx);

    json a = automation.Handle(R"({"cmd":"load","scene":"Yard"})");
    EXPECT_EQ(a, json({{"ok", true}, {"scene", "Yard"}, {"buildIndex", 0}}));
    EXPECT_NE(engine.FindByPath("/Yard/Crate1/Lid"), nullptr);  // the template copy came with it

    a = automation.Handle(R"({"cmd":"load","index":1})");
    EXPECT_EQ(a["scene"], "Street");
    EXPECT_EQ(engine.FindByPath("/Yard"), nullptr);  // a load replaces the scene

    const std::string file = (data / "scenes/Yard.json").string();
    // Built as JSON and dumped, so any quote or backslash in the path is escaped properly.
    a = automation.Handle(json({{"cmd", "load"}, {"file", file}}).dump());
    EXPECT_EQ(a["ok"], true) << a.dump();
    EXPECT_NE(engine.FindByPath("/Yard/Gate"), nullptr);

    // A failed load names the fault and keeps the running scene.
    a = automation.Handle(R"({"cmd":"load","scene":"Harbour"})");
    EXPECT_EQ(a["ok"], false);
    EXPECT_NE(a["error"].get<std::string>().find("Harbour"), std::string::npos);
    EXPECT_NE(engine.FindByPath("/Yard/Gate"), nullptr);
    // The folder holds two scenes, indexes 0 and 1, so 2 is the first index past the end.
    EXPECT_EQ(automation.Handle(R"({"cmd":"load","index":2})")["ok"], false);
    EXPECT_EQ(automation.Handle(R"({"cmd":"load"})")["ok"], false);
}
