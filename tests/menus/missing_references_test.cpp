// A menu wired wrongly in the scene: every fault is logged with the object,
// component and hook, and the rest of the menu goes on working.
#include "menus/AudioOnOff.h"
#include "menus/MenuFixture.h"
#include "menus/OverRideAudioListener.h"
#include "menus/QualitySetting.h"
#include "menus/menuSettingManagerScript.h"
#include "menus/playerPreferenceManagerScript.h"

using namespace menustest;

namespace {

using MissingReferencesTest = MenuTest;

TEST_F(MissingReferencesTest, AreLoggedAndTheRestOfTheMenuGoesOn) {
    GameObject* prefs = engine.CreateGameObject("Prefs");
    prefs->AddComponent<game::playerPreferenceManagerScript>();
    GameObject* music = engine.CreateGameObject("Music");
    auto* source = music->AddComponent<AudioSource>();
    GameObject* plain = engine.CreateGameObject("Plain");
    GameObject* gone = engine.CreateGameObject("Gone");

    auto* settings = engine.CreateGameObject("Settings")->AddComponent<game::menuSettingManagerScript>();
    settings->preferenceManager = prefs;
    settings->audioSourcesUsed = {gone, music, nullptr, plain};
    auto* toggle = engine.CreateGameObject("Toggle")->AddComponent<game::AudioOnOff>();
    auto* quality = engine.CreateGameObject("Quality")->AddComponent<game::QualitySetting>();
    engine.CreateGameObject("Dialog")->AddComponent<game::OverRideAudioListener>();
    EXPECT_TRUE(Logged("exception in Awake of OverRideAudioListener on /Dialog: child index 0 out of range"));

    Destroy(gone);
    engine.Step(kFrame);
    EXPECT_TRUE(Logged("exception in Start of menuSettingManagerScript on /Settings: unassigned GameObject reference"))
        << "no slider";
    EXPECT_TRUE(Logged("exception in Start of AudioOnOff on /Toggle: unassigned GameObject reference"));

    // Every source present gets its volume; each missing one is named.
    source->volume = 1;
    EXPECT_FALSE(settings->CallOperation("SetvolumeOfAudioSources", 0.5f));
    EXPECT_EQ(source->volume, 0.5f);
    EXPECT_TRUE(Logged("audioSourcesUsed[0]: removed GameObject reference dereferenced; "
                       "audioSourcesUsed[2]: unassigned GameObject reference dereferenced; "
                       "audioSourcesUsed[3]: no AudioSource on /Plain"));

    EXPECT_FALSE(toggle->CallOperation("SoundMethod"));
    EXPECT_EQ(AudioListener::volume(), 1.0f);

    // Without its speaker the quality button still changes the level.
    EXPECT_FALSE(quality->CallOperation("SetQuality", 1));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_TRUE(Logged("exception in SetQuality of QualitySetting on /Quality"));

    engine.Step(kFrame);  // and the frame loop runs on
}

}  // namespace
