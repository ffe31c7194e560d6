// The menus' and the world's small effects: counters, tweened buttons and
// panels, sliding panels, texture cycling, sine motion, spinners, pickups,
// texture scrolling, timed removal and random clip playback.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "effects/Animationsoundcntroller.h"
#include "effects/Animationtexture.h"
#include "effects/ButtonEffect.h"
#include "effects/CounnterEffect.h"
#include "effects/DestroyAfterSpecificTime.h"
#include "effects/DestroyDelayed.h"
#include "effects/DestroyTimer.h"
#include "effects/PanelShrinkAnimation.h"
#include "effects/PowerUpRotation.h"
#include "effects/Rotation.h"
#include "effects/Rotation1.h"
#include "effects/SmoothSineMovement.h"
#include "effects/SpriteChanger.h"
#include "effects/UI_SlideIn.h"
#include "effects/blink.h"
#include "effects/jellyeffect.h"
#include "effects/pani.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

// Each test builds a small scene in its own engine, adds one or two effect components, advances
// simulated frames and compares the transforms, texts, textures and log with worked-out values.
// Nothing waits on a wall clock: time passes only through the engine's step calls, 0.02 s a frame,
// so half a second is 25 frames. The time scale is the state shared between tests. Some set it to
// 0 to tell effects that run on real time from those that stop with the game. Where a component
// acts on being switched on, its object is made inactive first, then filled in, then activated.
constexpr float kFrame = 0.02f;

// Gives each test a fresh engine, with its log kept for counting but not echoed.
class EffectsTest : public ::testing::Test {
protected:
    // The time scale is static and outlives the engine, so it is put back to 1 on both sides: a
    // test that ends paused, or stops halfway, cannot freeze the next one.
    EffectsTest() : engine(EngineConfig{.echoLog = false}) { Time::SetTimeScale(1); }
    ~EffectsTest() override { Time::SetTimeScale(1); }
    void Run(float seconds) { engine.RunSeconds(seconds, kFrame); }

    Engine engine;
};

TEST_F(EffectsTest, CounterCountsToTheNumberItsTextShowsWhenSwitchedOn) {
    GameObject* go = engine.CreateGameObject("Coins");
    // Switched off before the components are added, so that the counter first wakes at
    // SetActive(true) below, when the text already holds its number.
    go->SetActive(false);
    auto* text = go->AddComponent<Text>();
    auto* counter = go->AddComponent<game::CounnterEffect>();
    int completed = 0;
    counter->onCounterComplete.AddListener([&] { ++completed; });

    text->text = "1000";
    go->SetActive(true);
    EXPECT_EQ(text->text, "0") << "the first frame shows the old value";
    Time::SetTimeScale(0);  // counting runs on real time
    // 0.3 s falls inside the count and 0.6 s past its end. The midway bounds are strict, so a
    // counter that jumps straight to 1000, or one that stands still at scale 0, fails here.
    Run(0.3f);
    const int midway = std::stoi(text->text);
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 1000);
    Run(0.3f);
    EXPECT_EQ(text->text, "1000");
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(engine.log().Count("counts silently"), 1u) << "no sound source is said once";

    // Not a number: no count.
    go->SetActive(false);
    // Starts with digits on purpose: a parser that stops at the first bad character would read 12
    // and count to it. The whole text has to be a number; otherwise it stays as written and the
    // completion event does not fire again.
    text->text = "12a";
    go->SetActive(true);
    Run(0.6f);
    EXPECT_EQ(text->text, "12a");
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(engine.log().Count("counts silently"), 1u);
}

TEST_F(EffectsTest, ButtonTweensWobbleAndRockOnRealTime) {
    GameObject* jelly = engine.CreateGameObject("Play");
    jelly->AddComponent<game::jellyeffect>();
    GameObject* rocker = engine.CreateGameObject("Shop");
    rocker->AddComponent<game::ButtonEffect>();
    Time::SetTimeScale(0);  // a paused dialog still moves
    engine.Step(kFrame);
    // One frame after the turn to +5 the rocker has gone back 60 * 0.02 = 1.2 degrees, so about
    // 3.8 is expected.
    EXPECT_NEAR(rocker->transform().localEulerAngles().z, 5.0f - 60 * kFrame, 0.1f) << "turned by +5, then rocking";
    float narrowest = 1, lowest = 360;
    // 30 frames are 0.6 s. The rocker needs 20 / 60 = 0.33 s, about 17 frames, to get from +5 to
    // -15, so its lowest point lies inside the loop.
    for (int i = 0; i < 30; ++i) {
        engine.Step(kFrame);
        narrowest = std::min(narrowest, jelly->transform().localScale().x);
        EXPECT_NEAR(jelly->transform().localScale().z, 1.0f, 1e-4f) << "z is left alone";
        float z = rocker->transform().localEulerAngles().z;
        // Euler angles are read as 0 to 360, so a tilt of -15 comes back as 345. Without
        // unwrapping, the minimum would never go below zero.
        if (z > 180) z -= 360;
        lowest = std::min(lowest, z);
    }
    EXPECT_NEAR(narrowest, 0.9f, 0.04f) << "squashed to 0.9 with an elastic overshoot";
    EXPECT_NEAR(lowest, -15.0f, 2.0f) << "20 degrees at 60 a second: a third of a second";
}

TEST_F(EffectsTest, ShrunkPanelHidesAndOpensAgainAtFullSize) {
    GameObject* panel = engine.CreateGameObject("Panel");
    // A scale other than 1 shows that the panel gets its own size back, not a plain (1, 1, 1).
    panel->transform().SetLocalScale({2, 2, 1});
    auto* shrink = panel->AddComponent<game::PanelShrinkAnimation>();
    engine.Step(kFrame);
    Time::SetTimeScale(0);
    shrink->closepanel();
    // At 0.3 s the panel is visibly smaller, and by 0.7 s it is hidden. The scale is restored on
    // the hidden panel, so switching it on again shows it at full size.
    Run(0.3f);
    EXPECT_LT(panel->transform().localScale().x, 1.9f);
    Run(0.4f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(panel->transform().localScale(), Vector3(2, 2, 1));
}

TEST_F(EffectsTest, SlidingPanelWaitsOffScreenThenEasesInWhilePaused) {
    GameObject* panel = engine.CreateGameObject("Panel");
    panel->SetActive(false);
    auto* rect = panel->AddComponent<RectTransform>();
    // The resting place, set before the slide component is added: the slide has to end here, and
    // its start is measured from here.
    rect->anchoredPosition = {10, 20};
    auto* slide = panel->AddComponent<game::UI_SlideIn>();
    slide->slideType = game::SlideType::FromRight;
    slide->startDelay = 1;
    slide->transitionSpeed = 20;
    Time::SetTimeScale(0);
    panel->SetActive(true);
    // Checked before any frame runs: activation itself moves the panel one screen width to the
    // right, so it is not seen at its resting place first.
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 10.0f + static_cast<float>(Screen::width()));
    Run(0.9f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 10.0f + static_cast<float>(Screen::width()));
    // 2.4 s in all, of which 1.4 s come after the delay. Easing closes in on the target gradually,
    // hence the tolerance of 2 units.
    Run(1.5f);
    EXPECT_NEAR(rect->anchoredPosition.x, 10.0f, 2.0f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 20.0f);

    slide->CloseWindow();
    // This reads the slide component's own anchoredPosition, not the rectangle's. With a screen
    // 800 high it would be 1000.
    EXPECT_FLOAT_EQ(slide->anchoredPosition.y, static_cast<float>(Screen::height()) * 1.25f);
}

TEST_F(EffectsTest, TextureCyclesShowEveryTextureOncePerRound) {
    // The textures have empty paths because the test compares only their addresses.
    Texture a("a", std::filesystem::path{}), b("b", std::filesystem::path{}), c("c", std::filesystem::path{});
    Material mat("Sign");
    GameObject* go = engine.CreateGameObject("Sign");
    go->SetActive(false);
    auto* changer = go->AddComponent<game::SpriteChanger>();
    changer->sprites = {&a, &b, &c};
    changer->mat = &mat;
    Texture* previous = nullptr;
    // The choice is random, so 20 rounds of three activations are played. `previous` carries over
    // from round to round, so the last texture of one round may not open the next.
    for (int round = 0; round < 20; ++round) {
        std::set<Texture*> seen;
        for (int i = 0; i < 3; ++i) {
            go->SetActive(true);
            if (round == 0 && i == 0) EXPECT_NE(mat.mainTexture(), &a) << "texture 0 never comes first";
            EXPECT_NE(mat.mainTexture(), previous) << "never twice in a row";
            previous = mat.mainTexture();
            seen.insert(previous);
            go->SetActive(false);
        }
        EXPECT_EQ(seen.size(), 3u);
    }
    // One texture shows that one; none does nothing; saved history that rules
    // out every texture starts a new round instead of spinning.
    changer->sprites = {&b};
    go->SetActive(true);
    EXPECT_EQ(mat.mainTexture(), &b);
    go->SetActive(false);
    changer->sprites = {&a, &b};
    // Entry 1 is used up by the history and entry 0 by being the last shown, so neither is left.
    // The new round clears the history but still avoids repeating 0, which leaves &b.
    changer->previous = {1};
    changer->last = 0;
    go->SetActive(true);
    EXPECT_EQ(mat.mainTexture(), &b);
    go->SetActive(false);
    changer->sprites.clear();
    go->SetActive(true);
    // With no textures the material keeps the one it had.
    EXPECT_EQ(mat.mainTexture(), &b);
}

TEST_F(EffectsTest, BlinkingSignStartsAQuarterSecondInAndFreezesWhilePaused) {
    Texture a("a", std::filesystem::path{}), b("b", std::filesystem::path{}), c("c", std::filesystem::path{});
    Material mat("Neon");
    GameObject* go = engine.CreateGameObject("Neon");
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(&mat);
    auto* sign = go->AddComponent<game::blink>();
    sign->a = &a;
    sign->b = &b;
    sign->c = &c;
    auto* renderer = go->GetComponent<MeshRenderer>();
    // The changes are due at 0.25 s and 0.5 s. The checks at 0.2, 0.3 and 0.55 s sit clear of
    // them, so rounding in the frame times cannot tip a result.
    Run(0.2f);
    EXPECT_EQ(renderer->material().mainTexture(), nullptr);
    Run(0.1f);
    EXPECT_EQ(renderer->material().mainTexture(), &a);
    Run(0.25f);
    EXPECT_EQ(renderer->material().mainTexture(), &b);
    Time::SetTimeScale(0);
    // A full second of frames at scale 0 would be four changes if the sign ran on real time.
    Run(1.0f);
    EXPECT_EQ(renderer->material().mainTexture(), &b);
}

// One row of the sine table: an entry and the heights expected of it, for an object that starts at
// height 3.
struct SineCase {
    const char* name;
    game::SineMovement entry;
    float low, high;  // the range the height swings through over a period
};

TEST_F(EffectsTest, SineMotionSwingsAsItsEntrySays) {
    constexpr float kPeriod = 6.2831855f;  // ω = 1
    // Around the start height of 3 with an amplitude of 1, the full sine spans 2 to 4. A minimum
    // of 0 cuts off the lower half, and the magnitude folds it upwards, so both of these span 3 to
    // 4.
    const SineCase cases[] = {
        {"full swing", {game::Axis::POSITION_Y, 1, kPeriod, true, false, 0, -10}, 2.0f, 4.0f},
        {"cut at the default min", {game::Axis::POSITION_Y, 1, kPeriod, true, false, 0, 0}, 3.0f, 4.0f},
        {"magnitude", {game::Axis::POSITION_Y, 1, kPeriod, true, true, 0, 0}, 3.0f, 4.0f},
    };
    for (const SineCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = engine.CreateGameObject("Bob");
        go->transform().SetPosition({0, 3, 0});
        go->AddComponent<game::SmoothSineMovement>()->movements = {c.entry};
        float low = 1e9f, high = -1e9f;
        int bumps = 0;
        float last = 3;
        bool rising = false;
        for (float t = 0; t < kPeriod; t += kFrame) {
            engine.Step(kFrame);
            const float y = go->transform().position().y;
            low = std::min(low, y);
            high = std::max(high, y);
            // Counts the starts of rises, not the rising frames. Changes under 0.0001 leave
            // `rising` as it was, so rounding on a flat stretch is not taken for a new bump.
            if (y > last + 1e-4f && !rising) ++bumps;
            if (y > last + 1e-4f) rising = true;
            else if (y < last - 1e-4f) rising = false;
            last = y;
        }
        EXPECT_NEAR(low, c.low, 0.02f);
        EXPECT_NEAR(high, c.high, 0.02f);
        if (c.entry.infinite) EXPECT_EQ(bumps, 2);
        engine.Destroy(go);
    }

    // An entry of no period is skipped and named once; the others still move.
    GameObject* go = engine.CreateGameObject("Broken");
    // The first entry's zero would end in a division by zero, so the position must stay finite.
    // The second shows that a bad entry does not stop the rest of the list.
    go->AddComponent<game::SmoothSineMovement>()->movements = {
        {game::Axis::POSITION_X, 1, 0}, {game::Axis::SCALE_Y, 0.01f, 1, false, true}};
    Run(0.5f);
    EXPECT_TRUE(std::isfinite(go->transform().position().x));
    EXPECT_GT(go->transform().localScale().y, 1.0f) << "the increment entry adds every frame";
    EXPECT_EQ(engine.log().Count("movements[0] has a frequency of"), 1u);
}

TEST_F(EffectsTest, SpinnersTurnAtTheirSpeed) {
    GameObject* wheel = engine.CreateGameObject("Wheel");
    wheel->AddComponent<game::Rotation1>();
    GameObject* sign = engine.CreateGameObject("Sign");
    sign->AddComponent<game::Rotation>()->speed = 90;
    // Five frames are 0.1 s: 500 * 0.1 = 50 degrees backwards reads as 310, and 90 * 0.1 gives 9.
    engine.RunFrames(5, kFrame);
    EXPECT_NEAR(wheel->transform().eulerAngles().z, 360.0f - 50.0f, 0.5f) << "500 degrees a second, backwards";
    EXPECT_NEAR(sign->transform().eulerAngles().y, 9.0f, 0.2f);
}

TEST_F(EffectsTest, PickupLeavesOneParticleForTheFirstPlayerTouch) {
    GameObject* sparkle = engine.CreateDetached("Sparkle");
    GameObject* coin = engine.CreateGameObject("Coin");
    coin->transform().SetPosition({0, 1, 0});
    coin->AddComponent<BoxCollider>()->isTrigger = true;
    auto* pickup = coin->AddComponent<game::PowerUpRotation>();
    pickup->pickupparticle = sparkle;

    // Makes an object that differs from the next only in its tag. The collider is handed to
    // OnTriggerEnter directly, so the test does not depend on the physics finding the overlap.
    auto touch = [&](const char* tag) {
        GameObject* toucher = engine.CreateGameObject("Toucher");
        toucher->tag = tag;
        auto* body = toucher->AddComponent<Rigidbody>();
        body->isKinematic = true;
        return toucher->AddComponent<BoxCollider>();
    };
    BoxCollider* stranger = touch("Enemy");
    pickup->OnTriggerEnter(*stranger);
    EXPECT_FALSE(pickup->pickup);
    BoxCollider* player = touch("Player");
    pickup->OnTriggerEnter(*player);
    // No frame has run since the first touch, so the coin is still there to receive this one, and
    // it must not leave a second particle.
    pickup->OnTriggerEnter(*player);  // twice in one step
    engine.Step(kFrame);
    int sparkles = 0;
    // Searching back from position 0 matches only at the start of the name, so a copy with
    // something added after "Sparkle" counts too.
    for (Transform* t : engine.SceneRoots())
        if (t->gameObject()->name.rfind("Sparkle", 0) == 0) ++sparkles;
    EXPECT_EQ(sparkles, 1) << "one particle";
    EXPECT_EQ(engine.FindByPath("/Coin"), nullptr) << "the pickup is gone";
}

TEST_F(EffectsTest, ScrollersMoveTheMainTextureOffset) {
    Material belt("Belt");
    GameObject* a = engine.CreateGameObject("Belt");
    // Both renderers are given the same material on purpose, so that a scroller writing to the
    // shared one would show up in `belt`.
    a->AddComponent<MeshRenderer>()->SetSharedMaterial(&belt);
    a->AddComponent<game::Animationtexture>();
    GameObject* b = engine.CreateGameObject("Falls");
    b->AddComponent<MeshRenderer>()->SetSharedMaterial(&belt);
    b->AddComponent<game::pani>()->scrollSpeed = 2;
    Run(1.0f);
    EXPECT_NEAR(a->GetComponent<MeshRenderer>()->material().mainTextureOffset().x, -0.5f, 0.03f);
    // This offset follows from the current time rather than from added-up frames, so the tolerance
    // can be far tighter than for the belt above.
    EXPECT_NEAR(b->GetComponent<MeshRenderer>()->material().mainTextureOffset().y, -2.0f * Time::time(), 1e-4f);
    EXPECT_EQ(belt.mainTextureOffset(), Vector2(0, 0)) << "each renderer scrolls its own copy";
}

TEST_F(EffectsTest, TimedRemovalsTakeTheirObjectsAtTheirTime) {
    GameObject* shell = engine.CreateGameObject("Shell");
    shell->AddComponent<game::DestroyAfterSpecificTime>()->time = 0.5f;
    GameObject* smoke = engine.CreateGameObject("Smoke");
    smoke->AddComponent<game::DestroyTimer>()->timer = 1.0f;
    GameObject* flash = engine.CreateGameObject("Flash");
    flash->SetActive(false);
    // Set while the object is inactive, so the delay is in place before the activation that
    // follows.
    flash->AddComponent<game::DestroyDelayed>()->destroyTime = 0.3f;
    flash->SetActive(true);
    flash->SetActive(false);  // deactivation does not call it off
    // The checks fall between the due times: at 0.4 s only the 0.3 s removal has come, at 0.6 s
    // also the 0.5 s one, and at 1.1 s the last.
    Run(0.4f);
    EXPECT_EQ(engine.FindByPath("/Flash"), nullptr);
    EXPECT_NE(engine.FindByPath("/Shell"), nullptr);
    Run(0.2f);
    EXPECT_EQ(engine.FindByPath("/Shell"), nullptr);
    EXPECT_NE(engine.FindByPath("/Smoke"), nullptr);
    Run(0.5f);
    EXPECT_EQ(engine.FindByPath("/Smoke"), nullptr);
}

TEST_F(EffectsTest, RandomClipPlaysOneOfItsClipsOrNothingWithNone) {
    // 2205 samples at 22050 a second last a tenth of a second. The test runs no frame after
    // playsound, so the clip cannot have ended by the isPlaying check.
    AudioClip step1("step1", 1, 22050, std::vector<float>(2205, 0.1f));
    AudioClip step2("step2", 1, 22050, std::vector<float>(2205, 0.1f));
    GameObject* go = engine.CreateGameObject("Robot");
    auto* source = go->AddComponent<AudioSource>();
    auto* sounds = go->AddComponent<game::Animationsoundcntroller>();
    // Called with neither clips nor a source set: it has to return quietly, and the second call
    // must not repeat the message.
    sounds->playsound();
    sounds->playsound();
    EXPECT_EQ(engine.log().Count("btnsounds is empty"), 1u);
    sounds->btnsounds = {&step1, &step2};
    sounds->audiosource = source;
    sounds->playsound();
    EXPECT_TRUE(source->isPlaying());
}

}  // namespace
