// Music from notes: pitches, timing, holds and rests, and the faults a piece
// names instead of playing wrong.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/SoundSequence.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Assets.h"

using namespace platform;
using nlohmann::json;

namespace {

// Zero crossings upwards per second over [from, to) seconds: the pitch of a pure tone.
double Pitch(const PcmSound& s, double from, double to) {
    // The window must lie inside the sound, since the indices are not clamped.
    const int a = static_cast<int>(from * s.frequency), b = static_cast<int>(to * s.frequency);
    int ups = 0;
    // Starts at a + 1 because each step looks back one sample. A sample of exactly 0 counts as up
    // only after a negative one, so a cycle counts once and silence gives 0.
    for (int i = a + 1; i < b; ++i) ups += s.samples[i - 1] < 0 && s.samples[i] >= 0 ? 1 : 0;
    // Crossings are whole numbers, so a half-second window resolves steps of 2 Hz; the tolerances
    // in the test allow for that.
    return ups / (to - from);
}

float Peak(const PcmSound& s, double from, double to) {
    float peak = 0;
    for (int i = static_cast<int>(from * s.frequency); i < static_cast<int>(to * s.frequency); ++i)
        peak = std::max(peak, std::fabs(s.samples[i]));
    return peak;
}

TEST(SoundSequence, NotesPlayAtTheirStepsWithTheirPitch) {
    EXPECT_NEAR(SoundSequence::NoteFrequency("A4"), 440.0, 1e-9);
    EXPECT_NEAR(SoundSequence::NoteFrequency("C4"), 261.63, 0.01);
    // A flat and the sharp below it name the same key.
    EXPECT_NEAR(SoundSequence::NoteFrequency("Bb3"), SoundSequence::NoteFrequency("A#3"), 1e-9);
    // 0 is the answer for text that is no note or lies out of range; nothing is thrown at this
    // level.
    EXPECT_EQ(SoundSequence::NoteFrequency("H4"), 0);
    EXPECT_EQ(SoundSequence::NoteFrequency("C9"), 0);

    // 60 bpm, one step a beat: a step is a second.
    const json piece = {{"synth", "sequence"}, {"tempo", 60}, {"stepsPerBeat", 1}, {"sampleRate", 8000},
                        {"order", {0, 1}},
                        {"tracks", {{{"waveform", "sine"}, {"volume", 0.5}, {"gate", 1.0},
                                     {"patterns", {"A4 - . E5", "x4 . . ."}}}}}};
    json good = piece;
    // Replaces the hit pattern, which a sine track does not accept, so that good is a valid piece.
    good["tracks"][0]["patterns"][1] = "A3 . . .";
    const PcmSound s = SoundSynth::Synthesize(good, "sounds/test.json");
    EXPECT_EQ(s.samples.size(), 8u * 8000u) << "two patterns of four one-second steps";
    // The windows keep clear of the step edges, so the start and end of a note do not disturb the
    // count.
    EXPECT_NEAR(Pitch(s, 0.1, 1.9), 440, 3) << "held over two steps";
    EXPECT_LT(Peak(s, 2.05, 2.95), 1e-6f) << "a rest is silent";
    EXPECT_NEAR(Pitch(s, 3.1, 3.6), 659.26, 5);
    EXPECT_NEAR(Pitch(s, 4.1, 4.6), 220, 3);
    EXPECT_LE(Peak(s, 0, 8), 0.5f);

    struct Bad {
        const char* what;
        json piece;
        const char* message;
    };
    // Each copy of the valid piece gets one fault only, so the message can come from nothing else.
    json wrongToken = good, unequal = good, missingPattern = good, hitOnTone = good, tooLong = good,
         listAsWaveform = good;
    listAsWaveform["tracks"][0]["waveform"] = json::array({"E4 . G4 ."});
    wrongToken["tracks"][0]["patterns"][0] = "A4 - . Q5";
    unequal["tracks"][0]["patterns"][1] = "A3 . .";
    // The track has patterns 0 and 1, so index 2 is the first one past the end.
    missingPattern["order"] = {0, 2};
    hitOnTone["tracks"][0]["patterns"][0] = "x . . .";
    tooLong["order"] = json::array();
    // 20 patterns of four one-second steps last 80 s, over the one-minute limit.
    for (int i = 0; i < 20; ++i) tooLong["order"].push_back(0);
    const Bad bads[] = {
        {"a note that is none", wrongToken, "tracks[0]: patterns[0] step 4: 'Q5' is no note"},
        {"patterns of two lengths", unequal, "tracks[0]: patterns[1] has 3 steps where the piece has 4"},
        {"an order past the patterns", missingPattern, "tracks[0]: 'order' plays pattern 2, the track has 2"},
        {"a hit on a tone track", hitOnTone, "'x' is a hit for noise tracks only"},
        {"longer than a minute", tooLong, "the piece lasts 80"},
        {"a waveform that is no name", listAsWaveform, "tracks[0]: 'waveform' must be a name"},
    };
    for (const Bad& b : bads) {
        try {
            SoundSynth::Synthesize(b.piece, "sounds/test.json");
            ADD_FAILURE() << b.what << ": accepted";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << b.what << ": " << e.what();
            // Every fault must also carry the name given to Synthesize, so that an author can tell
            // which sound is meant.
            EXPECT_NE(std::string(e.what()).find("sounds/test.json"), std::string::npos);
        }
    }
}

}  // namespace
