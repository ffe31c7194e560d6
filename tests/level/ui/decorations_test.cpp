// The outcome screens' decorations: the praise effect drawn for the level,
// the counting level-up badge, the alternate flow's picture, and the panel
// that appears a second after it is switched on and freezes the game.
#include <set>

#include "HudRig.h"
#include "effects/CounnterEffect.h"
#include "level/LevelCompletedEffects.h"
#include "level/LevelUp.h"
#include "level/TotalKilledImages.h"
#include "level/showDelaypanel.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"

using namespace uitest;

namespace {

using DecorationsTest = HudTest;

// Forty objects are built because the pick is random: if the three effects are equally likely, the
// chance that one stays unseen is about 3 × (2/3)^40, under one in a million, so the check on the
// set does not fail by bad luck.
TEST_F(DecorationsTest, PraiseEffectIsDrawnFromAllOfThem) {
    std::set<int> drawn;
    game::LevelCompletedEffects* first = nullptr;
    for (int i = 0; i < 40; ++i) {
        GameObject* go = engine.CreateGameObject("Effects");
        auto* fx = go->AddComponent<game::LevelCompletedEffects>();
        if (!first) first = fx;
        fx->GoodEffect = {Child(go, "Great"), Child(go, "Awesome"), Child(go, "Superb")};
        fx->LevelCompleted = Child(go, "LevelCompleted");
        // This frame runs the component's start, which hides the effects and makes the draw, so
        // the fields have to be filled before it.
        Frames(1);
        for (const auto& e : fx->GoodEffect) EXPECT_FALSE(e->activeSelf());
        EXPECT_FALSE(fx->LevelCompleted->activeSelf());
        ASSERT_GE(fx->ran, 0);
        ASSERT_LT(fx->ran, 3);
        drawn.insert(fx->ran);

        // Earlier rounds may have logged the same number; with the log emptied, the line found
        // must come from this call.
        engine.log().Clear();
        fx->showEffect();
        EXPECT_TRUE(engine.log().Contains("Random " + std::to_string(fx->ran)));
        for (int k = 0; k < 3; ++k) EXPECT_EQ(fx->GoodEffect[k]->activeSelf(), k == fx->ran);
        fx->ShowCompleteEffect();
        EXPECT_TRUE(fx->LevelCompleted->activeSelf());
    }
    EXPECT_EQ(drawn.size(), 3u);
    EXPECT_EQ(game::LevelCompletedEffects::instance.get(), first) << "the first one created stays";
}

TEST_F(DecorationsTest, PraiseWithoutEffectsIsNamed) {
    GameObject* go = engine.CreateGameObject("Effects");
    auto* fx = go->AddComponent<game::LevelCompletedEffects>();
    fx->LevelCompleted = Child(go, "LevelCompleted");
    Frames(1);
    // With nothing to draw from, ran stays 0, an index outside the empty list. CallOperation turns
    // the fault into false and a log line.
    EXPECT_EQ(fx->ran, 0);
    EXPECT_FALSE(fx->CallOperation("showEffect"));
    EXPECT_TRUE(engine.log().Contains("GoodEffect[0] out of range (0 effects)"));
}

class CounterTest : public HudTest {
protected:
    // Puts text, sound and counter on one object. The clip holds 22050 × 4 samples at 22050 per
    // second, so 4 s, far longer than a count: silence afterwards means the counter stopped it.
    // The fixture owns a single clip, so a second call in one test would destroy the one the first
    // source was given.
    game::CounnterEffect* MakeCounter(GameObject* go) {
        auto* text = go->AddComponent<Text>();
        auto* sound = go->AddComponent<AudioSource>();
        tick = std::make_unique<AudioClip>("tick", 1, 22050, std::vector<float>(22050 * 4, 0.1f));
        sound->clip = tick.get();
        auto* counter = go->AddComponent<game::CounnterEffect>();
        counter->ScoreCounttext = text;
        counter->counterSound = sound;
        counter->onCounterComplete.AddListener([this] { ++completions; });
        return counter;
    }
    std::unique_ptr<AudioClip> tick;
    int completions = 0;
};

TEST_F(CounterTest, CountsInRealTimeEvenWhilePaused) {
    GameObject* go = engine.CreateGameObject("Score");
    auto* counter = MakeCounter(go);
    counter->score = 10;
    Frames(1);
    Time::SetTimeScale(0);

    counter->StartCounnterEffect(110);
    EXPECT_EQ(counter->ScoreCounttext->text, "10") << "the first frame shows the start";
    EXPECT_TRUE(counter->counterSound->isPlaying());
    std::vector<int> shown;
    // The cap of 40 frames makes a counter that never completes fail the assertion below instead
    // of hanging the test.
    for (int i = 0; i < 40 && completions == 0; ++i) {
        Frames(1);
        shown.push_back(std::stoi(counter->ScoreCounttext->text));
    }
    ASSERT_EQ(completions, 1);
    EXPECT_EQ(counter->score, 110);
    EXPECT_EQ(shown.back(), 110);
    EXPECT_FALSE(counter->counterSound->isPlaying());
    EXPECT_GE(shown.size(), 24u) << "about 0.5 s of frames";
    EXPECT_LE(shown.size(), 27u);
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]);
    // The middle sample must lie strictly between the ends, which rules out a text that holds 10
    // and then jumps to 110.
    EXPECT_GT(shown[shown.size() / 2], 10);
    EXPECT_LT(shown[shown.size() / 2], 110);
}

TEST_F(CounterTest, ANewCountReplacesTheRunningOneAndCountsDown) {
    GameObject* go = engine.CreateGameObject("Score");
    auto* counter = MakeCounter(go);
    counter->score = 100;
    Frames(1);
    counter->StartCounnterEffect(200);
    // Ten frames are well short of the 24 or more a full count takes, so the first count is still
    // under way when the second takes over.
    Frames(10);
    const int reached = counter->score;
    ASSERT_GT(reached, 100);
    counter->StartCounnterEffect(0);
    EXPECT_EQ(counter->ScoreCounttext->text, std::to_string(reached)) << "it goes on from where it stood";
    Frames(2);
    EXPECT_LT(counter->score, reached);
    Seconds(1.0f);
    EXPECT_EQ(counter->score, 0);
    EXPECT_EQ(counter->ScoreCounttext->text, "0");
    EXPECT_EQ(completions, 1) << "the replaced count never completes";
}

// Timeline from the badge's activation: the count to 5 is over by 0.6 s, the glow is off at 1.9 s
// and on at 2.1 s, and by 3.1 s a second count has ended at 6. levelNo 4 makes the badge's levelno
// 5, and the later count goes one further.
TEST_F(CounterTest, LevelUpBadgeShowsTheNextLevelAndCountsAfterTwoSeconds) {
    Build();
    gm->levelNo = 4;
    GameObject* badge = Inactive("LevelUpBadge");
    auto* levelUp = badge->AddComponent<game::LevelUp>();
    levelUp->levelup = Child(badge, "Glow", false);
    GameObject* textGo = Child(badge, "Number");
    auto* counter = MakeCounter(textGo);
    levelUp->leveluptext = textGo->GetComponent<Text>();
    Frames(1);

    // The badge stays inactive while its fields are set, because this switch starts both the badge
    // and the counter on its child.
    badge->SetActive(true);
    EXPECT_EQ(levelUp->levelno, 5);
    // The number's own counter, switched on with the badge, counts up to the 5 written into it.
    EXPECT_EQ(levelUp->leveluptext->text, "0");
    Seconds(0.6f);
    EXPECT_EQ(levelUp->leveluptext->text, "5");
    EXPECT_EQ(completions, 1);
    Seconds(1.3f);
    EXPECT_FALSE(levelUp->levelup->activeSelf());
    Seconds(0.2f);
    EXPECT_TRUE(levelUp->levelup->activeSelf());
    Seconds(1.0f);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(counter->score, 6);
    EXPECT_EQ(levelUp->leveluptext->text, "6");
}

TEST_F(DecorationsTest, KilledPictureFollowsTheAlternateFlowLevel) {
    std::vector<std::unique_ptr<Texture>> pictures;
    for (int i = 0; i < 5; ++i) pictures.push_back(std::make_unique<Texture>("killed" + std::to_string(i), ""));
    // Saved "Level" → picture index; -1 leaves the image as it was.
    const std::vector<std::pair<int, int>> cases = {{0, 0}, {2, 0}, {1, 1}, {3, 1}, {4, 2},
                                                    {6, 2}, {5, 3}, {7, 3}, {8, -1}, {-1, -1}};
    for (const auto& [level, picture] : cases) {
        SCOPED_TRACE(level);
        Prefs::SetInt(game::keys::Level, level);
        GameObject* go = engine.CreateGameObject("Killed");
        auto* image = go->AddComponent<Image>();
        // Picture 4 is not in the totalKilled list, so finding it afterwards shows that the
        // component left the sprite alone.
        image->sprite = pictures[4].get();
        auto* killed = go->AddComponent<game::TotalKilledImages>();
        killed->totalKilled = {pictures[0].get(), pictures[1].get(), pictures[2].get(), pictures[3].get()};
        Frames(1);
        EXPECT_EQ(killed->levelvalue, level);
        EXPECT_EQ(image->sprite.get(), pictures[picture < 0 ? 4 : picture].get());
    }
}

TEST_F(DecorationsTest, DelayedPanelAppearsAfterOneSecondAndFreezesTheGame) {
    GameObject* go = Inactive("Delayed");
    auto* delayed = go->AddComponent<game::showDelaypanel>();
    delayed->showobject = Inactive("Panel");
    Frames(1);
    go->SetActive(true);
    EXPECT_TRUE(engine.log().Contains("Showw"));
    // "Showw" contains "Show", so the activation line is the one match here; the second match
    // comes with the panel.
    EXPECT_EQ(engine.log().Count("Show"), 1u) << "only the activation line so far";
    Seconds(0.9f);
    EXPECT_FALSE(delayed->showobject->activeSelf());
    Seconds(0.2f);
    EXPECT_TRUE(delayed->showobject->activeSelf());
    EXPECT_EQ(engine.log().Count("Show"), 2u);
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

}  // namespace
