// Sources through the mixer: pitch, volume, the listener volume, looping,
// activation, pausing, and clip references in scene data.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

using namespace platform;

namespace {

// Plays AudioSource components through the AudioMixer of a real Engine and judges the result from
// the samples, by loudness (RMS) and by where the last audible frame lies. Sound moves forward in
// two ways: engine_.Step feeds the NullAudioDevice, which counts and captures what it gets, while
// mixer_.Render hands the samples straight back. Either way the sources advance, so time() and
// isPlaying() are checked after it. Most clips belong to the test that makes them and stay alive
// while a source uses them. The last test takes its clip from scene data instead, through the
// registered field and an AssetContext.
constexpr int kRate = 48000;
// At 48000 Hz one such step is 800 sample frames.
constexpr float kFrame = 1.0f / 60.0f;

// A full-scale sine (RMS 1/sqrt 2) of `seconds`.
std::unique_ptr<AudioClip> Tone(float seconds, float hz = 440.0f, int rate = kRate) {
    // Mono, so one sample is one frame; a fractional count is cut off by the cast.
    std::vector<float> s(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = std::sin(2.0f * 3.14159265f * hz * i / rate);
    return std::make_unique<AudioClip>("tone", 1, rate, std::move(s));
}

// The bounds count samples, not frames: in stereo output, frame n starts at sample 2n.
float Rms(const std::vector<float>& v, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    to = std::min(to, v.size());
    // An empty range gives 0 here rather than dividing 0 by 0 below.
    if (to <= from) return 0;
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(v[i]) * v[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(to - from)));
}

// Interleaved samples after the last audible one, in frames.
std::size_t AudibleFrames(const std::vector<float>& v) {
    // i is one past the sample looked at, so the unsigned counter stops at 0 without wrapping. The
    // division rounds up: if the last audible sample is index 8 (left) or 9 (right), i is 9 or 10
    // and both give 5 frames.
    for (std::size_t i = v.size(); i > 0; --i)
        if (std::fabs(v[i - 1]) > 1e-6f) return (i + 1) / 2;
    return 0;
}

class MixerTest : public ::testing::Test {
protected:
    // With echoLog off the log is still kept, and a test below searches it.
    MixerTest() : engine_(EngineConfig{.echoLog = false}), mixer_(engine_.System<AudioMixer>()) {
        auto device = std::make_unique<NullAudioDevice>(kRate);
        // The raw pointer is taken before the move, because SetDevice takes over ownership.
        // device_ only observes and is good for as long as the mixer holds this device.
        device_ = device.get();
        mixer_.SetDevice(std::move(device));
    }

    AudioSource* Source(const std::function<void(AudioSource&)>& setup = {}) {
        // The object stays detached until setup has run, so the component wakes in EnterScene with
        // its final field values. Entering first would make playOnAwake act before a test could
        // set it.
        GameObject* go = engine_.CreateDetached("Speaker");
        auto* s = go->AddComponent<AudioSource>();
        s->playOnAwake = false;
        // An empty std::function tests false, so Source() without an argument skips this.
        if (setup) setup(*s);
        engine_.EnterScene(go);
        return s;
    }

    // Must stay declared before mixer_: members are initialised in declaration order, and mixer_
    // refers to a system inside this engine.
    Engine engine_;
    AudioMixer& mixer_;
    NullAudioDevice* device_ = nullptr;
};

TEST_F(MixerTest, PitchScalesHowLongAOneShotLasts) {
    auto clip = Tone(0.5f);
    struct Case {
        float pitch;
        float expectedSeconds;
    };
    // The expected length is the clip's 0.5 s divided by the pitch: 0.5 / 2 = 0.25 s and 0.5 / 0.5
    // = 1 s.
    for (const Case c : {Case{1.0f, 0.5f}, Case{2.0f, 0.25f}, Case{0.5f, 1.0f}}) {
        SCOPED_TRACE(c.pitch);
        AudioSource* s = Source([&](AudioSource& a) { a.pitch = c.pitch; });
        // Capturing starts before the play, so the audible length below is measured from the
        // sound's first frame.
        device_->StartCapture();
        s->PlayOneShot(clip.get());
        int frames = 0;
        // The longest case needs about 60 steps; the limit of 200 ends the loop if a sound never
        // finishes.
        while (s->isPlaying() && frames < 200) {
            engine_.Step(kFrame);
            ++frames;
        }
        // The end is only noticed after a whole step, hence one frame of tolerance plus a little
        // for float rounding.
        EXPECT_NEAR(frames * kFrame, c.expectedSeconds, kFrame + 1e-4f);
        // What was heard has the same length, to a few samples.
        EXPECT_NEAR(static_cast<double>(AudibleFrames(device_->captured())), c.expectedSeconds * kRate, 4.0);
        Destroy(s->gameObject());
        // Destroy takes effect at the end of a frame, so this step clears the old speaker away
        // before the next case.
        engine_.Step(kFrame);
    }
}

TEST_F(MixerTest, VolumeMuteAndListenerVolumeScaleWhatIsHeard) {
    auto clip = Tone(1.0f);
    const float full = 1.0f / std::sqrt(2.0f);
    struct Case {
        float volume, scale, listener;
        bool mute, ignoreListener;
        float expected;  // fraction of a full-scale tone's RMS
    };
    // The expected value is volume times scale times listener, with mute forcing 0 and
    // ignoreListener leaving out the last factor: 0.5 * 0.5 * 1 = 0.25, while 0.8 at listener 0
    // stays 0.8 if it is ignored.
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, false, false, 1.0f},   {0.5f, 1.0f, 1.0f, false, false, 0.5f},
        {0.5f, 0.5f, 1.0f, false, false, 0.25f},  {1.0f, 1.0f, 0.3f, false, false, 0.3f},
        {1.0f, 1.0f, 0.0f, false, false, 0.0f},   {0.8f, 1.0f, 0.0f, false, true, 0.8f},
        {1.0f, 1.0f, 1.0f, true, false, 0.0f},    {2.0f, 1.0f, 1.0f, false, false, 1.0f},  // volume caps at 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " scale " << c.scale << " listener " << c.listener
                                        << " mute " << c.mute << " ignore " << c.ignoreListener);
        AudioSource* s = Source([&](AudioSource& a) {
            a.volume = c.volume;
            a.mute = c.mute;
            a.ignoreListenerVolume = c.ignoreListener;
        });
        engine_.SetListenerVolume(c.listener);
        s->PlayOneShot(clip.get(), c.scale);
        // Half of the one-second tone, so the source must still be playing afterwards even when
        // nothing was heard.
        const std::vector<float> out = mixer_.Render(0.5f);
        EXPECT_NEAR(Rms(out), c.expected * full, 0.005f);
        EXPECT_TRUE(s->isPlaying()) << "a muted or silent source still advances and plays on";
        // The sources are not destroyed between cases; the unplayed half second would otherwise
        // sound in the next render.
        s->Stop();
    }
}

TEST_F(MixerTest, AtListenerVolumeZeroOnlySourcesIgnoringItAreHeard) {
    // Different pitches make the powers add up. With equal tones the amplitudes would add and the
    // sum below would not hold.
    auto low = Tone(1.0f, 300.0f), high = Tone(1.0f, 2000.0f);
    AudioSource* music = Source([&](AudioSource& a) {
        a.clip = Ref<AudioClip>(low.get());
        a.ignoreListenerVolume = true;
        a.loop = true;
        a.volume = 0.5f;
    });
    AudioSource* effects = Source([&](AudioSource& a) {
        a.clip = Ref<AudioClip>(high.get());
        a.volume = 0.5f;
    });
    music->Play();
    effects->Play();
    const float both = Rms(mixer_.Render(0.25f));
    engine_.SetListenerVolume(0.0f);
    const float muted = Rms(mixer_.Render(0.25f));
    // Each half-scale sine has a mean square of 0.5 * 0.5 / 2 = 0.125; two give 0.25, whose root
    // is 0.5.
    EXPECT_NEAR(both, 0.5f, 0.005f);  // two uncorrelated half-scale sines
    EXPECT_NEAR(muted, 0.5f / std::sqrt(2.0f), 0.005f);
    // Both renders together cover 0.5 s of a one-second clip, so the effect has not reached its
    // end by itself.
    EXPECT_TRUE(effects->isPlaying()) << "silenced, not stopped";
}

TEST_F(MixerTest, LoopingPlaysOnUntilStoppedAndOnceOtherwise) {
    // 0.1 s at 440 Hz is 44 whole cycles, so the end of a round meets the start of the next
    // without a jump.
    auto clip = Tone(0.1f);
    for (bool looping : {false, true}) {
        SCOPED_TRACE(looping);
        AudioSource* s = Source([&](AudioSource& a) {
            a.clip = Ref<AudioClip>(clip.get());
            a.loop = looping;
        });
        s->Play();
        const std::vector<float> out = mixer_.Render(1.0f);
        const std::size_t heard = AudibleFrames(out);
        if (looping) {
            EXPECT_GT(heard, static_cast<std::size_t>(0.99f * kRate));
            // Half the samples is frame 24000, where the sixth round starts. Silence between
            // rounds would pull the RMS below that of a steady sine.
            EXPECT_NEAR(Rms(out, out.size() / 2), 1.0f / std::sqrt(2.0f), 0.01f);  // no gaps between rounds
            EXPECT_TRUE(s->isPlaying());
            EXPECT_NEAR(s->time(), 0.0f, 1e-3f) << "ten whole rounds end where they began";
            s->Stop();
            EXPECT_FALSE(s->isPlaying());
            EXPECT_EQ(AudibleFrames(mixer_.Render(0.1f)), 0u);
        } else {
            EXPECT_NEAR(static_cast<double>(heard), 0.1 * kRate, 2.0);
            EXPECT_FALSE(s->isPlaying());
        }
    }
}

TEST_F(MixerTest, InactiveOrDisabledSourcesAreSilentAndPlayOnAwakeStartsOnActivation) {
    auto clip = Tone(2.0f);
    AudioSource* s = Source([&](AudioSource& a) {
        a.clip = Ref<AudioClip>(clip.get());
        a.playOnAwake = true;
    });
    EXPECT_TRUE(s->isPlaying());
    EXPECT_GT(Rms(mixer_.Render(0.1f)), 0.5f);

    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    // Exactly zero, not merely quiet: nothing may be mixed in from an inactive source.
    EXPECT_EQ(Rms(mixer_.Render(0.1f)), 0.0f);
    s->Play();  // refused: the object is inactive
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(engine_.log().Contains("cannot play while inactive"));

    s->gameObject()->SetActive(true);  // playOnAwake: plays again from the start
    EXPECT_TRUE(s->isPlaying());
    // 0.1 s had been played before the object was switched off, so a position of 0 shows a
    // restart, not a resume.
    EXPECT_NEAR(s->time(), 0.0f, 1e-6f);
    s->SetEnabled(false);
    EXPECT_EQ(Rms(mixer_.Render(0.1f)), 0.0f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(MixerTest, PauseHoldsThePositionAndTimeScaleZeroDoesNot) {
    auto clip = Tone(1.0f);
    AudioSource* s = Source([&](AudioSource& a) { a.clip = Ref<AudioClip>(clip.get()); });
    s->Play();
    engine_.RunFrames(15, kFrame);
    EXPECT_NEAR(s->time(), 0.25f, 1e-3f);

    s->Pause();
    // A quarter of a second passes while paused, and the position must still be 0.25 s afterwards.
    engine_.RunFrames(15, kFrame);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.25f, 1e-3f);
    s->UnPause();

    engine_.time().timeScale = 0.0f;  // the game's pause: sound goes on
    engine_.RunFrames(15, kFrame);
    // 0.25 s from before the pause plus 15 frames at time scale 0, so playback follows the
    // unscaled frame time.
    EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
}

TEST_F(MixerTest, EngineFramesFeedTheDeviceExactlyTheirDuration) {
    // No source plays, so silence has to be submitted as well. The total must be exact: 60 steps
    // of 800 frames, with no rounding error building up.
    engine_.RunFrames(60, kFrame);
    EXPECT_EQ(device_->framesSubmitted(), static_cast<std::uint64_t>(kRate)) << "one second, no sample lost or doubled";
}

TEST_F(MixerTest, DestroyedClipStopsItsVoices) {
    auto clip = Tone(1.0f);
    AudioSource* s = Source([&](AudioSource& a) { a.clip = Ref<AudioClip>(clip.get()); });
    s->Play();
    s->PlayOneShot(clip.get());
    // The clip goes while both kinds of voice, from Play and from PlayOneShot, are still reading
    // it; the mixer must drop both before the next render.
    clip.reset();
    EXPECT_EQ(Rms(mixer_.Render(0.1f)), 0.0f);
    EXPECT_FALSE(s->isPlaying());
}

// ---- Clip references in scene data ------------------------------------------

struct AssetContext : ReadContext {
    explicit AssetContext(Assets& a) : assets(a) {}
    GameObject& ResolvePath(const std::string& path) override { throw FieldError("no object " + path); }
    Object& ResolveAsset(const std::string& kind, const std::string& name) override {
        try {
            return assets.Get(kind, name);
        } catch (const AssetError& e) {
            // Field readers report faults as FieldError, so the asset's message is passed on under
            // that type and the checks below catch a single kind.
            throw FieldError(e.what());
        }
    }
    // There is no later loading stage here to wait for, so a fixup runs at once.
    void Defer(std::function<void()> fixup) override { fixup(); }
    Assets& assets;
};

TEST_F(MixerTest, SceneDataNamesClipsThatLoadFromTheSoundsFolder) {
    Assets& assets = engine_.System<Assets>();
    assets.SetDataDir(MECHA_TEST_DATA);
    AssetContext ctx(assets);
    const TypeInfo* type = Registry::Instance().Find("AudioSource");
    // ASSERT rather than EXPECT, since the lines below dereference the result.
    ASSERT_NE(type, nullptr);
    ASSERT_NE(type->FindField("clip"), nullptr);
    EXPECT_EQ(type->FindField("clip")->type, "clip");

    AudioSource* s = Source();
    type->FindField("clip")->read(*s, json{{"clip", "beep"}}, ctx);
    ASSERT_TRUE(s->clip);
    EXPECT_EQ(s->clip->frequency(), 48000);
    EXPECT_NEAR(s->clip->length(), 0.25f, 1e-4f);
    // Writing gives back the JSON that was read, so a scene can be saved and loaded again
    // unchanged.
    EXPECT_EQ(type->FindField("clip")->write(*s), (json{{"clip", "beep"}}));

    s->PlayOneShot(s->clip);
    const std::vector<float> out = mixer_.Render(0.25f);
    EXPECT_NEAR(Rms(out), 0.5f / std::sqrt(2.0f), 0.01f);

    // Operations by name reach the asset library too.
    EXPECT_TRUE(s->CallOperation("PlayOneShot", std::string("beep")));
    EXPECT_TRUE(s->isPlaying());

    struct Bad {
        json value;
        const char* message;
    };
    // Three ways to fail: a name with no sound file, a description with a misspelt key, and a bare
    // string where an object is expected.
    for (const Bad& bad : {Bad{json{{"clip", "nothing"}}, "neither sounds/nothing.wav nor sounds/nothing.json"},
                           Bad{json{{"clip", "typo"}}, "sounds/typo.json: unknown key 'duraton'"},
                           Bad{json("beep"), "expected null or {\"clip\": \"Name\"}"}}) {
        try {
            type->FindField("clip")->read(*s, bad.value, ctx);
            // Records the failure without leaving the test, so the remaining bad values are still
            // tried.
            ADD_FAILURE() << "accepted " << bad.value.dump();
        } catch (const FieldError& e) {
            EXPECT_NE(std::string(e.what()).find(bad.message), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(s->clip->name(), "beep") << "a failed read leaves the field as it was";
}

}  // namespace
