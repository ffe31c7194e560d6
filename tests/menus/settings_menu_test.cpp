// The settings menu wired as the game wires it: the music slider saving and
// applying the volume, the mute toggle, the sound-effect check, the quality
// buttons, click players, pause, and sources that ignore the global volume.
#include <cmath>
#include <vector>

#include "menus/AudioOnOff.h"
#include "menus/MenuFixture.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

using namespace menustest;

namespace {

// The root mean square measures loudness whatever the sign of the samples: 0.5 and -0.5 give 0.5,
// where a plain average would give 0. An empty buffer counts as silence, which also avoids
// dividing by zero.
float Rms(const std::vector<float>& v) {
    double sum = 0;
    for (float s : v) sum += static_cast<double>(s) * s;
    return v.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(v.size())));
}

using SettingsMenuTest = MenuTest;

// With nothing saved the volume is 0, and the sources play on at that volume instead of being
// stopped, so a later move of the slider is heard at once.
TEST_F(SettingsMenuTest, OnAFreshInstallTheMusicIsSilentUntilTheSliderMoves) {
    LoadMenu();
    engine.Step(kFrame);
    Slider& slider = At<Slider>("/Canvas/MusicSlider");
    EXPECT_EQ(slider.value(), 0.0f);
    for (const char* music : {"/MenuMusic", "/Ambience", "/LevelMusic"}) {
        EXPECT_EQ(Source(music).volume, 0.0f) << music;
        EXPECT_TRUE(Source(music).isPlaying()) << music << " plays, unheard";
    }
    EXPECT_FALSE(Prefs::HasKey("MusicSensitivity")) << "showing the volume saves nothing";

    // Each move saves and applies at once, through the slider's scene binding.
    for (float v : {0.6f, 0.2f}) {
        // The second value is lower than the first, so a volume that was added up (0.8) or only
        // ever raised (0.6) would fail here.
        slider.SetValue(v);
        EXPECT_FLOAT_EQ(Prefs::GetFloat("MusicSensitivity"), v);
        EXPECT_FLOAT_EQ(Source("/MenuMusic").volume, v);
        EXPECT_FLOAT_EQ(Source("/Ambience").volume, v);
    }
    EXPECT_EQ(Source("/LevelMusic").volume, 0.0f) << "not on the slider's list: it takes the volume when created";
}

// The saved volume arrives at two moments: the level music has it as soon as the scene is loaded,
// while the sources on the slider's list keep their 1.0 until the first frame has run.
TEST_F(SettingsMenuTest, TheSavedVolumeReachesTheSliderAndEveryMusicSource) {
    Prefs::SetFloat("MusicSensitivity", 0.7f);
    LoadMenu();
    EXPECT_FLOAT_EQ(Source("/LevelMusic").volume, 0.7f) << "taken on creation";
    EXPECT_EQ(Source("/MenuMusic").volume, 1.0f) << "the slider's sources wait for its first frame";

    engine.Step(kFrame);
    EXPECT_FLOAT_EQ(At<Slider>("/Canvas/MusicSlider").value(), 0.7f);
    EXPECT_FLOAT_EQ(Source("/MenuMusic").volume, 0.7f);
    EXPECT_FLOAT_EQ(Source("/Ambience").volume, 0.7f);
}

TEST_F(SettingsMenuTest, AMoveInTheMenusFirstFrameIsKept) {
    LoadMenu();
    // Nothing is saved yet, so the start-up that runs in the next step would show 0, as on a fresh
    // install, if this move had not already been stored.
    At<Slider>("/Canvas/MusicSlider").SetValue(0.4f);  // before the menu's first Start
    EXPECT_FLOAT_EQ(Prefs::GetFloat("MusicSensitivity"), 0.4f);
    engine.Step(kFrame);
    EXPECT_FLOAT_EQ(At<Slider>("/Canvas/MusicSlider").value(), 0.4f);
    EXPECT_FLOAT_EQ(Source("/MenuMusic").volume, 0.4f);
}

TEST_F(SettingsMenuTest, SoundToggleTwiceReturnsToFullVolumeWithTheOnIcon) {
    LoadMenu();
    engine.Step(kFrame);
    // These references stay good while the icons are switched on and off, since hiding an object
    // does not remove it.
    auto& toggle = At<game::AudioOnOff>("/Canvas/SoundButton");
    GameObject& on = At("/Canvas/SoundButton/On");
    GameObject& off = At("/Canvas/SoundButton/Off");
    EXPECT_TRUE(on.activeSelf());
    EXPECT_FALSE(off.activeSelf()) << "the off icon is hidden at start";

    Button& button = At<Button>("/Canvas/SoundButton");
    button.Press();
    EXPECT_TRUE(toggle.muted);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_FALSE(on.activeSelf());
    EXPECT_TRUE(off.activeSelf());

    button.Press();
    EXPECT_FALSE(toggle.muted);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_TRUE(on.activeSelf());
    EXPECT_FALSE(off.activeSelf());
    // The mute lasts only as long as the menu: no key named "muted" is written for the next start.
    EXPECT_FALSE(Prefs::HasKey("muted"));
}

TEST_F(SettingsMenuTest, TheEffectStartsOnlyWhenTheSavedFlagIsOne) {
    // A missing key and a stored 0 are separate cases that must both stay silent. The 2 shows that
    // the flag has to be exactly 1, not merely different from zero.
    struct Case {
        bool stored;
        int flag;
        bool plays;
    };
    for (const Case c : {Case{false, 0, false}, Case{true, 0, false}, Case{true, 2, false}, Case{true, 1, true}}) {
        Prefs::Use(nullptr);
        if (c.stored) Prefs::SetInt("SFXPlayerActive", c.flag);
        LoadMenu();
        // Its source is set to play on activation: the check still decides.
        EXPECT_EQ(Source("/Sfx").isPlaying(), c.plays) << "stored " << c.stored << " flag " << c.flag;
        engine.Step(kFrame);
        // Asked again after the first frame, so a source that was silent right after loading
        // cannot start late, and one that was playing is not cut off.
        EXPECT_EQ(Source("/Sfx").isPlaying(), c.plays) << "stored " << c.stored << " flag " << c.flag;
    }
}

TEST_F(SettingsMenuTest, QualityButtonSetsTheLevelAndClicks) {
    LoadMenu();
    engine.Step(kFrame);
    // If the level were 4 already, or the speaker already playing, the checks after the press
    // would pass without the button doing anything.
    ASSERT_NE(QualitySettings::GetQualityLevel(), 4);
    ASSERT_FALSE(Source("/Speaker").isPlaying());
    At<Button>("/Canvas/QualityHigh").Press();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 4);
    EXPECT_TRUE(Source("/Speaker").isPlaying());
    engine.RunSeconds(0.1f, kFrame);
    EXPECT_FALSE(Source("/Speaker").isPlaying()) << "the click plays once";
}

TEST_F(SettingsMenuTest, ClickPlayersPlayTheirClip) {
    LoadMenu();
    engine.Step(kFrame);
    // Drops the lines logged while loading, so that the single line counted below comes from the
    // press.
    engine.log().Clear();
    At<Button>("/Canvas/Back").Press();
    EXPECT_TRUE(Source("/Speaker").isPlaying());
    // ASSERT rather than EXPECT, because calling front() on an empty list is undefined.
    ASSERT_EQ(engine.log().Lines().size(), 1u);
    EXPECT_EQ(engine.log().Lines().front().text, "sound");

    ASSERT_FALSE(Source("/Canvas/Next").isPlaying());
    At<Button>("/Canvas/Next").Press();
    EXPECT_TRUE(Source("/Canvas/Next").isPlaying()) << "its own source";
}

TEST_F(SettingsMenuTest, PauseSilencesAllButTheSourcesThatIgnoreTheGlobalVolume) {
    // At full volume the menu music would be loud, so its silence under the pause comes from the
    // global volume and not from the 0 of a fresh install.
    Prefs::SetFloat("MusicSensitivity", 1.0f);
    LoadMenu();
    EXPECT_TRUE(Source("/PauseDialog/DialogMusic").ignoreListenerVolume) << "set on creation";
    engine.Step(kFrame);
    EXPECT_TRUE(Source("/Fanfare").ignoreListenerVolume) << "set before the first frame";
    for (const char* other : {"/MenuMusic", "/Radio", "/Speaker"}) EXPECT_FALSE(Source(other).ignoreListenerVolume) << other;

    At<Button>("/Canvas/Pause").Press();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(AudioListener::volume(), 0.0f);

    // The mixer is asked for 0.1 seconds of sound directly, with no engine step, so the stopped
    // time scale does not matter here.
    AudioMixer& mixer = engine.System<AudioMixer>();
    EXPECT_GT(Rms(mixer.Render(0.1f)), 0.1f) << "the pause dialogue's music plays on";
    // Switches off the two sources that ignore the global volume. What remains goes through a
    // listener volume of 0, so the result must be exactly 0 and not just quiet.
    At("/PauseDialog").SetActive(false);
    At("/Fanfare").SetActive(false);
    EXPECT_EQ(Rms(mixer.Render(0.1f)), 0.0f) << "everything else is silent";
}

TEST_F(SettingsMenuTest, MusicControllerFollowsItsSliderEveryFrame) {
    LoadMenu();
    engine.Step(kFrame);
    EXPECT_FLOAT_EQ(Source("/Radio").volume, 0.25f);
    At<Slider>("/Canvas/RadioSlider").SetValue(0.8f);
    // The frame is part of the check: this controller copies its slider's value as frames run,
    // unlike the music slider, which applies its value inside SetValue.
    engine.Step(kFrame);
    EXPECT_FLOAT_EQ(Source("/Radio").volume, 0.8f);
}

}  // namespace
