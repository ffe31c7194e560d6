// The statistics accessor: counters add, choices replace, absent keys read 0,
// the coin balance goes below zero unhindered, and the first accessor created
// is the shared one.
#include <climits>
#include <functional>

#include "menus/MenuFixture.h"
#include "menus/playerPreferenceManagerScript.h"
#include "platform/core/Registry.h"

using namespace menustest;
using game::playerPreferenceManagerScript;

namespace {

// Gives each test one accessor, the first one created, so that it is also the shared instance. The
// engine owns the object, so p must not be used once its game object has been destroyed.
class StatisticsTest : public MenuTest {
protected:
    playerPreferenceManagerScript& p = *engine.CreateGameObject("Prefs")->AddComponent<playerPreferenceManagerScript>();
};

TEST_F(StatisticsTest, EachKeyNameIsTheDefaultOfItsSameNamedField) {
    const TypeInfo& type = p.type();
    // The count is fixed, so adding or removing a field fails here until the number is changed
    // with it. Each field's default is its own name, and that text is the key its value is stored
    // under.
    ASSERT_EQ(type.fields.size(), 21u);
    for (const FieldInfo& f : type.fields) EXPECT_EQ(f.defaultValue, f.name) << f.name;
    EXPECT_EQ(p.totalGolds, "totalGolds");
    EXPECT_EQ(p.MusicSensitivity, "MusicSensitivity");
}

// Every int accessor pair: what two writes of 5 and 7 leave, from an absent key.
TEST_F(StatisticsTest, CountersAddAndChoicesReplace) {
    using P = playerPreferenceManagerScript;
    // One row for each int pair. The std::function members hold pointers to member functions and
    // take the accessor as their first argument, which is why they are called as set(p, 5) and
    // get(p). After writes of 5 and 7 a counter holds 12, while a choice holds the last value, 7.
    struct Case {
        const char* key;
        std::function<void(P&, int)> set;
        std::function<int(const P&)> get;
        int afterTwoWrites;
    };
    const Case cases[] = {
        {"pistolSelectIndex", &P::SetpistolSelectIndex, &P::GetpistolSelectIndex, 7},
        {"heavySelectIndex", &P::SetheavySelectIndex, &P::GetheavySelectIndex, 7},
        {"exHeavySelectIndex", &P::SetexHeavySelectIndex, &P::GetexHeavySelectIndex, 7},
        {"totalGolds", &P::SetTotalGolds, &P::GetTotalGolds, 12},
        {"totalHealth", &P::SettotalHealth, &P::GettotalHealth, 12},
        {"totalDeaths", &P::SetTotalDeaths, &P::GetTotalDeaths, 12},
        {"totalScore", &P::SetTotalScore, &P::GetTotalScore, 12},
        {"totalPlatinum", &P::SetTotalPlatinum, &P::GetTotalPlatinum, 12},
        {"totalLevel", &P::SetTotalLevels, &P::GetTotalLevels, 12},
        {"handGunPurchase", &P::SethandGunPurchase, &P::GethandGunPurchase, 7},
        {"assult1GunPurchase", &P::Setassult1GunPurchase, &P::Getassult1GunPurchase, 7},
        {"assult2GunPurchase", &P::Setassult2GunPurchase, &P::Getassult2GunPurchase, 7},
        {"assult3GunPurchase", &P::Setassult3GunPurchase, &P::Getassult3GunPurchase, 7},
        {"InputType", &P::setInput, &P::getInput, 7},
        {"TouchSensitivity", &P::setTouchSensitivity, &P::getTouchSensitivity, 7},
        {"GyroSensitivity", &P::setGyroSensitivity, &P::getGyroSensitivity, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.get(p), 0) << c.key << " absent";
        c.set(p, 5);
        c.set(p, 7);
        // Read once from the store and once through the getter, so a setter and getter that agreed
        // on a wrong key would still fail.
        EXPECT_EQ(Prefs::GetInt(c.key), c.afterTwoWrites) << c.key;
        EXPECT_EQ(c.get(p), c.afterTwoWrites) << c.key;
    }

    // Takes no amount: each call adds one, so two calls leave 2.
    p.SetTimesPlayed();
    p.SetTimesPlayed();
    EXPECT_EQ(Prefs::GetInt("timesPlayedString"), 2);
    EXPECT_EQ(p.GetTimesPLayed(), 2);

    // Floats: the slide value adds, the sensitivities replace.
    EXPECT_EQ(p.GetSlideValue(), 0.0f);
    // Adding gives 0.25 + 0.5 = 0.75, where replacing would leave 0.5, as it does for the music
    // sensitivity below.
    p.SetSlideValue(0.25f);
    p.SetSlideValue(0.5f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("slidevalue"), 0.75f);
    p.setMusicSensitivity(0.25f);
    p.setMusicSensitivity(0.5f);
    p.setSoundSensitivity(0.3f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("MusicSensitivity"), 0.5f);
    EXPECT_FLOAT_EQ(p.getMusicSensitivity(), 0.5f);
    EXPECT_FLOAT_EQ(p.getSoundSensitivity(), 0.3f);
}

TEST_F(StatisticsTest, CoinsRaiseTheScoreToo) {
    Prefs::SetInt("totalScore", 10);
    // The 50 coins are added to the stored score of 10, giving 60, and are also counted under a
    // key of their own.
    p.SetTotalCoins(50);
    EXPECT_EQ(p.GetTotalCoins(), 50);
    EXPECT_EQ(p.GetTotalScore(), 60);
    EXPECT_EQ(p.GetTotalGolds(), 0) << "coins are not the balance";
}

TEST_F(StatisticsTest, SpendingGoesBelowZeroAndHugeSumsStopAtTheIntRange) {
    // The setter adds its argument to the stored balance. 20000 - 30000 gives -10000 with no floor
    // at zero, while INT_MAX - 5 + 200 would overflow and is held at INT_MAX. INT_MAX + INT_MIN is
    // -1, which fits and must not be clamped.
    struct Case {
        int stored, delta, left;
    };
    for (const Case c : {Case{30000, -30000, 0}, Case{20000, -30000, -10000}, Case{INT_MAX - 5, 200, INT_MAX},
                         Case{INT_MIN + 5, -200, INT_MIN}, Case{INT_MAX, INT_MIN, -1}}) {
        Prefs::SetInt("totalGolds", c.stored);
        p.SetTotalGolds(c.delta);
        EXPECT_EQ(p.GetTotalGolds(), c.left) << c.stored << " + " << c.delta;
    }
}

TEST_F(StatisticsTest, AScenePointsAnAccessorAtItsOwnKey) {
    // The field holds the name of the key and is read when the setter runs, so changing it on a
    // live accessor redirects the next write and leaves the default key untouched.
    p.totalGolds = "eventGolds";
    p.SetTotalGolds(40);
    EXPECT_EQ(Prefs::GetInt("eventGolds"), 40);
    EXPECT_FALSE(Prefs::HasKey("totalGolds"));
}

TEST_F(StatisticsTest, TheFirstLiveAccessorIsTheInstance) {
    ASSERT_EQ(playerPreferenceManagerScript::instance.get(), &p);
    engine.CreateGameObject("More")->AddComponent<playerPreferenceManagerScript>();
    EXPECT_EQ(playerPreferenceManagerScript::instance.get(), &p) << "first created wins";

    // One removed with its scene counts as none: the next created takes over.
    Destroy(p.gameObject());
    engine.Step(kFrame);
    EXPECT_FALSE(playerPreferenceManagerScript::instance);
    EXPECT_THROW(playerPreferenceManagerScript::instance->SetTotalGolds(1), MissingReference);
    auto* third = engine.CreateGameObject("Next")->AddComponent<playerPreferenceManagerScript>();
    EXPECT_EQ(playerPreferenceManagerScript::instance.get(), third);
}

// Buttons and the automation interface reach the setters by name.
TEST_F(StatisticsTest, SettersAreOperations) {
    // Operations are found by the exact spelling of the method, including its capitals, and return
    // true when they ran. The three calls cover an int argument, a float argument and none.
    EXPECT_TRUE(p.CallOperation("SetTotalGolds", 300));
    EXPECT_TRUE(p.CallOperation("setMusicSensitivity", 0.4f));
    EXPECT_TRUE(p.CallOperation("SetTimesPlayed"));
    EXPECT_EQ(p.GetTotalGolds(), 300);
    EXPECT_FLOAT_EQ(p.getMusicSensitivity(), 0.4f);
    EXPECT_EQ(p.GetTimesPLayed(), 1);
}

}  // namespace
