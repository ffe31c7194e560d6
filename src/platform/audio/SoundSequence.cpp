/*
 * Renders a step-sequencer definition into one mono PCM buffer. It works in two passes: the first
 * checks the whole definition and turns each track's patterns, laid end to end in the given order,
 * into notes with absolute step positions; the second adds each note's waveform, shaped by an
 * envelope, into a shared float mix. Master volume and clamping come last, once the tracks are
 * summed. Faults in the definition are thrown as AssetError before any sound is computed.
 */
#include "platform/audio/SoundSequence.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <set>
#include <sstream>
#include <vector>

#include "platform/audio/SoundSynth.h"
#include "platform/core/Assets.h"

namespace platform {

namespace {

using nlohmann::json;

enum class Voice { Sine, Square, Saw, Triangle, Noise };

// One sounding event of a track: from step `start` for `length` steps.
struct Note {
    int start = 0;
    int length = 1;
    double frequency = 0;  // 0 for a noise hit
};

// Builds the error without throwing it, so call sites keep a visible `throw`.
AssetError Fault(const std::string& source, const std::string& what) { return AssetError(source + ": " + what); }

// Returns the fallback unchecked when the key is absent. A present value must be a finite number
// within lo..hi, both ends allowed; it is refused rather than clamped.
double NumberIn(const json& j, const char* key, double fallback, double lo, double hi, const std::string& where) {
    if (!j.contains(key)) return fallback;
    const json& v = j.at(key);
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < lo || v.get<double>() > hi)
        throw AssetError(where + ": '" + key + "' must be a number from " + std::to_string(lo) + " to " +
                         std::to_string(hi) + ", got " + v.dump());
    return v.get<double>();
}

std::vector<std::string> Tokens(const std::string& pattern) {
    std::istringstream in(pattern);
    std::vector<std::string> out;
    for (std::string t; in >> t;) out.push_back(t);
    return out;
}

// Phase is in cycles, 0 up to but not including 1, and the result lies within -1..1. Noise ignores
// phase and advances the caller's generator state instead: the top 24 bits of the product, divided
// by 2^23 and less 1, give -1 up to just under 1. The state must not be zero, because the shifts
// and xors would then keep it at zero.
float Sample(Voice v, double phase, std::uint64_t& noise) {
    switch (v) {
        case Voice::Sine: return static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
        case Voice::Square: return phase < 0.5 ? 1.0f : -1.0f;
        case Voice::Saw: return static_cast<float>(2.0 * phase - 1.0);
        case Voice::Triangle: return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
        case Voice::Noise: {
            noise ^= noise >> 12;
            noise ^= noise << 25;
            noise ^= noise >> 27;
            return static_cast<float>(((noise * 0x2545F4914F6CDD1Dull) >> 40) / 8388608.0 - 1.0);
        }
    }
    return 0;
}

}  // namespace

// Takes a capital letter, an optional # or b, and one octave digit that must be the last
// character. Semitones are counted from A4, with octaves changing at C. For F#3 that is (3 - 4) *
// 12 + 6 - 9 = -15, and 440 * 2^(-15/12) is about 185 Hz. Cb4 gives -10, the same pitch as B3.
double SoundSequence::NoteFrequency(const std::string& note) {
    static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (note.size() < 2 || note.size() > 3) return 0;
    const char letter = note[0];
    if (letter < 'A' || letter > 'G') return 0;
    int semitone = kSemitone[letter - 'A'];
    std::size_t i = 1;
    if (note[i] == '#') semitone += 1, ++i;
    else if (note[i] == 'b') semitone -= 1, ++i;
    if (i != note.size() - 1 || note[i] < '0' || note[i] > '8') return 0;
    const int octave = note[i] - '0';
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

PcmSound SoundSequence::Render(const json& def, const std::string& source) {
    static const std::set<std::string> kKeys = {"synth", "tempo", "stepsPerBeat", "volume", "sampleRate", "order", "tracks"};
    for (auto it = def.begin(); it != def.end(); ++it)
        if (!kKeys.count(it.key())) throw Fault(source, "unknown key '" + it.key() + "'");
    const double tempo = NumberIn(def, "tempo", 120, 20, 400, source);
    const int stepsPerBeat = static_cast<int>(NumberIn(def, "stepsPerBeat", 4, 1, 16, source));
    const double master = NumberIn(def, "volume", 1, 0, 1, source);
    const int rate = static_cast<int>(NumberIn(def, "sampleRate", SoundSynth::kDefaultSampleRate, 8000, 192000, source));
    // `contains` has to come first: indexing a const json object with a key it lacks is undefined
    // behaviour, not an error that can be caught.
    if (!def.contains("order") || !def["order"].is_array() || def["order"].empty())
        throw Fault(source, "'order' must be a list of pattern indices");
    if (!def.contains("tracks") || !def["tracks"].is_array() || def["tracks"].empty())
        throw Fault(source, "'tracks' must be a list of tracks");
    std::vector<int> order;
    for (const json& o : def["order"]) {
        if (!o.is_number_integer() || o.get<int>() < 0) throw Fault(source, "'order' holds " + o.dump() + ", not a pattern index");
        order.push_back(o.get<int>());
    }

    // At tempo 120 with 4 steps per beat a step lasts 60 / 120 / 4 = 0.125 s, or 6000 frames at
    // 48000 Hz.
    const double stepSeconds = 60.0 / tempo / stepsPerBeat;
    int steps = -1;  // per pattern, the same for all
    struct Track {
        Voice voice;
        double volume, gate;
        std::vector<Note> notes;
    };
    std::vector<Track> tracks;
    for (std::size_t t = 0; t < def["tracks"].size(); ++t) {
        const json& tj = def["tracks"][t];
        const std::string where = source + ": tracks[" + std::to_string(t) + "]";
        if (!tj.is_object()) throw AssetError(where + ": a track must be a JSON object");
        for (auto it = tj.begin(); it != tj.end(); ++it)
            if (it.key() != "waveform" && it.key() != "volume" && it.key() != "gate" && it.key() != "patterns")
                throw AssetError(where + ": unknown key '" + it.key() + "'");
        Track track;
        if (tj.contains("waveform") && !tj["waveform"].is_string())
            throw AssetError(where + ": 'waveform' must be a name (sine, square, saw, triangle or noise), not " +
                             tj["waveform"].dump());
        const std::string w = tj.value("waveform", std::string("square"));
        if (w == "sine") track.voice = Voice::Sine;
        else if (w == "square") track.voice = Voice::Square;
        else if (w == "saw") track.voice = Voice::Saw;
        else if (w == "triangle") track.voice = Voice::Triangle;
        else if (w == "noise") track.voice = Voice::Noise;
        else throw AssetError(where + ": unknown waveform '" + w + "' (sine, square, saw, triangle or noise)");
        track.volume = NumberIn(tj, "volume", 0.5, 0, 1, where);
        track.gate = NumberIn(tj, "gate", 0.9, 0.05, 1, where);
        if (!tj.contains("patterns") || !tj["patterns"].is_array())
            throw AssetError(where + ": 'patterns' must be a list of strings");
        std::vector<std::vector<std::string>> patterns;
        for (std::size_t p = 0; p < tj["patterns"].size(); ++p) {
            const json& pj = tj["patterns"][p];
            if (!pj.is_string()) throw AssetError(where + ": patterns[" + std::to_string(p) + "] must be a string");
            patterns.push_back(Tokens(pj.get<std::string>()));
            const int n = static_cast<int>(patterns.back().size());
            // The first pattern of the first track sets the step count, and every later one, in
            // any track, must match it, even a pattern the order never plays. Equal lengths keep
            // the tracks aligned, since each counts its own steps through the order.
            if (steps < 0) steps = n;
            if (n == 0 || n != steps)
                throw AssetError(where + ": patterns[" + std::to_string(p) + "] has " + std::to_string(n) +
                                 " steps where the piece has " + std::to_string(steps));
        }
        // Step position within the whole piece, not within a pattern. It runs on across pattern
        // borders, so with 16 steps per pattern the second entry of the order starts at step 16.
        int at = 0;
        for (int index : order) {
            if (index >= static_cast<int>(patterns.size()))
                throw AssetError(where + ": 'order' plays pattern " + std::to_string(index) + ", the track has " +
                                 std::to_string(patterns.size()));
            for (std::size_t s = 0; s < patterns[static_cast<std::size_t>(index)].size(); ++s, ++at) {
                const std::string& token = patterns[static_cast<std::size_t>(index)][s];
                if (token == ".") continue;
                // A hold lengthens the last note only if that note ends exactly at this step. In
                // "C4 - . -" the first hold makes C4 two steps long, while the second follows a
                // rest and acts as another rest. Because `at` spans the order, a hold that opens a
                // pattern can continue the note that closed the one before.
                if (token == "-") {
                    if (!track.notes.empty() && track.notes.back().start + track.notes.back().length == at)
                        ++track.notes.back().length;
                    continue;
                }
                Note note{at, 1, 0};
                if (token == "x") {
                    if (track.voice != Voice::Noise) throw AssetError(where + ": 'x' is a hit for noise tracks only");
                } else {
                    // NoteFrequency answers 0 for anything that is no note name, which lands in
                    // the same error as a pitch at or above half the sample rate, which the rate
                    // could not represent. Note names are accepted on noise tracks too, where the
                    // pitch has no effect on the sound.
                    note.frequency = NoteFrequency(token);
                    if (note.frequency <= 0 || note.frequency >= rate / 2.0)
                        throw AssetError(where + ": patterns[" + std::to_string(index) + "] step " + std::to_string(s + 1) +
                                         ": '" + token + "' is no note (C4, F#3, Bb5), rest '.', hold '-' or hit 'x'");
                }
                track.notes.push_back(note);
            }
        }
        tracks.push_back(std::move(track));
    }

    // Patterns share one length, so the duration follows from the counts: 4 order entries of 16
    // steps at 0.125 s make 8 s. The limit is tested before the mix buffer is allocated.
    const double seconds = stepSeconds * steps * static_cast<double>(order.size());
    if (seconds > SoundSynth::kMaxDuration)
        throw Fault(source, "the piece lasts " + std::to_string(seconds) + " s, more than " +
                                std::to_string(SoundSynth::kMaxDuration) + " s");
    const int frames = std::max(1, static_cast<int>(std::lround(seconds * rate)));
    std::vector<float> mix(static_cast<std::size_t>(frames), 0.0f);
    const int attack = std::max(1, rate / 400);  // 2.5 ms: no click at a note's start
    // One fixed starting state serves all noise notes in turn, so successive hits differ from each
    // other while rendering the same definition again repeats the same noise. Reordering the
    // tracks changes which values each hit receives.
    std::uint64_t noise = 0x9E3779B97F4A7C15ull;
    for (const Track& track : tracks) {
        for (const Note& note : track.notes) {
            // The start is rounded from the absolute step, not added up from earlier notes, so
            // rounding errors do not accumulate and tracks stay in step.
            const int from = static_cast<int>(std::lround(note.start * stepSeconds * rate));
            // The gate shortens the sounding part: one step of 6000 frames at gate 0.9 sounds for
            // 5400. The floor of attack + 1 lets even a very short note finish its rise.
            const int length = std::max(attack + 1, static_cast<int>(std::lround(note.length * stepSeconds * rate * track.gate)));
            double phase = 0;
            for (int i = 0; i < length && from + i < frames; ++i) {
                // A short linear rise multiplied by a linear fall over the whole gated length.
                // With an attack of 120 and a length of 5400 frames, the gain is 0 at the first
                // frame, about 0.98 at frame 120, and close to 0 at the end. Notes reaching past
                // the buffer are cut there, not wrapped to the start.
                const double env = std::min(1.0, static_cast<double>(i) / attack) * (1.0 - static_cast<double>(i) / length);
                mix[static_cast<std::size_t>(from + i)] += static_cast<float>(Sample(track.voice, phase, noise) * env * track.volume);
                phase += note.frequency / rate;
                phase -= std::floor(phase);
            }
        }
    }
    PcmSound out;
    out.channels = 1;
    out.frequency = rate;
    out.samples.resize(mix.size());
    // Overlapping tracks can sum beyond 1, so the clamp follows the master volume; a lower master
    // can bring a loud mix back into range before anything is clipped.
    for (std::size_t i = 0; i < mix.size(); ++i) out.samples[i] = std::clamp(static_cast<float>(mix[i] * master), -1.0f, 1.0f);
    return out;
}

}  // namespace platform
