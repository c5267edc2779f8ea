// A small writer of standard MIDI files, and the note lists a tune is written in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace assetgen {

// Ticks per quarter note in every file written here.
constexpr int Ppq = 480;

// One channel event or meta event at an absolute tick.
struct MidiEvent {
  std::uint32_t Tick = 0;
  // Order among events at the same tick: meta and controllers (0) before note-offs (1) before
  // note-ons (2), so that a repeated note is released before it sounds again.
  int Rank = 0;
  std::vector<std::uint8_t> Bytes;  // status and data, or FF type length data for meta events
};

// A note as arranged; the track turns its notes into note-on and note-off events.
struct MidiNote {
  std::uint32_t Tick;
  std::uint32_t Length;
  int Channel;
  int Key;
  int Velocity;
};

class MidiTrack {
 public:
  explicit MidiTrack(std::string name) : Name(std::move(name)) {}
  // A note; a key of the channel struck again while it still sounds is released just before.
  void Note(std::uint32_t tick, std::uint32_t length, int channel, int key, int velocity);
  void Program(std::uint32_t tick, int channel, int program);
  void Controller(std::uint32_t tick, int channel, int controller, int value);
  void Tempo(std::uint32_t tick, double bpm);
  void TimeSignature(std::uint32_t tick, int numerator, int denominator);
  void Text(std::uint32_t tick, int type, std::string_view text);
  // The track chunk: name first, events in time order, end of track after the last event.
  std::vector<std::uint8_t> Chunk() const;

  std::string Name;
  std::vector<MidiEvent> Events;  // everything but the notes
  std::vector<MidiNote> Notes;
};

// A format-1 file: a header chunk and one chunk per track, the first track holding the tempo.
std::vector<std::uint8_t> MidiFile(const std::vector<MidiTrack>& tracks);

// The variable-length quantity of a delta time (7 bits per byte, high bit = more follows).
void PutVarLen(std::vector<std::uint8_t>& out, std::uint32_t value);

// A note of a note list: key 0-127, or -1 for a rest; start and length in ticks.
struct ListNote {
  int Key = -1;
  std::uint32_t Start = 0;
  std::uint32_t Length = 0;
};

// Reads a note list. Tokens are separated by blanks and "|" (bar lines, ignored):
//   c5 f#4 bb3 r    pitch (letter, "#" or "b", octave; c4 is key 60) or a rest
//   followed by an optional length: w h q e s (4, 2, 1, 1/2, 1/4 beats), "." adds half, "t"
//   makes a triplet (two thirds). A token without a length keeps the previous one.
// Throws std::invalid_argument naming the bad token.
std::vector<ListNote> ParseNotes(std::string_view text, std::uint32_t start);

// The number of ticks a note list lasts.
std::uint32_t ListLength(const std::vector<ListNote>& notes);

}  // namespace assetgen
