// The scene loaders: the splash timer, the self-filling bar, the two-second
// loader and the persistent object.
#include "menus/DonotDestroy.h"
#include "menus/LoadingScene.h"
#include "menus/MenuFlowFixture.h"
#include "menus/StartNextScene.h"
#include "menus/loading2.h"
#include "platform/ui/Slider.h"

using namespace menustest;

namespace {

using Loaders = MenuFlowTest;

// The two runs bracket the delay: still waiting at 5.9 s, loaded by 6.1 s. Index 1 of the build
// list, counted from 0, is MainMenu.
TEST_F(Loaders, TheSplashTimerLoadsIndexOneAfterSixSecondsOfGameTime) {
    LoadStub("Consent");
    Obj("Splash")->AddComponent<game::StartNextScene>();
    Run(5.9f);
    EXPECT_EQ(ActiveScene(), "Consent");
    Run(0.2f);
    EXPECT_EQ(ActiveScene(), "MainMenu");

    LoadStub("Consent");
    Obj("Splash")->AddComponent<game::StartNextScene>();
    // Lets the timer start at normal speed before time is frozen, so the wait that follows tests a
    // timer already under way.
    Frame();
    Time::SetTimeScale(0);
    Run(10);
    EXPECT_EQ(ActiveScene(), "Consent") << "at time scale 0 it waits";
}

TEST_F(Loaders, TheBarMovesOnAfterAHundredFramesAndAsksOnce) {
    LoadStub("MainMenu");
    GameObject* bar = Obj("Bar");
    bar->AddComponent<RectTransform>();
    auto* slider = bar->AddComponent<Slider>();
    auto* loader = Obj("Loader")->AddComponent<game::LoadingScene>();
    loader->loading = slider;
    // With game time frozen, the bar can only advance by counting frames, which is what this test
    // pins down: 99 frames are not enough and the hundredth loads.
    Time::SetTimeScale(0);
    for (int frame = 1; frame <= 99; ++frame) Frame();
    EXPECT_LT(slider->value(), 0.99f);
    EXPECT_EQ(ActiveScene(), "MainMenu");
    Frame();
    EXPECT_EQ(ActiveScene(), "GamePlay") << "the next scene of the build list";

    // The last scene of the list has no next one: said once, and it stays.
    LoadStub("GameScene");
    GameObject* lastBar = Obj("Bar");
    lastBar->AddComponent<RectTransform>();
    auto* lastLoader = Obj("Loader")->AddComponent<game::LoadingScene>();
    lastLoader->loading = lastBar->AddComponent<Slider>();
    // 150 frames run well past the hundredth, so a loader that asked again on each later frame
    // would log its message many times instead of once.
    for (int frame = 0; frame < 150; ++frame) Frame();
    EXPECT_EQ(ActiveScene(), "GameScene");
    EXPECT_EQ(LoggedTimes("has no next scene in the build list"), 1u);
}

TEST_F(Loaders, TheTwoSecondLoaderAndThePersistentObject) {
    LoadStub("MainMenu");
    Obj("Loader")->AddComponent<game::loading2>();
    Run(1.9f);
    EXPECT_EQ(ActiveScene(), "MainMenu");
    Run(0.2f);
    EXPECT_EQ(ActiveScene(), "GameScene");

    GameObject* keeper = Obj("Environment");
    keeper->AddComponent<game::DonotDestroy>();
    // The persistent object also moves the game on by itself: GamePlay is not there at 2.9 s but
    // is by 3.1 s, and the object outlives that load.
    Run(2.9f);
    EXPECT_EQ(ActiveScene(), "GameScene");
    Run(0.2f);
    EXPECT_EQ(ActiveScene(), "GamePlay");
    EXPECT_EQ(engine.FindByPath("/Environment"), keeper) << "still present after the load";

    // Its scene loaded again brings a second one: it removes itself.
    Obj("Environment")->AddComponent<game::DonotDestroy>();
    // Two frames leave room for the newcomer to start, find the first one and be gone before the
    // roots are counted.
    Frame();
    Frame();
    int kept = 0;
    for (Transform* root : engine.SceneRoots()) kept += root->gameObject()->name == "Environment" ? 1 : 0;
    EXPECT_EQ(kept, 1);
    // The static reference must still name the first object, not the duplicate that removed
    // itself.
    EXPECT_EQ(game::DonotDestroy::env.get(), keeper);
}

}  // namespace
