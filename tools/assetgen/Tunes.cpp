// The three tunes: each a list of sections (chords, melody, and which patterns play), arranged
// into lead, chords, pad, bass and drum tracks.
#include "Tunes.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "Midi.h"

namespace assetgen {

namespace {

constexpr std::uint32_t Beat = Ppq;
constexpr std::uint32_t Eighth = Ppq / 2;
constexpr std::uint32_t Sixteenth = Ppq / 4;
constexpr std::uint32_t BarTicks = 4 * Ppq;

enum Role { Lead, Comp, Pad, Bass, Drums, RoleCount };
constexpr int DrumChannel = 9;

// General MIDI drum keys.
enum DrumKey {
  Kick = 36,
  Snare = 38,
  Clap = 39,
  ClosedHat = 42,
  LowTom = 45,
  OpenHat = 46,
  Crash = 49,
  HighTom = 50,
  Ride = 51,
  Tambourine = 54
};

// Chord patterns.
enum CompStyle { NoComp, ArpEighths, OffBeatStabs, ArpSixteenths };
// Bass patterns.
enum BassStyle { NoBass, RootFifthHalves, Bouncing, DrivingEighths };
// Drum patterns.
enum DrumStyle { NoDrums, Light, LightRide, KickHats, KickHatsClap, Full, Breakdown, Roll };
// What happens in a section's last bar.
enum Ending { Plain, DrumFill, FinalHit };

struct Section {
  std::string Chords;  // bar by bar, "|" between bars; two chords in a bar share it
  std::string Melody;  // a note list, or "" when the lead rests
  int LeadVelocity;
  CompStyle Comp;
  int PadVelocity;  // 0: no pad
  BassStyle Bass;
  DrumStyle Drums;
  Ending End;
};

struct Instrument {
  const char* Name;
  int Program;
  int Volume;
  int Pan;
  int Reverb;
  int Chorus;
};

struct Arrangement {
  const char* FileName;
  double Bpm;
  double EndingBpm;  // the last two bars slow down to this
  // The whole tune softer (negative) or louder: every channel volume moves by this many decibels.
  // The tunes peak about 5 dB below full scale, leaving room for the push sound over them.
  double LevelDb;
  Instrument Parts[RoleCount];
  std::vector<Section> Sections;
};

struct ChordSpan {
  std::uint32_t Start;
  std::uint32_t Length;
  Chord Harmony;
};

int Wrap(int key, int low) { return low + ((key - low) % 12 + 12) % 12; }

// The chord's tones as a close voicing in G3..F#4, lowest first.
std::vector<int> Voicing(const Chord& chord) {
  std::vector<int> keys;
  for (int interval : chord.Intervals) keys.push_back(Wrap(chord.Root + interval, 55));
  std::sort(keys.begin(), keys.end());
  return keys;
}

int BassKey(const Chord& chord) { return Wrap(chord.Bass, 40); }
int FifthAbove(const Chord& chord) { return BassKey(chord) + (chord.Bass == chord.Root ? 7 : 5); }

std::vector<ChordSpan> ParseChordList(const std::string& text, std::uint32_t start, int& bars) {
  std::vector<ChordSpan> spans;
  std::stringstream barStream(text);
  std::string bar;
  bars = 0;
  while (std::getline(barStream, bar, '|')) {
    std::stringstream chordStream(bar);
    std::vector<std::string> names;
    for (std::string name; chordStream >> name;) names.push_back(name);
    if (names.empty()) throw std::invalid_argument("empty bar in chord list \"" + text + "\"");
    auto length = BarTicks / static_cast<std::uint32_t>(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
      spans.push_back({start + bars * BarTicks + static_cast<std::uint32_t>(i) * length, length, ParseChord(names[i])});
    ++bars;
  }
  return spans;
}

// A General MIDI channel volume v sounds at 40 log10(v / 127) dB; this moves it by `db` decibels.
int ChannelVolume(int volume, double db) { return static_cast<int>(std::lround(volume * std::pow(10.0, db / 40))); }

class Arranger {
 public:
  explicit Arranger(const Arrangement& a) : Plan(a) {
    for (int role = 0; role < RoleCount; ++role) {
      const Instrument& part = a.Parts[role];
      Tracks.emplace_back(part.Name);
      int channel = ChannelOf(role);
      Tracks.back().Program(0, channel, part.Program);
      Tracks.back().Controller(0, channel, 7, ChannelVolume(part.Volume, a.LevelDb));
      Tracks.back().Controller(0, channel, 10, part.Pan);
      Tracks.back().Controller(0, channel, 91, part.Reverb);
      Tracks.back().Controller(0, channel, 93, part.Chorus);
    }
  }

  Tune Build() {
    std::uint32_t at = 0;
    int totalBars = 0;
    for (const Section& section : Plan.Sections) {
      int bars = 0;
      auto spans = ParseChordList(section.Chords, at, bars);
      std::uint32_t end = at + bars * BarTicks;
      std::uint32_t lastBar = end - BarTicks;
      // In a final bar only its first beat sounds, held to the end.
      auto playing = [&](const ChordSpan& s) { return section.End != FinalHit || s.Start < lastBar; };
      PlayMelody(section, at, end);
      for (const ChordSpan& span : spans) {
        if (!playing(span)) continue;
        PlayComp(section.Comp, span);
        if (section.PadVelocity > 0) PlayPad(span, section.PadVelocity);
        PlayBass(section.Bass, span);
      }
      PlayDrums(section, at, bars);
      if (section.End == FinalHit) PlayFinalHit(section, spans.back(), lastBar);
      at = end;
      totalBars += bars;
    }
    return Finish(at, totalBars);
  }

 private:
  static int ChannelOf(int role) { return role == Drums ? DrumChannel : role; }
  MidiTrack& Track(Role role) { return Tracks[role]; }
  void Note(Role role, std::uint32_t start, std::uint32_t length, int key, int velocity) {
    Track(role).Note(start, length, ChannelOf(role), key, velocity);
  }

  void PlayMelody(const Section& section, std::uint32_t start, std::uint32_t end) {
    if (section.LeadVelocity == 0 || section.Melody.empty()) return;
    auto notes = ParseNotes(section.Melody, start);
    if (ListLength(notes) != end - start)
      throw std::logic_error(std::string(Plan.FileName) + ": a melody of " + std::to_string(ListLength(notes)) +
                             " ticks in a section of " + std::to_string(end - start) + ": \"" + section.Melody + "\"");
    for (const ListNote& n : notes) {
      if (n.Key < 0) continue;
      // Slightly detached, with the first beat of a bar a little stronger.
      std::uint32_t length = n.Length > Eighth ? n.Length - Sixteenth / 2 : n.Length * 4 / 5;
      if (n.Start + length > end && n.Start < end) length = end - n.Start;
      int accent = (n.Start - start) % BarTicks == 0 ? 8 : (n.Start - start) % Beat == 0 ? 3 : 0;
      Note(Lead, n.Start, length, n.Key, section.LeadVelocity + accent);
    }
  }

  void PlayComp(CompStyle style, const ChordSpan& span) {
    std::vector<int> v = Voicing(span.Harmony);
    int low = Wrap(span.Harmony.Bass, 48);
    if (style == ArpEighths) {
      std::vector<int> cycle = {low, v[0], v[1], v[2], v.size() > 3 ? v[3] : v[0] + 12, v[2], v[1], v[0]};
      for (std::uint32_t t = 0, i = 0; t < span.Length; t += Eighth, ++i)
        Note(Comp, span.Start + t, Eighth * 2, cycle[i % cycle.size()], i % 2 == 0 ? 60 : 52);
    } else if (style == OffBeatStabs) {
      for (std::uint32_t t = Eighth; t < span.Length; t += Beat)
        for (int key : v) Note(Comp, span.Start + t, Eighth / 2, key + 12, 58);
    } else if (style == ArpSixteenths) {
      std::vector<int> cycle = {v[0] + 12, v[1] + 12, v[2] + 12, v[0] + 24};
      for (std::uint32_t t = 0, i = 0; t < span.Length; t += Sixteenth, ++i)
        Note(Comp, span.Start + t, Sixteenth * 4 / 5, cycle[i % cycle.size()], i % 4 == 0 ? 62 : 46);
    }
  }

  void PlayPad(const ChordSpan& span, int velocity) {
    for (int key : Voicing(span.Harmony)) Note(Pad, span.Start, span.Length, key, velocity);
  }

  void PlayBass(BassStyle style, const ChordSpan& span) {
    int root = BassKey(span.Harmony), fifth = FifthAbove(span.Harmony);
    if (style == RootFifthHalves) {
      std::uint32_t half = std::min(span.Length, 2 * Beat);
      Note(Bass, span.Start, half - Sixteenth, root, 78);
      if (span.Length >= 4 * Beat) Note(Bass, span.Start + 2 * Beat, half - Sixteenth, fifth, 70);
    } else if (style == Bouncing) {
      struct Step {
        int Eighths;
        int Key;
        int Length;
      };
      const Step steps[] = {{0, root, 2}, {2, root, 1}, {3, fifth, 1}, {4, root + 12, 2}, {6, fifth, 1}, {7, root, 1}};
      for (std::uint32_t bar = 0; bar < span.Length; bar += BarTicks)
        for (const Step& s : steps) {
          std::uint32_t t = bar + s.Eighths * Eighth;
          if (t < span.Length)
            Note(Bass, span.Start + t, s.Length * Eighth * 3 / 4, s.Key, s.Eighths % 2 == 0 ? 88 : 74);
        }
    } else if (style == DrivingEighths) {
      const int octave[] = {0, 0, 12, 0, 0, 0, 12, 0};
      for (std::uint32_t t = 0, i = 0; t < span.Length; t += Eighth, ++i)
        Note(Bass, span.Start + t, Eighth * 11 / 20, root + octave[i % 8], i % 2 == 0 ? 100 : 84);
    }
  }

  void Hit(std::uint32_t at, int key, int velocity) { Note(Drums, at, Sixteenth, key, velocity); }

  void PlayDrumBar(DrumStyle style, std::uint32_t bar, bool fill, int barInSection, int bars) {
    const bool full = style == Full || style == KickHatsClap;
    for (std::uint32_t i = 0; i < 8; ++i) {
      std::uint32_t t = bar + i * Eighth;
      bool onBeat = i % 2 == 0;
      if (fill && i >= 4) break;  // the fill takes the second half of the bar
      switch (style) {
        case Light:
        case LightRide:
          if (i == 0 || i == 3 || i == 4) Hit(t, Kick, i == 0 ? 100 : 86);
          if (i == 2 || i == 6) Hit(t, Snare, 92);
          if (style == Light)
            Hit(t, ClosedHat, onBeat ? 62 : 46);
          else if (onBeat)
            Hit(t, Ride, 64);
          else
            Hit(t, Tambourine, 48);
          break;
        case KickHats:
        case KickHatsClap:
        case Full:
          if (onBeat) Hit(t, Kick, i == 0 ? 110 : 100);
          if (full && (i == 2 || i == 6)) Hit(t, Clap, 90);
          if (style == Full && (i == 2 || i == 6)) Hit(t, Snare, 84);
          if (!onBeat) Hit(t, full ? OpenHat : ClosedHat, full ? 64 : 70);
          if (style == Full) Hit(t + Sixteenth, ClosedHat, 40);
          break;
        case Breakdown:
          Hit(t, ClosedHat, onBeat ? 44 : 34);
          if (i == 6) Hit(t, Clap, 56);
          break;
        case Roll: {
          if (onBeat) Hit(t, Kick, 96);
          // Eighths in the first half of the build, sixteenths in the second, ever louder.
          int velocity = 50 + 70 * (barInSection * 8 + static_cast<int>(i)) / (bars * 8);
          Hit(t, Snare, velocity);
          if (barInSection * 2 >= bars) Hit(t + Sixteenth, Snare, velocity - 6);
          break;
        }
        case NoDrums: break;
      }
    }
    if (!fill) return;
    const int toms[] = {HighTom, HighTom, LowTom, LowTom, Snare, Snare, Snare, Snare};
    for (std::uint32_t k = 0; k < 8; ++k) Hit(bar + 2 * Beat + k * Sixteenth, toms[k], 70 + 4 * static_cast<int>(k));
  }

  void PlayDrums(const Section& section, std::uint32_t start, int bars) {
    if (section.Drums == NoDrums) return;
    if (section.Drums != Breakdown && section.Drums != Roll && section.Drums != KickHats) Hit(start, Crash, 96);
    int played = section.End == FinalHit ? bars - 1 : bars;
    for (int b = 0; b < played; ++b)
      PlayDrumBar(section.Drums, start + b * BarTicks, section.End == DrumFill && b == bars - 1, b, bars);
  }

  void PlayFinalHit(const Section& section, const ChordSpan& last, std::uint32_t at) {
    for (int key : Voicing(last.Harmony)) {
      if (section.PadVelocity > 0) Note(Pad, at, BarTicks, key, section.PadVelocity + 10);
      if (section.Comp != NoComp) Note(Comp, at, BarTicks, key + 12, 70);
    }
    if (section.Bass != NoBass) Note(Bass, at, BarTicks, BassKey(last.Harmony), 96);
    if (section.Drums != NoDrums) {
      Hit(at, Kick, 112);
      Hit(at, Crash, 110);
    }
  }

  // The conductor track (tempo map and titles) and the playing time.
  Tune Finish(std::uint32_t end, int bars) {
    MidiTrack conductor(std::string("Tobrelle - ") + Plan.FileName);
    conductor.Text(0, 0x02, "Team Vantrel");
    conductor.TimeSignature(0, 4, 4);
    conductor.Tempo(0, Plan.Bpm);
    double seconds = 0;
    std::uint32_t slowFrom = Plan.EndingBpm > 0 ? end - 2 * BarTicks : end;
    seconds += slowFrom / static_cast<double>(Ppq) * 60.0 / Plan.Bpm;
    for (std::uint32_t t = slowFrom, i = 0; t < end; t += Beat, ++i) {
      double bpm = Plan.Bpm + (Plan.EndingBpm - Plan.Bpm) * (i + 1) / 8.0;
      conductor.Tempo(t, bpm);
      seconds += 60.0 / bpm;
    }
    std::vector<MidiTrack> tracks = {conductor};
    for (const MidiTrack& track : Tracks)
      if (!track.Notes.empty()) tracks.push_back(track);
    return {Plan.FileName, MidiFile(tracks), seconds, bars};
  }

  const Arrangement& Plan;
  std::vector<MidiTrack> Tracks;
};

// Calm: flute over a piano arpeggio, strings from the second verse, acoustic bass. F major.
Arrangement HerMap1() {
  const char* verse = "F | Am | Bb | C | F | Am | Bb C | F";
  const char* tune =
      "c5q f5e g5e a5h | g5q. f5e e5q c5q | d5q f5q bb5q. a5e | g5h. rq |"
      "c5q f5e g5e a5q c6q | e6q. d6e c6q a5q | d6q. c6e bb5q g5q | f5w";
  return {"HerMap1.Mid",
          84,
          70,
          -1.0,
          {{"Flute", 73, 112, 70, 60, 10},
           {"Piano", 0, 96, 50, 50, 0},
           {"Strings", 49, 80, 80, 70, 20},
           {"Bass", 32, 108, 64, 30, 0},
           {"Drums", 0, 0, 64, 0, 0}},
          {
              {"F | C", "", 0, ArpEighths, 0, NoBass, NoDrums, Plain},
              {verse, tune, 84, ArpEighths, 0, RootFifthHalves, NoDrums, Plain},
              {verse,
               "c5q f5e g5e a5h | g5q. f5e e5q c5q | d5q f5q bb5q. a5e | g5h c6q bb5q |"
               "a5q f5e g5e a5q c6q | e6q. d6e c6q e6q | f6q. e6e d6q e6q | f6w",
               88, ArpEighths, 44, RootFifthHalves, NoDrums, Plain},
              {"Dm | Am | Bb | F | Gm | Am | Bb | C7",
               "a5h. f5q | e5h. c5q | d5q f5q bb5q a5q | a5h c6h |"
               "bb5h. a5e g5e | a5h. e5q | f5q g5q a5q bb5q | c6h. bb5q",
               80, ArpEighths, 52, RootFifthHalves, NoDrums, Plain},
              {verse, tune, 86, ArpEighths, 46, RootFifthHalves, NoDrums, Plain},
              {"Bb | F | F", "d6h c6h | a5h. g5q | f5w", 78, ArpEighths, 50, RootFifthHalves, NoDrums, FinalHit},
          }};
}

// Lively: ocarina over guitar off-beats, bouncing bass and a light kit. G major.
Arrangement Nemo1() {
  const char* verse = "G | Em | C | D | G | Em | Am D | G";
  const char* head = "g5e b5e d6q b5e d6e g6q | e6q. d6e b5q g5q | c6e e6e g6q e6e c6e a5q | d6q a5q f#5q a5q |";
  const std::string first =
      std::string(head) + "g5e b5e d6q b5e d6e g6q | e6e g6e b6q a6e g6e e6q | c6q e6q d6q f#6q | g6h. rq";
  const std::string second =
      std::string(head) + "b5e d6e g6q d6e g6e b6q | a6q. g6e e6q b5q | c6e d6e e6q d6e e6e f#6q | g6q d6q b5q g5q";
  return {"Nemo1.Mid",
          112,
          0,
          -4.8,
          {{"Ocarina", 79, 96, 60, 50, 10},
           {"Guitar", 24, 80, 84, 40, 10},
           {"Strings", 48, 62, 44, 60, 10},
           {"Bass", 33, 100, 64, 20, 0},
           {"Drums", 0, 88, 64, 40, 0}},
          {
              {"G | Em | C | D", "", 0, OffBeatStabs, 0, Bouncing, Light, DrumFill},
              {verse, first, 88, OffBeatStabs, 0, Bouncing, Light, DrumFill},
              {verse, second, 92, OffBeatStabs, 40, Bouncing, Light, DrumFill},
              {"C | D | Bm | Em | C | D | Em C | D",
               "e6q. d6e c6q g5q | f#6q. e6e d6q a5q | a5e b5e d6q f#6q d6q | e6h. b5q |"
               "c6e d6e e6q g6q e6q | d6e e6e f#6q a6q f#6q | g6q b6q g6q e6q | f#6q e6q d6q c6q",
               86, OffBeatStabs, 48, Bouncing, LightRide, DrumFill},
              {verse, first, 94, OffBeatStabs, 44, Bouncing, Light, Plain},
              {"C | D | G", "e6h d6h | f#6h. a6q | g6w", 94, OffBeatStabs, 50, Bouncing, Light, FinalHit},
          }};
}

// Driving: saw lead over pumping synth bass, a pad, and a four-on-the-floor kit. A minor.
Arrangement HerTecno() {
  const char* verse = "Am | F | C | G | Am | F | C | E";
  const char* tune =
      "a5q e5q a5e b5e c6q | c6e a5e f5e a5e c6q d6q | e6q. d6e c6q g5q | b5q. a5e g5q d5q |"
      "a5q e5q a5e b5e c6q | c6e a5e f5e a5e c6q f6q | e6q. d6e c6q e6q | b5q. g#5e e5h";
  return {"HerTecno.Mid",
          132,
          0,
          -4.6,
          {{"Saw lead", 81, 80, 64, 50, 40},
           {"Square arpeggio", 80, 54, 90, 50, 20},
           {"Warm pad", 89, 66, 38, 70, 30},
           {"Synth bass", 38, 88, 64, 10, 0},
           {"Drums", 0, 90, 64, 30, 0}},
          {
              {"Am | F | C | G", "", 0, NoComp, 0, DrivingEighths, KickHats, Plain},
              {"Am | F | C | E", "", 0, NoComp, 46, DrivingEighths, KickHatsClap, DrumFill},
              {verse, tune, 92, NoComp, 44, DrivingEighths, Full, DrumFill},
              {verse,
               "a5e c6e e6e a6e g6e e6e c6e e6e | f6e c6e a5e c6e f6e a6e g6e f6e |"
               "e6e g6e c7e g6e e6e c6e d6e e6e | d6e b5e g5e b5e d6e g6e f6e d6e |"
               "a5e c6e e6e a6e g6e e6e c6e e6e | f6e c6e a5e c6e f6e a6e c7e a6e |"
               "g6e e6e c6e e6e g6e e6e d6e c6e | b5e g#5e e5e g#5e b5e e6e g#6e b6e",
               84, ArpSixteenths, 44, DrivingEighths, Full, Plain},
              {"Dm | Am | F | G | Dm | Am | F | E",
               "f5h. e5e d5e | e5w | a5h. g5e f5e | g5w | d6h. c6e a5e | c6h. b5e a5e | a5h c6h | b5h g#5h", 86,
               ArpSixteenths, 58, NoBass, Breakdown, Plain},
              {"Dm | Dm | E | E", "", 0, ArpSixteenths, 60, DrivingEighths, Roll, Plain},
              {verse, tune, 96, ArpSixteenths, 48, DrivingEighths, Full, Plain},
              {"Am | F | G | Am", "a5w | c6w | b5w | a5w", 96, ArpSixteenths, 52, DrivingEighths, Full, FinalHit},
          }};
}

}  // namespace

Chord ParseChord(const std::string& text) {
  static const int letters[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  auto pitch = [&](std::size_t& i) {
    if (i >= text.size() || text[i] < 'A' || text[i] > 'G') throw std::invalid_argument("bad chord \"" + text + "\"");
    int pc = letters[text[i++] - 'A'];
    if (i < text.size() && text[i] == '#')
      ++pc, ++i;
    else if (i < text.size() && text[i] == 'b')
      --pc, ++i;
    return (pc + 12) % 12;
  };
  std::size_t i = 0;
  Chord chord;
  chord.Root = pitch(i);
  std::size_t slash = text.find('/', i);
  std::string quality = text.substr(i, slash == std::string::npos ? std::string::npos : slash - i);
  static const std::pair<const char*, std::vector<int>> qualities[] = {
      {"", {0, 4, 7}},         {"m", {0, 3, 7}},    {"7", {0, 4, 7, 10}}, {"m7", {0, 3, 7, 10}},
      {"maj7", {0, 4, 7, 11}}, {"sus4", {0, 5, 7}}, {"dim", {0, 3, 6}},   {"add9", {0, 2, 4, 7}}};
  bool known = false;
  for (const auto& [name, intervals] : qualities)
    if (quality == name) chord.Intervals = intervals, known = true;
  if (!known) throw std::invalid_argument("bad chord \"" + text + "\"");
  chord.Bass = chord.Root;
  if (slash != std::string::npos) {
    std::size_t b = slash + 1;
    chord.Bass = pitch(b);
    if (b != text.size()) throw std::invalid_argument("bad chord \"" + text + "\"");
  }
  return chord;
}

std::vector<Tune> MakeTunes() {
  std::vector<Tune> tunes;
  for (const Arrangement& plan : {HerMap1(), Nemo1(), HerTecno()}) tunes.push_back(Arranger(plan).Build());
  return tunes;
}

}  // namespace assetgen
