// The nav-mesh made from the scene's colliders, and rebuilt after a scene switch.
#include <gtest/gtest.h>

#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavTestSupport.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace navtest {
namespace {

// Checks which scene colliders become walls in the nav-mesh, and that clearing the scene discards
// the mesh. MakeScene sets up a floor and a block, and RouteBends then asks for a route straight
// through the block's usual place. No test requests a build, so the mesh has to be made from the
// colliders by the time the query is answered.
class SceneMesh : public NavWorld {
protected:
    // A 40 m floor collider and an 8 m block in its middle, set up by `variant`.
    void MakeScene(void (*variant)(GameObject& block, BoxCollider& collider)) {
        // The floor is 1 m thick and centred at -0.5, which puts its top at height 0, where the
        // routes run.
        GameObject* floor = engine->CreateGameObject("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->size = {2 * kHalfFloor, 1, 2 * kHalfFloor};
        GameObject* block = engine->CreateGameObject("Block");
        block->transform().SetPosition({0, 5, 0});
        auto* c = block->AddComponent<BoxCollider>();
        c->size = {2 * kHalfBuilding, 10, 2 * kHalfBuilding};
        // Runs last, so a variant can change or disable a finished collider. Null leaves a plain
        // static box.
        if (variant) variant(*block, *c);
    }
    // A straight route has just its two ends, so a third corner means the block was walled off.
    bool RouteBends() {
        NavMeshPath path;
        EXPECT_TRUE(NavMesh::CalculatePath({-12, 0, 0}, {12, 0, 0}, NavMesh::AllAreas, path));
        return path.corners.size() > 2;
    }
};

TEST_F(SceneMesh, OnlySolidSceneryThatStaysPutIsWalledOff) {
    struct Case {
        const char* what;
        void (*variant)(GameObject&, BoxCollider&);
        bool walls;
    };
    const Case cases[] = {
        {"a static box", nullptr, true},
        {"a kinematic body", [](GameObject& g, BoxCollider&) { g.AddComponent<Rigidbody>()->isKinematic = true; }, true},
        {"a dynamic body", [](GameObject& g, BoxCollider&) { g.AddComponent<Rigidbody>(); }, false},
        {"a trigger", [](GameObject&, BoxCollider& c) { c.isTrigger = true; }, false},
        {"a disabled collider", [](GameObject&, BoxCollider& c) { c.SetEnabled(false); }, false},
        {"an inactive object", [](GameObject& g, BoxCollider&) { g.SetActive(false); }, false},
        // A walker on a kinematic body (an enemy robot) must not stand in a hole of its own.
        {"a kinematic body that walks by its own agent",
         [](GameObject& g, BoxCollider&) {
             g.AddComponent<Rigidbody>()->isKinematic = true;
             g.AddComponent<NavMeshAgent>();
         },
         false},
        {"a collider below a kinematic walker",
         [](GameObject& g, BoxCollider& c) {
             g.AddComponent<Rigidbody>()->isKinematic = true;
             g.AddComponent<NavMeshAgent>();
             GameObject& shell = *g.engine().CreateGameObject("Shell");
             // Passing false keeps the shell's local pose, so it takes the block's place. With the
             // block's own collider switched off below, only the child's could still make a wall.
             shell.transform().SetParent(&g.transform(), false);
             shell.AddComponent<BoxCollider>()->size = c.size;
             c.SetEnabled(false);
         },
         false},
        // The obstacle decides: switched off, its object no longer walls the street.
        {"a switched-off nav-mesh obstacle",
         [](GameObject& g, BoxCollider&) { g.AddComponent<NavMeshObstacle>()->SetEnabled(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine for each row keeps the previous row's block from standing in the way.
        NewEngine();
        MakeScene(c.variant);
        EXPECT_EQ(RouteBends(), c.walls);
        EXPECT_TRUE(nav->lastBuild().fromScene);
    }
}

TEST_F(SceneMesh, SceneSwitchBuildsTheNewScenesMesh) {
    MakeScene(nullptr);
    EXPECT_TRUE(RouteBends());
    engine->ClearScene();
    EXPECT_FALSE(nav->isBuilt());
    // At z 15 the 8 m block covers z 11 to 19, clear of the route along z 0.
    MakeScene([](GameObject& g, BoxCollider&) { g.transform().SetPosition({0, 5, 15}); });
    EXPECT_FALSE(RouteBends()) << "the block moved aside in the new scene";
    // One build for each scene. The count carries on through ClearScene.
    EXPECT_EQ(nav->buildCount(), 2);
}

}  // namespace
}  // namespace navtest
