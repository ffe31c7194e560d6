// The frame order, the component lifecycle and hook failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

using namespace platform;

namespace {

// Builds small scenes in an Engine, steps them by chosen times and checks which hooks ran, in what
// order and on which objects. The behaviours report through Trace into one shared list, which the
// fixture connects for the length of each test. Many tests clear that list after building the
// scene, so that it holds only what the following steps or calls cause. Field names, operations
// and priorities come from the MECHA_COMPONENT blocks, and hook failures are read from the
// engine's log.
std::vector<std::string>* g_trace = nullptr;
void Trace(const std::string& s) {
    // With no list connected a hook's report is dropped, so components can also run outside the
    // fixture.
    if (g_trace) g_trace->push_back(s);
}

struct Probe : Behaviour {
    // Read at the moment of each hook. On an active object AddComponent runs Awake before the
    // caller can set the label, so those first entries still say "p".
    std::string label = "p";
    void Awake() override { Trace(label + ".Awake"); }
    void OnEnable() override { Trace(label + ".OnEnable"); }
    void Start() override { Trace(label + ".Start"); }
    void Update() override { Trace(label + ".Update"); }
    void FixedUpdate() override { Trace(label + ".FixedUpdate"); }
    void LateUpdate() override { Trace(label + ".LateUpdate"); }
    void OnDisable() override { Trace(label + ".OnDisable"); }
    void OnDestroy() override { Trace(label + ".OnDestroy"); }
    void Ping() { Trace(label + ".Ping"); }
    // Not an override: the engine and SendMessage reach it through the operation registered under
    // this name.
    void OnApplicationPause(bool paused) { Trace(label + (paused ? ".paused" : ".resumed")); }
    Coroutine Waiter() {
        // Suspends once; the line after it runs when the engine resumes the routine during a
        // frame.
        co_await NextFrame();
        Trace(label + ".routine");
    }
};

// Has no MECHA_COMPONENT block, yet the log is expected to name it by its type.
struct Thrower : Behaviour {
    void Update() override { throw std::runtime_error("boom"); }
};

struct DeadRefUser : Behaviour {
    Ref<GameObject> target;
    // Goes through Ref's arrow, which throws MissingReference once the target has been removed.
    void Update() override { target->SetActive(false); }
};

// On Awake, takes one root under its own object and removes another at once.
struct Gatherer : Behaviour {
    Ref<GameObject> adopt, remove;
    void Awake() override {
        // Uses the object's name, so on an object that also has a Probe with the same label the
        // same entry appears twice.
        Trace(gameObject()->name + ".Awake");
        // get() gives a pointer that can be tested, where the arrow would throw on an unset
        // reference.
        if (GameObject* a = adopt.get()) a->transform().SetParent(transform());
        if (GameObject* r = remove.get()) Engine::Current().DestroyImmediate(r);
    }
};

struct Early : Behaviour {
    void Update() override { Trace("Early.Update"); }
};
struct Late : Behaviour {
    void Update() override { Trace("Late.Update"); }
};

}  // namespace

MECHA_COMPONENT(Probe) {
    t.Field("label", &Probe::label);
    t.Op("Ping", &Probe::Ping);
    t.Op("OnApplicationPause", &Probe::OnApplicationPause);
}
MECHA_COMPONENT(Gatherer) {}
// Lower numbers run first; a component with no priority of its own falls between this one and
// Late.
MECHA_COMPONENT(Early) { t.Priority(-10); }
MECHA_COMPONENT(Late) { t.Priority(10); }

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_trace = &trace; }
    // The list belongs to the fixture, so the pointer is cleared before the fixture goes.
    void TearDown() override { g_trace = nullptr; }
    std::vector<std::string> trace;
    EngineConfig quiet() {
        EngineConfig c;
        // Stops the echo only; messages are still recorded, and several tests search them.
        c.echoLog = false;
        return c;
    }
};

TEST_F(LifecycleTest, FrameRunsPhasesInTheDocumentedOrder) {
    Engine e(quiet());
    auto* go = e.CreateGameObject("a");
    auto* p = go->AddComponent<Probe>();
    EXPECT_EQ(trace, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    trace.clear();
    // A delay of 0 does not mean at once: the call waits for the next frame and comes after
    // Update, ahead of the resumed coroutine.
    p->Invoke("Ping", 0.0f);
    p->StartCoroutine(p->Waiter());
    // One frame of exactly one fixed step. The component has not started when
    // the fixed step runs, so its first FixedUpdate waits for the next frame.
    e.Step(0.02f);
    EXPECT_EQ(trace, (std::vector<std::string>{"p.Start", "p.Update", "p.Ping", "p.routine", "p.LateUpdate"}));
    trace.clear();
    e.Step(0.02f);
    EXPECT_EQ(trace, (std::vector<std::string>{"p.FixedUpdate", "p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, ExecutionOrderFollowsPriorityThenCreation) {
    Engine e(quiet());
    auto* go = e.CreateGameObject("a");
    // Created first but expected last, so creation order alone could not give the result below.
    go->AddComponent<Late>();
    auto* second = e.CreateGameObject("b")->AddComponent<Probe>();
    second->label = "b";
    go->AddComponent<Early>();
    // Gets the Start calls over with, so the second step shows ordinary updates only.
    e.Step(0.01f);
    trace.clear();
    e.Step(0.01f);
    // The dot matters: "p.FixedUpdate" and "p.LateUpdate" do not contain ".Update" and are
    // removed.
    std::erase_if(trace, [](const std::string& s) { return s.find(".Update") == std::string::npos; });
    EXPECT_EQ(trace, (std::vector<std::string>{"Early.Update", "b.Update", "Late.Update"}));
}

TEST_F(LifecycleTest, CreationWaitsForFirstActivation) {
    Engine e(quiet());
    auto* parent = e.CreateGameObject("parent");
    parent->SetActive(false);
    auto* child = e.CreateGameObject("child");
    // The child's own active flag is never changed; being under an inactive parent is enough to
    // hold back Awake.
    child->transform().SetParent(&parent->transform());
    auto* p = child->AddComponent<Probe>();
    e.RunFrames(2, 0.02f);
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(child->activeInHierarchy());

    parent->SetActive(true);
    // Activation runs both hooks inside SetActive, without waiting for a frame.
    EXPECT_EQ(trace, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    trace.clear();
    parent->SetActive(false);
    parent->SetActive(true);
    // Awake once; OnEnable each activation; Start still before the first Update.
    EXPECT_EQ(trace, (std::vector<std::string>{"p.OnDisable", "p.OnEnable"}));
    trace.clear();
    e.Step(0.01f);
    EXPECT_EQ(trace.front(), "p.Start");
    (void)p;
}

TEST_F(LifecycleTest, DisabledComponentAwakesButDoesNotRun) {
    Engine e(quiet());
    auto* go = e.CreateGameObject("a");
    go->SetActive(false);
    auto* p = go->AddComponent<Probe>();
    // Switched off while the object is still inactive, so the component is already disabled when
    // Awake becomes due.
    p->SetEnabled(false);
    go->SetActive(true);
    e.Step(0.02f);
    // Awake depends on the object being active; OnEnable, Start and the updates also need the
    // component enabled.
    EXPECT_EQ(trace, (std::vector<std::string>{"p.Awake"}));
    trace.clear();
    p->SetEnabled(true);
    e.Step(0.01f);
    EXPECT_EQ(trace, (std::vector<std::string>{"p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyRemovesAtEndOfFrameWithHooks) {
    Engine e(quiet());
    auto* root = e.CreateGameObject("root");
    auto* kid = e.CreateGameObject("kid");
    kid->transform().SetParent(&root->transform());
    kid->AddComponent<Probe>()->label = "kid";
    // A Ref notices the removal and then tests false, whereas the raw pointers root and kid must
    // not be used after the next step.
    Ref<GameObject> kidRef(kid);
    e.Step(0.01f);
    trace.clear();
    e.Destroy(root);
    EXPECT_TRUE(kidRef);  // still there until the frame ends
    // With the step before, this makes 0.02 s, one fixed step, which is why kid.FixedUpdate
    // appears. The doomed object still gets its whole frame before OnDisable and OnDestroy.
    e.Step(0.01f);
    EXPECT_FALSE(kidRef);
    EXPECT_TRUE(kidRef == nullptr);
    EXPECT_EQ(trace, (std::vector<std::string>{"kid.FixedUpdate", "kid.Update", "kid.LateUpdate", "kid.OnDisable",
                                               "kid.OnDestroy"}));
    EXPECT_EQ(e.objectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyWithDelayCountsScaledTime) {
    Engine e(quiet());
    Ref<GameObject> go(e.CreateGameObject("a"));
    e.Destroy(go.get(), 0.5f);
    e.RunFrames(20, 0.02f);  // 0.4 s
    EXPECT_TRUE(go);
    // At time scale 0 the 50 frames add nothing to the delay, although they would be a full second
    // unscaled.
    Time::SetTimeScale(0);
    e.RunFrames(50, 0.02f);
    EXPECT_TRUE(go);
    Time::SetTimeScale(1);
    // 0.4 s plus 6 * 0.02 s is 0.52 s, just past the delay of 0.5 s.
    e.RunFrames(6, 0.02f);
    EXPECT_FALSE(go);
}

TEST_F(LifecycleTest, ThrowingHookIsLoggedAndFrameGoesOn) {
    Engine e(quiet());
    // Created before the good object, so its exception comes first in the frame and would cut off
    // the other's Update if it escaped.
    e.CreateGameObject("bad")->AddComponent<Thrower>();
    auto* p = e.CreateGameObject("good")->AddComponent<Probe>();
    e.RunFrames(2, 0.01f);
    // Once per frame: a component that throws is not switched off but called again in the next
    // frame.
    EXPECT_EQ(e.log().Count("exception in Update of Thrower on /bad: boom"), 2u);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "p.Update"), 2);
    (void)p;
}

TEST_F(LifecycleTest, DeadReferenceIsLoggedNotFatal) {
    Engine e(quiet());
    auto* target = e.CreateGameObject("target");
    auto* user = e.CreateGameObject("user")->AddComponent<DeadRefUser>();
    user->target = target;
    e.Destroy(target);
    e.Step(0.01f);  // target removed at the end of this frame, after Update ran fine
    EXPECT_FALSE(e.log().Contains("reference"));
    e.Step(0.01f);
    EXPECT_TRUE(e.log().Contains("exception in Update of DeadRefUser on /user: removed GameObject reference dereferenced"));
    EXPECT_THROW(*user->target, MissingReference);
    Ref<GameObject> empty;
    // A reference that was never set throws in the same way as one whose object has gone.
    EXPECT_THROW(empty->SetActive(true), MissingReference);
}

TEST_F(LifecycleTest, DontDestroyOnLoadSurvivesSceneClear) {
    Engine e(quiet());
    auto* keep = e.CreateGameObject("keep");
    auto* child = e.CreateGameObject("child");
    child->transform().SetParent(&keep->transform());
    e.DontDestroyOnLoad(child);  // marks its root
    Ref<GameObject> gone(e.CreateGameObject("gone"));
    e.ClearScene();
    EXPECT_FALSE(gone);
    // The root survives with its child still attached, so the full path still resolves.
    EXPECT_EQ(e.FindByPath("/keep/child"), child);
}

TEST_F(LifecycleTest, LookUps) {
    Engine e(quiet());
    auto* a = e.CreateGameObject("A");
    auto* b = e.CreateGameObject("B");
    b->transform().SetParent(&a->transform());
    b->tag = "Enemy";
    auto* c = e.CreateGameObject("C");
    c->transform().SetParent(&b->transform());
    auto* probe = c->AddComponent<Probe>();
    // A bare name is found at any depth; a name with slashes is followed as a path.
    EXPECT_EQ(e.Find("C"), c);
    EXPECT_EQ(e.Find("A/B/C"), c);
    EXPECT_EQ(e.FindByPath("/A/B"), b);
    EXPECT_EQ(a->transform().Find("B/C"), &c->transform());
    EXPECT_EQ(e.FindWithTag("Enemy"), b);
    EXPECT_EQ(a->GetComponentInChildren<Probe>(), probe);
    // The search upwards begins at the object itself, so c finds its own Probe.
    EXPECT_EQ(c->GetComponentInParent<Probe>(), probe);
    EXPECT_EQ(a->GetComponent("Probe"), nullptr);
    EXPECT_EQ(c->GetComponent("Probe"), probe);
    // Only b is switched off, but c below it becomes inactive in the hierarchy and drops out of
    // the searches too.
    b->SetActive(false);
    EXPECT_EQ(e.Find("C"), nullptr);              // active only
    EXPECT_EQ(e.FindWithTag("Enemy"), nullptr);
    EXPECT_EQ(e.FindByPath("/A/B/C"), c);         // paths find inactive objects too
    EXPECT_EQ(a->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(a->GetComponentInChildren<Probe>(true), probe);
    // An index past the last child throws instead of giving back null.
    EXPECT_THROW(a->transform().GetChild(3), std::out_of_range);
}

TEST_F(LifecycleTest, MessagesReachComponentsWithTheOperation) {
    Engine e(quiet());
    auto* go = e.CreateGameObject("a");
    go->AddComponent<Probe>()->label = "one";
    go->AddComponent<Probe>()->label = "two";
    trace.clear();
    // The result is the number of components that had the operation; with none it is 0 and not an
    // error.
    EXPECT_EQ(go->SendMessage("Ping"), 2);
    EXPECT_EQ(trace, (std::vector<std::string>{"one.Ping", "two.Ping"}));
    EXPECT_EQ(go->SendMessage("Nope"), 0);
}

TEST_F(LifecycleTest, ApplicationPauseReachesEnabledComponentsOfActiveObjectsOnly) {
    Engine e(quiet());
    auto* root = e.CreateGameObject("root");
    root->AddComponent<Probe>()->label = "root";
    auto* child = e.CreateGameObject("child");
    // Parented so that the pause has to travel down the tree and not only to the roots.
    child->transform().SetParent(&root->transform());
    child->AddComponent<Probe>()->label = "child";
    auto* hidden = e.CreateGameObject("hidden");
    hidden->AddComponent<Probe>()->label = "hidden";
    hidden->SetActive(false);
    auto* off = e.CreateGameObject("off")->AddComponent<Probe>();
    off->label = "off";
    // Disabled on an active object, the opposite case to hidden, which is enabled on an inactive
    // one.
    off->SetEnabled(false);
    auto* kept = e.CreateGameObject("kept");
    kept->AddComponent<Probe>()->label = "kept";
    e.DontDestroyOnLoad(kept);
    trace.clear();

    // root, child and kept make three. An object marked to outlive the scene is reached too, after
    // the scene's own objects.
    EXPECT_EQ(e.SendApplicationPause(true), 3);
    EXPECT_EQ(e.SendApplicationPause(false), 3);
    EXPECT_EQ(trace, (std::vector<std::string>{"root.paused", "child.paused", "kept.paused", "root.resumed",
                                               "child.resumed", "kept.resumed"}));
}

namespace {
struct LateSystem : EngineSystem {
    explicit LateSystem(Engine&) {}
    int inputs = 0;
    void OnInput() override { ++inputs; }
};
struct EagerSystem : EngineSystem {
    explicit EagerSystem(Engine& e) : engine(e) {}
    Engine& engine;
    // Asks for another system on first use, in the middle of a phase.
    void OnInput() override { engine.System<LateSystem>(); }
    // An order of its own places this system among the others within a phase.
    int order() const override { return -1; }
};
}  // namespace

TEST(EngineSystems, SystemCreatedDuringAPhaseJoinsFromTheNextFrame) {
    Engine e;
    e.System<EagerSystem>();
    e.RunFrames(3, 0.01f);
    // Looked up with FindSystem, since System would create the missing system and hide the fault.
    ASSERT_NE(e.FindSystem<LateSystem>(), nullptr);
    // LateSystem appears during frame 1, so frames 2 and 3 must both count. The check leaves open
    // whether frame 1 does.
    EXPECT_GE(e.FindSystem<LateSystem>()->inputs, 2);
}

namespace {
struct FirstStarter : Behaviour {
    void Start() override { Trace("First.Start"); }
};
struct SecondStarter : Behaviour {
    void Start() override { Trace("Second.Start"); }
};
}  // namespace
MECHA_COMPONENT(FirstStarter) { t.Priority(-100); }
MECHA_COMPONENT(SecondStarter) { t.Priority(-90); }

TEST_F(LifecycleTest, StartFollowsPriorityToo) {
    Engine e(quiet());
    // The one with the later priority is created first, so Start in creation order would fail the
    // test.
    e.CreateGameObject("hud")->AddComponent<SecondStarter>();
    e.CreateGameObject("manager")->AddComponent<FirstStarter>();
    e.Step(0.01f);
    EXPECT_EQ(trace, (std::vector<std::string>{"First.Start", "Second.Start"}));
}

namespace {
// Tidies another root's object when it goes, as HUD panels do.
struct Tidier : Behaviour {
    Ref<GameObject> panel;
    // Touches an object under another root from inside a removal hook; the arrow throws if that
    // object has already gone.
    void OnDisable() override { panel->SetActive(true); }
    // Reads the name as well, so the panel must stay alive until the last OnDestroy and not just
    // through OnDisable.
    void OnDestroy() override { Trace("tidied " + panel->name); }
};
}  // namespace
MECHA_COMPONENT(Tidier) { t.Field("panel", &Tidier::panel); }

TEST_F(LifecycleTest, SceneRemovalKeepsEveryObjectAliveThroughItsHooks) {
    Engine e(quiet());
    auto* panel = e.CreateGameObject("Panel");  // first root: goes first
    panel->SetActive(false);
    auto* hud = e.CreateGameObject("Hud");
    hud->AddComponent<Tidier>()->panel = panel;
    auto* child = e.CreateGameObject("Child");
    child->transform().SetParent(&hud->transform());
    e.Destroy(child);  // queued together with its parent: removed once
    e.Destroy(hud);
    e.Step(0.01f);
    EXPECT_EQ(e.objectCount(), 1u);
    EXPECT_TRUE(panel->activeInHierarchy());  // the panel stays: its tidier switched it on
    e.ClearScene();
    EXPECT_EQ(e.objectCount(), 0u);
    e.CreateGameObject("Panel2")->SetActive(false);
    auto* hud2 = e.CreateGameObject("Hud2");
    // This time the panel leaves in the same ClearScene as its tidier and comes before it among
    // the roots.
    hud2->AddComponent<Tidier>()->panel = e.FindByPath("/Panel2");
    trace.clear();
    e.ClearScene();
    // An exception in a hook is caught and logged, so the log is where a panel removed too early
    // would show.
    EXPECT_FALSE(e.log().Contains("exception"));
    EXPECT_EQ(trace, (std::vector<std::string>{"tidied Panel2"}));
    EXPECT_EQ(e.objectCount(), 0u);
}

TEST_F(LifecycleTest, ALoadedSceneEntersRootByRootWhateverEarlierHooksDo) {
    // Entering many roots at once (a scene load) runs them in their order, as
    // entering each in turn would; a root that an earlier one's Awake took
    // under itself or removed does not enter on its own.
    Engine e(quiet());
    GameObject* kept = e.CreateGameObject("Kept");
    std::vector<GameObject*> roots;
    for (const char* name : {"A", "B", "C", "D"}) {
        // Detached objects do not wake yet, so each label is set before Awake and shows up in the
        // trace.
        roots.push_back(e.CreateDetached(name));
        roots.back()->AddComponent<Probe>()->label = name;
    }
    // Added after A's Probe, so the Probe has run Awake and OnEnable before this one adopts C and
    // removes D.
    auto* g = roots[0]->AddComponent<Gatherer>();
    g->adopt = roots[2];
    g->remove = roots[3];
    roots.push_back(roots[1]);  // listed twice: enters once
    e.EnterScene(roots);
    std::vector<std::string> names;
    for (Transform* t : e.SceneRoots()) names.push_back(t->gameObject()->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Kept", "A", "B"}));
    EXPECT_TRUE(e.RootTransforms(false).empty());
    // C was adopted while the list was being entered, so its own turn must not make it a root
    // again.
    EXPECT_EQ(roots[2]->transform().parent(), &roots[0]->transform());
    EXPECT_TRUE(roots[2]->activeInHierarchy());
    // C wakes inside A's Awake, as soon as it comes under an active parent, and therefore before
    // B. D leaves no entry, since it was removed before it could wake.
    EXPECT_EQ(trace, (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.Awake", "C.Awake", "C.OnEnable",
                                               "B.Awake", "B.OnEnable"}));
    EXPECT_EQ(e.objectCount(), 4u);  // Kept, A, B, C

    // Removing a mix at once: a root, a child of a root that stays, the
    // child's sibling's parent listed again, and an object twice.
    GameObject* c2 = e.CreateGameObject("C2");
    c2->transform().SetParent(&kept->transform());
    GameObject* c3 = e.CreateGameObject("C3");
    c3->transform().SetParent(&kept->transform());
    e.Destroy(roots[1]);
    e.Destroy(c2);
    // C now sits under A, which is queued after it, so it is covered both by itself and by its
    // parent, yet must be removed only once.
    e.Destroy(roots[2]);
    e.Destroy(roots[0]);
    e.Destroy(c2);
    e.Step(0.01f);
    names.clear();
    for (Transform* t : e.SceneRoots()) names.push_back(t->gameObject()->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Kept"}));
    ASSERT_EQ(kept->transform().childCount(), 1);
    EXPECT_EQ(kept->transform().GetChild(0), &c3->transform());
    // Kept and C3 remain; C2 was queued twice and must not be counted off twice.
    EXPECT_EQ(e.objectCount(), 2u);
}

TEST(Lifecycle, AComponentSwitchedOffOnAndOffBetweenFramesLeavesNoStaleHook) {
    Engine engine(EngineConfig{.echoLog = false});
    std::vector<std::string> trace;
    // This test does without the fixture, so it connects the list itself and has to disconnect it
    // at the end.
    g_trace = &trace;
    GameObject* go = engine.CreateGameObject("Panel");
    go->AddComponent<Probe>();
    engine.Step(0.02f);
    go->SetActive(false);
    go->SetActive(true);
    // Three switches with no frame in between: whatever the switch on had scheduled must be gone
    // after this last switch off.
    go->SetActive(false);
    trace.clear();
    engine.Step(0.02f);
    EXPECT_TRUE(std::find(trace.begin(), trace.end(), "p.Update") == trace.end()) << "an inactive object is not updated";
    engine.DestroyImmediate(go);
    engine.Step(0.02f);  // a stale entry would call into the removed component here
    // trace is declared after engine and so is destroyed first. Without this line, a hook run
    // while the engine shuts down would write into a list that no longer exists.
    g_trace = nullptr;
}

