// Sound files: WAV parsing, synthesised definitions, and the "clip" asset kind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundSynth.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"

using namespace platform;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low byte first, as WAV needs, whatever the host's byte order; bits above the 16th are
// dropped. 0xFFFE becomes FE FF.
void Put16(Bytes& b, unsigned v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Copies exactly four characters, so the tag must have at least four; "fmt " carries its space for
// that reason, and the terminator is left out.
void PutTag(Bytes& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// A WAV file written field by field, independently of the parser.
Bytes Wav(unsigned formatTag, unsigned channels, unsigned rate, unsigned bits, const Bytes& data, bool extensible = false,
          bool extraChunk = false) {
    Bytes fmt;
    // An extensible header carries 0xFFFE here and the real format tag further down, at the start
    // of the sub-format.
    Put16(fmt, extensible ? 0xFFFE : formatTag);
    Put16(fmt, channels);
    Put32(fmt, rate);
    // Bytes per second, then bytes per frame: 22050 Hz mono at 16 bits gives 44100 and 2.
    Put32(fmt, rate * channels * bits / 8);
    Put16(fmt, channels * bits / 8);
    Put16(fmt, bits);
    if (extensible) {
        // Size of the extension that follows: 2 bytes of valid bits, 4 of speaker mask and 16 of
        // sub-format make 22.
        Put16(fmt, 22);
        Put16(fmt, bits);
        Put32(fmt, channels == 2 ? 3 : 4);
        Put16(fmt, formatTag);  // sub-format GUID: the tag, then the fixed tail
        const std::uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        fmt.insert(fmt.end(), tail, tail + 14);
    }
    Bytes body;
    PutTag(body, "WAVE");
    PutTag(body, "fmt ");
    Put32(body, static_cast<std::uint32_t>(fmt.size()));
    body.insert(body.end(), fmt.begin(), fmt.end());
    if (extraChunk) {  // an odd-sized chunk the reader must skip, pad byte included
        PutTag(body, "LIST");
        // The size leaves out the pad byte, so 3 is claimed and 4 bytes are written. A reader that
        // goes by the size alone would look for the next tag one byte early.
        Put32(body, 3);
        body.insert(body.end(), {'a', 'b', 'c', 0});
    }
    PutTag(body, "data");
    // No pad byte is added after the data, so callers pass an even number of bytes.
    Put32(body, static_cast<std::uint32_t>(data.size()));
    body.insert(body.end(), data.begin(), data.end());
    Bytes file;
    PutTag(file, "RIFF");
    Put32(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

Bytes Pcm16(std::initializer_list<int> values) {
    Bytes b;
    // Going through int16_t and then uint16_t keeps the two's complement bits: -32768 is 0x8000
    // and is written as 00 80.
    for (int v : values) Put16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    return b;
}
Bytes Float32(std::initializer_list<float> values) {
    Bytes b;
    for (float v : values) {
        std::uint32_t u;
        std::memcpy(&u, &v, 4);
        Put32(b, u);
    }
    return b;
}

TEST(WavFile, DecodesEachSupportedLayout) {
    struct Case {
        const char* what;
        Bytes file;
        int channels, rate;
        std::vector<float> expected;
    };
    // Integer samples are divided by half their range, so 32767 stays just under 1 while the
    // lowest value is exactly -1. 8-bit data is unsigned around 128: 192 gives 64 / 128 = 0.5. The
    // 24-bit bytes 00 00 40 are 0x400000, and over 0x800000 that is 0.5. The first row also has
    // the odd-sized chunk.
    const Case cases[] = {
        {"16-bit mono", Wav(1, 1, 22050, 16, Pcm16({0, 16384, -32768, 32767}), false, true), 1, 22050,
         {0.0f, 0.5f, -1.0f, 32767 / 32768.0f}},
        {"float stereo", Wav(3, 2, 48000, 32, Float32({0.25f, -0.75f, 1.0f, 0.0f})), 2, 48000, {0.25f, -0.75f, 1.0f, 0.0f}},
        {"8-bit mono", Wav(1, 1, 8000, 8, Bytes{128, 255, 0, 192}), 1, 8000, {0.0f, 127 / 128.0f, -1.0f, 0.5f}},
        {"24-bit mono", Wav(1, 1, 44100, 24, Bytes{0x00, 0x00, 0x40, 0x00, 0x00, 0x80}), 1, 44100, {0.5f, -1.0f}},
        {"extensible 16-bit stereo", Wav(1, 2, 44100, 16, Pcm16({8192, -8192}), true), 2, 44100, {0.25f, -0.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PcmSound pcm = ParseWav(c.file, "sounds/test.wav");
        EXPECT_EQ(pcm.channels, c.channels);
        EXPECT_EQ(pcm.frequency, c.rate);
        ASSERT_EQ(pcm.samples.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_FLOAT_EQ(pcm.samples[i], c.expected[i]) << i;
    }
}

TEST(WavFile, RejectsBrokenFilesNamingTheFileAndTheFault) {
    const Bytes good = Wav(1, 1, 22050, 16, Pcm16({1, 2, 3, 4}));
    Bytes truncated(good.begin(), good.end() - 3);
    Bytes notRiff = good;
    std::memcpy(notRiff.data(), "RIFX", 4);
    Bytes noFormat;
    PutTag(noFormat, "RIFF");
    Put32(noFormat, 12);
    PutTag(noFormat, "WAVE");
    PutTag(noFormat, "data");
    Put32(noFormat, 0);
    const float nan = std::nanf("");

    struct Case {
        Bytes file;
        const char* message;
    };
    // In the stereo row three 16-bit values make 6 bytes, which is one and a half frames of 4.
    const Case cases[] = {
        {Bytes(good.begin(), good.begin() + 10), "too short to be a WAV file"},
        {notRiff, "not a RIFF/WAVE file"},
        {truncated, "chunk 'data' claims 8 bytes but only 5 remain"},
        {noFormat, "data chunk comes before the fmt chunk"},
        {Wav(2, 1, 22050, 4, Bytes{1, 2}), "unsupported sample format (format tag 2, 4 bits)"},
        {Wav(1, 3, 22050, 16, Pcm16({1, 2, 3})), "3 channels; only mono and stereo"},
        {Wav(1, 2, 22050, 16, Pcm16({1, 2, 3})), "not a whole number of 4-byte frames"},
        {Wav(3, 1, 22050, 32, Float32({0.5f, nan})), "sample 1 is not a finite number"},
    };
    for (const Case& c : cases) {
        try {
            ParseWav(c.file, "sounds/broken.wav");
            ADD_FAILURE() << "accepted a file that should fail with: " << c.message;
        } catch (const AssetError& e) {
            const std::string what = e.what();
            // rfind from position 0 matches at the start or not at all, so the message has to
            // begin with the file name.
            EXPECT_EQ(what.rfind("sounds/broken.wav: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

// Frequency from rising zero crossings.
double MeasuredFrequency(const PcmSound& pcm) {
    // A steady wave rises through zero once a cycle, so the count over the length in seconds is
    // the frequency. One crossing lost at the edge of a 0.4 s tone costs 2.5 Hz, which the
    // tolerance of 5 Hz covers. The sound must not be empty, or the division has no meaningful
    // result.
    int crossings = 0;
    for (std::size_t i = 1; i < pcm.samples.size(); ++i)
        if (pcm.samples[i - 1] < 0 && pcm.samples[i] >= 0) ++crossings;
    return crossings / (static_cast<double>(pcm.samples.size()) / pcm.frequency);
}
// Largest absolute value in the range from `from` up to but not including `to`. The default
// SIZE_MAX is cut to the sample count, and an empty range gives 0.
float Peak(const PcmSound& pcm, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    const std::size_t end = std::min(to, pcm.samples.size());
    float p = 0;
    for (std::size_t i = from; i < end; ++i) p = std::max(p, std::fabs(pcm.samples[i]));
    return p;
}

TEST(SoundSynth, TonesSweepsAndNoiseFollowTheirParameters) {
    using nlohmann::json;
    const PcmSound tone = SoundSynth::Synthesize(
        json{{"synth", "tone"}, {"frequency", 500}, {"duration", 0.4}, {"volume", 0.6}, {"sampleRate", 48000}}, "t");
    EXPECT_EQ(tone.frequency, 48000);
    EXPECT_EQ(tone.samples.size(), 19200u);
    EXPECT_NEAR(MeasuredFrequency(tone), 500.0, 5.0);
    EXPECT_NEAR(Peak(tone), 0.6f, 0.001f);

    // Envelope: silent at both ends, full in the middle.
    const PcmSound shaped = SoundSynth::Synthesize(
        json{{"synth", "tone"}, {"waveform", "square"}, {"frequency", 100}, {"duration", 1.0}, {"attack", 0.1}, {"decay", 0.5}},
        "t");
    // The sound lasts 1 s, so the rate is also the sample count and fractions of it are times in
    // seconds. A square wave stays at full height, so its peak reads the envelope directly: 10 ms
    // into a 100 ms attack that is 0.1, and 10 ms before the end of the decay it is 0.02.
    const std::size_t rate = static_cast<std::size_t>(shaped.frequency);
    EXPECT_LT(Peak(shaped, 0, rate / 100), 0.11f);                         // first 10 ms of a 100 ms attack
    EXPECT_FLOAT_EQ(Peak(shaped, rate / 5, rate / 2), 1.0f);                 // sustain
    EXPECT_LT(Peak(shaped, rate - rate / 100), 0.03f);                     // last 10 ms of a 500 ms decay
    EXPECT_NEAR(Peak(shaped, rate * 3 / 4 - 100, rate * 3 / 4 + 100), 0.5f, 0.01f);  // halfway through the decay

    // A sweep rises: more crossings in its second half.
    const PcmSound sweep = SoundSynth::Synthesize(
        json{{"synth", "sweep"}, {"frequency", 200}, {"frequencyEnd", 2000}, {"duration", 1.0}}, "t");
    // The copies keep the rate, so each half can be measured on its own: resize keeps the front
    // and erase drops it. The frequency climbs evenly and passes 1100 Hz at the middle.
    PcmSound first = sweep, second = sweep;
    first.samples.resize(sweep.samples.size() / 2);
    second.samples.erase(second.samples.begin(), second.samples.begin() + static_cast<long>(sweep.samples.size() / 2));
    EXPECT_NEAR(MeasuredFrequency(first), 650.0, 20.0);   // mean of 200..1100
    EXPECT_NEAR(MeasuredFrequency(second), 1550.0, 20.0);  // mean of 1100..2000

    const json noiseDef = {{"synth", "noise"}, {"duration", 0.2}, {"seed", 7}};
    const PcmSound a = SoundSynth::Synthesize(noiseDef, "n"), b = SoundSynth::Synthesize(noiseDef, "n");
    json other = noiseDef;
    other["seed"] = 8;
    // The same seed must give the same noise, sample for sample, and another seed a different one.
    EXPECT_EQ(a.samples, b.samples);
    EXPECT_NE(a.samples, SoundSynth::Synthesize(other, "n").samples);
    double sum = 0, squares = 0;
    for (float v : a.samples) sum += v, squares += static_cast<double>(v) * v;
    EXPECT_NEAR(sum / a.samples.size(), 0.0, 0.02);
    // The root mean square of values spread evenly over -1..1 is 1 / sqrt(3), about 0.577; noise
    // at half that height would give 0.289.
    EXPECT_NEAR(std::sqrt(squares / a.samples.size()), 1.0 / std::sqrt(3.0), 0.02);  // uniform in -1..1
}

TEST(SoundSynth, RejectsBadDefinitionsNamingTheKey) {
    using nlohmann::json;
    struct Case {
        json def;
        const char* message;
    };
    // In the envelope row, attack and decay take 0.1 s each but the sound lasts 0.1 s, so they do
    // not fit.
    const Case cases[] = {
        {json::array(), "must be a JSON object"},
        {json{{"frequency", 440}, {"duration", 1}}, "'synth' is missing"},
        {json{{"synth", "chirp"}, {"duration", 1}}, "unknown synth 'chirp'"},
        {json{{"synth", "tone"}, {"frequency", 440}, {"duration", 1}, {"volum", 1}}, "unknown key 'volum'"},
        {json{{"synth", "tone"}, {"frequency", 440}, {"duration", -1}}, "'duration' must be above 0"},
        {json{{"synth", "tone"}, {"frequency", 440}}, "'duration' is missing"},
        {json{{"synth", "tone"}, {"frequency", 30000}, {"duration", 1}}, "'frequency' must be above 0 and at most 22050"},
        {json{{"synth", "tone"}, {"frequency", "high"}, {"duration", 1}}, "'frequency' must be a number, got \"high\""},
        {json{{"synth", "tone"}, {"frequency", 440}, {"duration", 1}, {"volume", 1.5}}, "'volume' must be at least 0"},
        {json{{"synth", "tone"}, {"frequency", 440}, {"duration", 0.1}, {"attack", 0.1}, {"decay", 0.1}},
         "'attack' + 'decay'"},
        {json{{"synth", "sweep"}, {"frequency", 440}, {"duration", 1}}, "'frequencyEnd' is missing"},
        {json{{"synth", "noise"}, {"frequency", 440}, {"duration", 1}}, "'frequency' does not apply to noise"},
        {json{{"synth", "tone"}, {"waveform", "pulse"}, {"frequency", 440}, {"duration", 1}}, "unknown waveform 'pulse'"},
    };
    for (const Case& c : cases) {
        try {
            SoundSynth::Synthesize(c.def, "sounds/bad.json");
            ADD_FAILURE() << "accepted " << c.def.dump();
        } catch (const AssetError& e) {
            const std::string what = e.what();
            EXPECT_EQ(what.rfind("sounds/bad.json: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

TEST(ClipAssets, LoadWavOrDefinitionByNameAndReportWhatIsMissing) {
    const auto dir = std::filesystem::temp_directory_path() / ("mecha_clip_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sounds");
    {
        const Bytes wav = Wav(1, 2, 32000, 16, Pcm16({16384, -16384, 0, 0}));
        // Binary mode keeps newline bytes among the samples from being changed on some platforms.
        // The temporary stream closes at the end of the statement, so the file is complete before
        // it is loaded.
        std::ofstream(dir / "sounds" / "step.wav", std::ios::binary).write(reinterpret_cast<const char*>(wav.data()),
                                                                          static_cast<std::streamsize>(wav.size()));
        std::ofstream(dir / "sounds" / "bad.json") << "{\"synth\": \"tone\",";
    }
    Engine engine(EngineConfig{.echoLog = false});
    Assets& assets = engine.System<Assets>();
    assets.SetDataDir(dir);

    auto& step = assets.Get<AudioClip>("clip", "step");
    EXPECT_EQ(step.name(), "step");
    EXPECT_EQ(step.channels(), 2);
    // Counts frames, not values: four values in two channels are 2.
    EXPECT_EQ(step.samples(), 2);
    // Channels are interleaved: index 1 is the second channel of the first frame, -16384 / 32768 =
    // -0.5.
    EXPECT_FLOAT_EQ(step.data()[1], -0.5f);
    EXPECT_EQ(&assets.Get<AudioClip>("clip", "step"), &step) << "loaded once, then cached";

    // The failures are a file that does not parse, no file under either extension, and a name that
    // would lead out of the folder.
    for (auto [name, message] : {std::pair{"bad", "sounds/bad.json: not valid JSON"},
                                 std::pair{"missing", "neither sounds/missing.wav nor sounds/missing.json"},
                                 std::pair{"../secrets", "not a valid sound name"}}) {
        try {
            assets.Get("clip", name);
            ADD_FAILURE() << name;
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(ClipAssets, EveryShippedSoundDefinitionLoads) {
    Engine engine(EngineConfig{.echoLog = false});
    Assets& assets = engine.System<Assets>();
    assets.SetDataDir(std::filesystem::path(MECHA_SOURCE_DIR) / "data");
    int loaded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(assets.dataDir() / "sounds")) {
        const auto ext = entry.path().extension();
        if (ext != ".wav" && ext != ".json") continue;
        SCOPED_TRACE(entry.path().filename().string());
        // EXPECT_NO_THROW keeps a bad file from ending the loop, so one run reports each file that
        // fails.
        EXPECT_NO_THROW({
            const AudioClip& clip = assets.Get<AudioClip>("clip", entry.path().stem().string());
            EXPECT_GT(clip.length(), 0.0f);
        });
        ++loaded;
    }
    // Without this, a folder with no sounds in it would run no check and still pass.
    EXPECT_GT(loaded, 0) << "the game ships its sound definitions in data/sounds";
}

}  // namespace
