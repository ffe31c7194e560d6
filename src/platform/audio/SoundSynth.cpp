/*
 * Turns a JSON definition into mono PCM: a steady tone, a frequency sweep or seeded noise, while
 * sequences are handed to SoundSequence. Reader fetches and range-checks the settings, raising
 * AssetError with the source name in front. Once the settings agree with each other, a single loop
 * produces each sample and applies volume and the attack and decay ramps. Settings that do not fit
 * the chosen kind are refused rather than ignored.
 */
#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <set>

#include "platform/audio/SoundSequence.h"
#include "platform/core/Assets.h"

namespace platform {

namespace {

using nlohmann::json;

enum class Waveform { Sine, Square, Saw, Triangle };

// Value of a waveform at `phase` (cycles, 0..1).
float Wave(Waveform w, double phase) {
    switch (w) {
        case Waveform::Sine: return static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
        case Waveform::Square: return phase < 0.5 ? 1.0f : -1.0f;
        case Waveform::Saw: return static_cast<float>(2.0 * phase - 1.0);
        case Waveform::Triangle: return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
    }
    return 0;
}

// Holds references to the definition and the source name, so both must outlive it. The getters
// expect a JSON object; Fail works for any value, which lets the caller report a definition that
// is not an object.
class Reader {
public:
    Reader(const json& j, const std::string& source) : j_(j), source_(source) {}

    AssetError Fail(const std::string& what) const { return AssetError(source_ + ": " + what); }

    // `loOpen` excludes the lower bound itself, for values such as a duration that must be above
    // 0. The fallback is returned without a range check.
    double Number(const char* key, double fallback, double lo, double hi, bool loOpen = false) const {
        if (!j_.contains(key)) return fallback;
        const json& v = j_.at(key);
        if (!v.is_number()) throw Fail(std::string("'") + key + "' must be a number, got " + v.dump());
        const double d = v.get<double>();
        if (!std::isfinite(d) || (loOpen ? d <= lo : d < lo) || d > hi)
            throw Fail(std::string("'") + key + "' must be " + (loOpen ? "above " : "at least ") + Trim(lo) +
                       " and at most " + Trim(hi) + ", got " + v.dump());
        return d;
    }
    double Required(const char* key, double lo, double hi, bool loOpen) const {
        if (!j_.contains(key)) throw Fail(std::string("'") + key + "' is missing");
        // The fallback of 0 is never used here, since the key is known to exist.
        return Number(key, 0, lo, hi, loOpen);
    }
    std::string String(const char* key, const std::string& fallback) const {
        if (!j_.contains(key)) return fallback;
        const json& v = j_.at(key);
        if (!v.is_string()) throw Fail(std::string("'") + key + "' must be a string, got " + v.dump());
        return v.get<std::string>();
    }

private:
    // Shortens std::to_string's six decimals for messages: 0.500000 becomes 0.5. Zeros go first
    // and then a bare point, so 22050.000000 becomes 22050 and keeps its own final zero.
    static std::string Trim(double d) {
        std::string s = std::to_string(d);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
    const json& j_;
    const std::string& source_;
};

}  // namespace

PcmSound SoundSynth::Synthesize(const json& def, const std::string& source) {
    Reader r(def, source);
    if (!def.is_object()) throw r.Fail("a sound definition must be a JSON object");
    // This comes before the key check because a sequence has keys of its own, such as tracks, that
    // the set below would refuse. A 'synth' that is not a string compares unequal here and is
    // reported by the String call further down.
    if (def.contains("synth") && def["synth"] == "sequence") return SoundSequence::Render(def, source);
    static const std::set<std::string> kKeys = {"synth",  "waveform", "frequency",  "frequencyEnd", "duration",
                                                "volume", "attack",   "decay",      "sampleRate",   "seed"};
    for (auto it = def.begin(); it != def.end(); ++it)
        if (!kKeys.count(it.key())) throw r.Fail("unknown key '" + it.key() + "'");

    if (!def.contains("synth")) throw r.Fail("'synth' is missing (tone, sweep, noise or sequence)");
    const std::string synth = r.String("synth", "");
    if (synth != "tone" && synth != "sweep" && synth != "noise")
        throw r.Fail("unknown synth '" + synth + "' (expected tone, sweep, noise or sequence)");

    const int rate = static_cast<int>(r.Number("sampleRate", kDefaultSampleRate, 8000, 192000));
    const double nyquist = rate / 2.0;
    const double duration = r.Required("duration", 0, kMaxDuration, true);
    const double volume = r.Number("volume", 1, 0, 1);
    const double attack = r.Number("attack", 0, 0, kMaxDuration);
    const double decay = r.Number("decay", 0, 0, kMaxDuration);
    // The small tolerance absorbs binary rounding: 0.1 + 0.2 comes out slightly above 0.3, yet
    // should fit a duration of 0.3 s.
    if (attack + decay > duration + 1e-9)
        throw r.Fail("'attack' + 'decay' (" + std::to_string(attack + decay) + " s) exceed 'duration' (" +
                     std::to_string(duration) + " s)");

    Waveform wave = Waveform::Sine;
    double f0 = 0, f1 = 0;
    std::uint64_t seed = 1;
    if (synth == "noise") {
        for (const char* k : {"waveform", "frequency", "frequencyEnd"})
            if (def.contains(k)) throw r.Fail(std::string("'") + k + "' does not apply to noise");
        // The upper bound is 2^32 - 1, which a double holds exactly, so the whole-number test and
        // the cast lose nothing.
        const double s = r.Number("seed", 1, 0, 4294967295.0);
        if (s != std::floor(s)) throw r.Fail("'seed' must be a whole number");
        seed = static_cast<std::uint64_t>(s);
    } else {
        if (def.contains("seed")) throw r.Fail("'seed' applies to noise only");
        const std::string w = r.String("waveform", "sine");
        if (w == "sine") wave = Waveform::Sine;
        else if (w == "square") wave = Waveform::Square;
        else if (w == "saw") wave = Waveform::Saw;
        else if (w == "triangle") wave = Waveform::Triangle;
        else throw r.Fail("unknown waveform '" + w + "' (expected sine, square, saw or triangle)");
        f0 = r.Required("frequency", 0, nyquist, true);
        if (synth == "sweep") f1 = r.Required("frequencyEnd", 0, nyquist, true);
        else if (def.contains("frequencyEnd")) throw r.Fail("'frequencyEnd' applies to sweep only");
        else f1 = f0;
    }

    // At least one frame is made, however short the duration, so the result is never empty.
    const int frames = std::max(1, static_cast<int>(std::lround(duration * rate)));
    PcmSound out;
    out.channels = 1;
    out.frequency = rate;
    out.samples.resize(frames);
    const int attackFrames = static_cast<int>(std::lround(attack * rate));
    const int decayFrames = static_cast<int>(std::lround(decay * rate));
    // xorshift64*: small, fast and the same on every platform.
    std::uint64_t state = seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull;
    double phase = 0;
    for (int i = 0; i < frames; ++i) {
        float v;
        if (synth == "noise") {
            // These steps would leave a zero state at zero for good; the constant added when the
            // state is set up gives seed 0 a non-zero start. The result runs from -1 to just under
            // 1.
            state ^= state >> 12;
            state ^= state << 25;
            state ^= state >> 27;
            const std::uint64_t bits = (state * 0x2545F4914F6CDD1Dull) >> 40;  // 24 bits
            v = static_cast<float>(bits / 8388608.0 - 1.0);
        } else {
            v = Wave(wave, phase);
            // Goes from 0 at the first frame to 1 at the last, so a sweep from 440 to 880 Hz
            // passes 660 Hz halfway. A single frame would divide by zero, hence the test.
            const double t = frames > 1 ? static_cast<double>(i) / (frames - 1) : 0.0;
            // The phase is accumulated rather than computed as frequency times time, which keeps
            // the wave continuous while the frequency changes. Dropping whole cycles keeps it in
            // the 0..1 range Wave expects and preserves precision in long sounds.
            phase += (f0 + (f1 - f0) * t) / rate;
            phase -= std::floor(phase);
        }
        double gain = volume;
        // With an attack the first sample is silent, and with a decay the last one is: for 100
        // decay frames the gain falls from 0.99 to 0. A ramp of zero frames never passes its test,
        // so neither division can be by zero.
        if (i < attackFrames) gain *= static_cast<double>(i) / attackFrames;
        const int fromEnd = frames - 1 - i;
        if (fromEnd < decayFrames) gain *= static_cast<double>(fromEnd) / decayFrames;
        out.samples[i] = static_cast<float>(v * gain);
    }
    return out;
}

}  // namespace platform
