// The game's three tunes, arranged for General MIDI from note lists and chord lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct Tune {
  std::string FileName;             // e.g. "HerMap1.Mid"
  std::vector<std::uint8_t> Bytes;  // the standard MIDI file
  double Seconds = 0;               // playing time, from the tempo map
  int Bars = 0;
};

// "HerMap1.Mid" (calm, F major), "Nemo1.Mid" (lively, G major, with drums) and "HerTecno.Mid"
// (driving, A minor, with drums), in this order.
std::vector<Tune> MakeTunes();

// A chord of a chord list: "F", "Am", "C7", "Dm7", "Fmaj7", "Esus4", "Bdim", optionally "/E"
// for another bass note. Pitch classes 0-11 (c = 0).
struct Chord {
  int Root = 0;
  int Bass = 0;
  std::vector<int> Intervals;  // semitones above the root, first 0
};
// Throws std::invalid_argument naming the bad chord.
Chord ParseChord(const std::string& text);

}  // namespace assetgen
