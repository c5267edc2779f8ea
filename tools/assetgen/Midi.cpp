// Standard MIDI file writer and note-list reader.
//
// The file written (all numbers big-endian):
//   "MThd", length 6, format 1, number of tracks, ticks per quarter note (480)
//   per track: "MTrk", length, then events, each a variable-length delta time followed by
//   a channel message (note-off 8n, note-on 9n, controller Bn, program Cn) or a meta event
//   (FF type length data: 03 track name, 01 text, 02 copyright, 51 tempo, 58 time signature,
//   2F end of track). No running status is used.
#include "Midi.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

namespace assetgen {

namespace {

std::uint8_t Byte(int value) { return static_cast<std::uint8_t>(value & 0xFF); }

void PutBig(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(Byte(static_cast<int>(value >> (8 * i))));
}

void PutChunk(std::vector<std::uint8_t>& out, const char* id, const std::vector<std::uint8_t>& body) {
  out.insert(out.end(), id, id + 4);
  PutBig(out, static_cast<std::uint32_t>(body.size()), 4);
  out.insert(out.end(), body.begin(), body.end());
}

MidiEvent Meta(std::uint32_t tick, int type, const std::vector<std::uint8_t>& data) {
  MidiEvent e{tick, 0, {0xFF, Byte(type)}};
  PutVarLen(e.Bytes, static_cast<std::uint32_t>(data.size()));
  e.Bytes.insert(e.Bytes.end(), data.begin(), data.end());
  return e;
}

int PitchClass(char letter) {
  switch (letter) {
    case 'c': return 0;
    case 'd': return 2;
    case 'e': return 4;
    case 'f': return 5;
    case 'g': return 7;
    case 'a': return 9;
    case 'b': return 11;
    default: return -1;
  }
}

// Beats times 12, so that triplets stay whole numbers.
int LengthTwelfths(char letter) {
  switch (letter) {
    case 'w': return 48;
    case 'h': return 24;
    case 'q': return 12;
    case 'e': return 6;
    case 's': return 3;
    default: return 0;
  }
}

// Reads the pitch at the start of token; returns the characters used.
std::size_t ReadPitch(std::string_view token, int& key) {
  if (token[0] == 'r') {
    key = -1;
    return 1;
  }
  int pc = PitchClass(token[0]);
  std::size_t i = 1;
  if (pc < 0) return 0;
  if (i < token.size() && token[i] == '#')
    ++pc, ++i;
  else if (i < token.size() && token[i] == 'b' && i + 1 < token.size() &&
           std::isdigit(static_cast<unsigned char>(token[i + 1])))
    --pc, ++i;
  if (i >= token.size() || !std::isdigit(static_cast<unsigned char>(token[i]))) return 0;
  key = 12 * (token[i] - '0' + 1) + pc;
  return i + 1;
}

}  // namespace

void PutVarLen(std::vector<std::uint8_t>& out, std::uint32_t value) {
  std::uint8_t groups[5];
  int n = 0;
  do {
    groups[n++] = static_cast<std::uint8_t>(value & 0x7F);
    value >>= 7;
  } while (value != 0);
  while (n > 1) out.push_back(static_cast<std::uint8_t>(groups[--n] | 0x80));
  out.push_back(groups[0]);
}

void MidiTrack::Note(std::uint32_t tick, std::uint32_t length, int channel, int key, int velocity) {
  if (key < 0 || key > 127 || length == 0) return;
  Notes.push_back({tick, length, channel, key, std::clamp(velocity, 1, 127)});
}

void MidiTrack::Program(std::uint32_t tick, int channel, int program) {
  Events.push_back({tick, 0, {Byte(0xC0 | channel), Byte(program)}});
}

void MidiTrack::Controller(std::uint32_t tick, int channel, int controller, int value) {
  Events.push_back({tick, 0, {Byte(0xB0 | channel), Byte(controller), Byte(std::clamp(value, 0, 127))}});
}

void MidiTrack::Tempo(std::uint32_t tick, double bpm) {
  auto micros = static_cast<std::uint32_t>(std::lround(60000000.0 / bpm));
  Events.push_back(Meta(
      tick, 0x51,
      {Byte(static_cast<int>(micros >> 16)), Byte(static_cast<int>(micros >> 8)), Byte(static_cast<int>(micros))}));
}

void MidiTrack::TimeSignature(std::uint32_t tick, int numerator, int denominator) {
  int power = 0;
  while ((1 << power) < denominator) ++power;
  Events.push_back(Meta(tick, 0x58, {Byte(numerator), Byte(power), 24, 8}));
}

void MidiTrack::Text(std::uint32_t tick, int type, std::string_view text) {
  Events.push_back(Meta(tick, type, std::vector<std::uint8_t>(text.begin(), text.end())));
}

std::vector<std::uint8_t> MidiTrack::Chunk() const {
  std::vector<MidiEvent> events = Events;
  std::vector<MidiNote> notes = Notes;
  std::stable_sort(notes.begin(), notes.end(), [](const MidiNote& a, const MidiNote& b) { return a.Tick < b.Tick; });
  for (std::size_t i = 0; i < notes.size(); ++i) {
    std::uint32_t end = notes[i].Tick + notes[i].Length;
    // An overlapping second strike of the same key would be cut short by the first one's release.
    for (std::size_t j = i + 1; j < notes.size() && notes[j].Tick < end; ++j)
      if (notes[j].Channel == notes[i].Channel && notes[j].Key == notes[i].Key)
        end = std::max(notes[i].Tick + 1, notes[j].Tick);
    const MidiNote& n = notes[i];
    events.push_back({n.Tick, 2, {Byte(0x90 | n.Channel), Byte(n.Key), Byte(n.Velocity)}});
    events.push_back({end, 1, {Byte(0x80 | n.Channel), Byte(n.Key), 0}});
  }
  std::stable_sort(events.begin(), events.end(), [](const MidiEvent& a, const MidiEvent& b) {
    return a.Tick != b.Tick ? a.Tick < b.Tick : a.Rank < b.Rank;
  });
  std::vector<std::uint8_t> body;
  MidiEvent name = Meta(0, 0x03, std::vector<std::uint8_t>(Name.begin(), Name.end()));
  PutVarLen(body, 0);
  body.insert(body.end(), name.Bytes.begin(), name.Bytes.end());
  std::uint32_t now = 0;
  for (const MidiEvent& e : events) {
    PutVarLen(body, e.Tick - now);
    now = e.Tick;
    body.insert(body.end(), e.Bytes.begin(), e.Bytes.end());
  }
  PutVarLen(body, 0);
  body.insert(body.end(), {0xFF, 0x2F, 0x00});
  return body;
}

std::vector<std::uint8_t> MidiFile(const std::vector<MidiTrack>& tracks) {
  std::vector<std::uint8_t> out;
  std::vector<std::uint8_t> header;
  PutBig(header, 1, 2);
  PutBig(header, static_cast<std::uint32_t>(tracks.size()), 2);
  PutBig(header, Ppq, 2);
  PutChunk(out, "MThd", header);
  for (const MidiTrack& track : tracks) PutChunk(out, "MTrk", track.Chunk());
  return out;
}

std::vector<ListNote> ParseNotes(std::string_view text, std::uint32_t start) {
  std::vector<ListNote> notes;
  int twelfths = 12;
  std::uint32_t now = start;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ' || text[i] == '|' || text[i] == '\n' || text[i] == '\t') {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && text[end] != ' ' && text[end] != '|' && text[end] != '\n' && text[end] != '\t') ++end;
    std::string_view token = text.substr(i, end - i);
    i = end;
    int key = -1;
    std::size_t used = ReadPitch(token, key);
    if (used == 0) throw std::invalid_argument("bad note \"" + std::string(token) + "\"");
    if (used < token.size()) {
      int base = LengthTwelfths(token[used]);
      if (base == 0) throw std::invalid_argument("bad length in \"" + std::string(token) + "\"");
      ++used;
      if (used < token.size() && token[used] == '.')
        base += base / 2, ++used;
      else if (used < token.size() && token[used] == 't')
        base = base * 2 / 3, ++used;
      if (used != token.size()) throw std::invalid_argument("bad note \"" + std::string(token) + "\"");
      twelfths = base;
    }
    auto length = static_cast<std::uint32_t>(twelfths * Ppq / 12);
    notes.push_back({key, now, length});
    now += length;
  }
  return notes;
}

std::uint32_t ListLength(const std::vector<ListNote>& notes) {
  if (notes.empty()) return 0;
  return notes.back().Start + notes.back().Length - notes.front().Start;
}

}  // namespace assetgen
