#pragma once
// Music from notes: a small step sequencer behind SoundSynth's "sequence"
// kind, so the menu and gameplay loops ship as a page of data.
//
//   {"synth": "sequence", "tempo": 110, "stepsPerBeat": 4, "volume": 0.8,
//    "order": [0, 0, 1, 0],
//    "tracks": [
//      {"waveform": "square", "volume": 0.3, "gate": 0.8,
//       "patterns": ["C4 . E4 . G4 - - .  ...", "A3 . C4 . E4 - - . ..."]},
//      {"waveform": "noise", "volume": 0.2, "gate": 0.2, "patterns": ["x . . . x . . .", "..."]}
//    ]}
//
//   tempo         beats per minute, 20..400        stepsPerBeat  1..16 (default 4)
//   order         the patterns played one after another, by index; the
//                 sound is order × steps long, and loops seamlessly
//   tracks        each with a waveform (sine, square, saw, triangle, or
//                 noise for drums), a volume 0..1, a gate 0..1 (the part of
//                 its length a note sounds before it fades) and its patterns
//   pattern       one token per step, separated by blanks: a note (C4, F#3,
//                 Bb5; octaves 0..8), "x" (a hit, for noise), "." (rest) or
//                 "-" (the note before goes on); every pattern of the piece
//                 has the same number of steps
//   volume, sampleRate   as for every synth
//
// Every fault (a bad token, patterns of different lengths, an order naming
// a pattern a track lacks) is an AssetError naming the file, the track and
// the pattern, so a wrong note never plays silently.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/audio/WavFile.h"

namespace platform {

struct SoundSequence {
    // The frequency of a note name ("A4" is 440 Hz); 0 when it is none.
    static double NoteFrequency(const std::string& note);
    static PcmSound Render(const nlohmann::json& definition, const std::string& source);
};

}  // namespace platform
