// The asset generator: MIDI writing and note lists, the tunes, the push sound, the title picture,
// and the checked-in files it reproduces byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "Assets.h"
#include "Midi.h"
#include "Pcx.h"
#include "TitleArt.h"
#include "Tunes.h"
#include "Wav.h"
#include "tests/common/ScratchFolder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t Big(const Bytes& b, std::size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | b.at(at + i);
  return v;
}

// What a tune file holds, read back with an independent little reader.
struct TuneScan {
  int Format = -1, Tracks = 0, Division = 0;
  std::map<int, int> NotesPerChannel;
  int Unmatched = 0;  // note-ons without a note-off, and the reverse
  bool AllTracksEnd = true;
  std::uint32_t LastTick = 0;
};

std::uint32_t ReadVarLen(const Bytes& b, std::size_t& at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) {
    std::uint8_t c = b.at(at++);
    v = (v << 7) | (c & 0x7F);
    if (!(c & 0x80)) return v;
  }
  throw std::runtime_error("variable-length number longer than 4 bytes");
}

TuneScan Scan(const Bytes& b) {
  TuneScan s;
  if (Big(b, 0, 4) != 0x4D546864 || Big(b, 4, 4) != 6) throw std::runtime_error("no MThd");
  s.Format = static_cast<int>(Big(b, 8, 2));
  s.Tracks = static_cast<int>(Big(b, 10, 2));
  s.Division = static_cast<int>(Big(b, 12, 2));
  std::size_t at = 14;
  for (int t = 0; t < s.Tracks; ++t) {
    if (Big(b, at, 4) != 0x4D54726B) throw std::runtime_error("no MTrk");
    std::size_t end = at + 8 + Big(b, at + 4, 4);
    at += 8;
    std::map<int, int> sounding;
    std::uint32_t tick = 0;
    bool ended = false;
    while (at < end) {
      tick += ReadVarLen(b, at);
      std::uint8_t status = b.at(at);
      if (status == 0xFF) {
        std::uint8_t type = b.at(at + 1);
        at += 2;
        std::uint32_t length = ReadVarLen(b, at);
        at += length;
        ended = type == 0x2F;
        continue;
      }
      int kind = status & 0xF0, channel = status & 0x0F;
      int key = b.at(at + 1) | (channel << 8);
      if (kind == 0x90) ++sounding[key], ++s.NotesPerChannel[channel];
      if (kind == 0x80) --sounding[key];
      at += kind == 0xC0 ? 2 : 3;
    }
    for (auto [key, count] : sounding) s.Unmatched += std::abs(count);
    s.AllTracksEnd = s.AllTracksEnd && ended && at == end;
    s.LastTick = std::max(s.LastTick, tick);
  }
  return s;
}

TEST(MidiWriter, VariableLengthNumbers) {
  const std::pair<std::uint32_t, Bytes> cases[] = {
      {0, {0x00}},
      {0x40, {0x40}},
      {0x7F, {0x7F}},
      {0x80, {0x81, 0x00}},
      {0x2000, {0xC0, 0x00}},
      {0x3FFF, {0xFF, 0x7F}},
      {0x4000, {0x81, 0x80, 0x00}},
      {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
  };
  for (const auto& [value, expected] : cases) {
    Bytes out;
    assetgen::PutVarLen(out, value);
    EXPECT_EQ(out, expected) << value;
  }
}

TEST(MidiWriter, RepeatedKeyIsReleasedBeforeItSoundsAgain) {
  assetgen::MidiTrack track("t");
  track.Note(0, 960, 0, 60, 90);
  track.Note(480, 480, 0, 60, 90);  // struck again while the first still sounds
  track.Note(0, 960, 1, 60, 90);    // another channel is not touched
  Bytes file = assetgen::MidiFile({track});
  TuneScan scan = Scan(file);
  EXPECT_EQ(scan.Format, 1);
  EXPECT_EQ(scan.Division, 480);
  EXPECT_EQ(scan.Unmatched, 0);
  EXPECT_TRUE(scan.AllTracksEnd);
  EXPECT_EQ(scan.LastTick, 960u);
}

TEST(NoteList, ReadsPitchesLengthsAndRests) {
  struct Case {
    const char* Text;
    std::vector<std::pair<int, std::uint32_t>> Notes;  // key, length
  };
  const Case cases[] = {
      {"c4", {{60, 480}}},
      {"c#4e db4", {{61, 240}, {61, 240}}},
      {"bb3q. | a3e", {{58, 720}, {57, 240}}},
      {"rh g9w", {{-1, 960}, {127, 1920}}},
      {"e5et e5 e5", {{76, 160}, {76, 160}, {76, 160}}},
      {"b5s", {{83, 120}}},
  };
  for (const Case& c : cases) {
    auto notes = assetgen::ParseNotes(c.Text, 100);
    ASSERT_EQ(notes.size(), c.Notes.size()) << c.Text;
    std::uint32_t at = 100;
    for (std::size_t i = 0; i < notes.size(); ++i) {
      EXPECT_EQ(notes[i].Key, c.Notes[i].first) << c.Text;
      EXPECT_EQ(notes[i].Length, c.Notes[i].second) << c.Text;
      EXPECT_EQ(notes[i].Start, at) << c.Text;
      at += notes[i].Length;
    }
  }
  for (const char* bad : {"h4", "c", "cx4", "c4z", "c4q!", "c#"})
    EXPECT_THROW(assetgen::ParseNotes(bad, 0), std::invalid_argument) << bad;
}

TEST(NoteList, ReadsChords) {
  struct Case {
    const char* Text;
    int Root, Bass;
    std::vector<int> Intervals;
  };
  const Case cases[] = {
      {"F", 5, 5, {0, 4, 7}},        {"Am", 9, 9, {0, 3, 7}},     {"C/E", 0, 4, {0, 4, 7}},   {"Bb", 10, 10, {0, 4, 7}},
      {"F#m7", 6, 6, {0, 3, 7, 10}}, {"C7", 0, 0, {0, 4, 7, 10}}, {"Esus4", 4, 4, {0, 5, 7}},
  };
  for (const Case& c : cases) {
    assetgen::Chord chord = assetgen::ParseChord(c.Text);
    EXPECT_EQ(chord.Root, c.Root) << c.Text;
    EXPECT_EQ(chord.Bass, c.Bass) << c.Text;
    EXPECT_EQ(chord.Intervals, c.Intervals) << c.Text;
  }
  for (const char* bad : {"", "H", "Cx", "C/", "C/Em", "am"})
    EXPECT_THROW(assetgen::ParseChord(bad), std::invalid_argument) << bad;
}

TEST(Tunes, ThreeWellFormedTunesOfOneToTwoMinutes) {
  auto tunes = assetgen::MakeTunes();
  ASSERT_EQ(tunes.size(), 3u);
  const char* names[] = {"HerMap1.Mid", "Nemo1.Mid", "HerTecno.Mid"};
  const bool drums[] = {false, true, true};
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& tune = tunes[i];
    EXPECT_EQ(tune.FileName, names[i]);
    EXPECT_GE(tune.Seconds, 60.0) << tune.FileName;
    EXPECT_LE(tune.Seconds, 120.0) << tune.FileName;
    TuneScan scan = Scan(tune.Bytes);
    EXPECT_EQ(scan.Format, 1);
    EXPECT_GE(scan.Tracks, 5) << "conductor, lead, chords, pad and bass at least";
    EXPECT_EQ(scan.Unmatched, 0) << tune.FileName;
    EXPECT_TRUE(scan.AllTracksEnd) << tune.FileName;
    EXPECT_GT(scan.NotesPerChannel[0], 80) << tune.FileName << ": a melody";
    EXPECT_GT(scan.NotesPerChannel[3], 40) << tune.FileName << ": a bass line";
    EXPECT_EQ(scan.NotesPerChannel.count(9) > 0, drums[i]) << tune.FileName;
  }
  EXPECT_LT(tunes[0].Bytes.size(), tunes[2].Bytes.size()) << "the calm tune is the sparest";
}

// Stone sliding on stone: a soft low knock, then a low scrape in uneven grains, well under full scale.
TEST(PushSound, ShortLowGrainyScrapeAfterASoftKnock) {
  auto samples = assetgen::PushSound();
  EXPECT_EQ(samples, assetgen::PushSound()) << "seeded: the same every time";
  const double rate = assetgen::WavRate, seconds = samples.size() / rate;
  EXPECT_GT(seconds, 0.2);
  EXPECT_LT(seconds, 0.8);
  auto range = [&](double from, double to) {
    return std::pair{std::size_t(from * rate), std::min(samples.size(), std::size_t(to * rate))};
  };
  auto peakIn = [&](double from, double to) {
    int peak = 0;
    for (auto [i, end] = range(from, to); i < end; ++i) peak = std::max(peak, std::abs(int(samples[i])));
    return peak;
  };
  auto rmsIn = [&](double from, double to) {
    double sum = 0;
    auto [begin, end] = range(from, to);
    for (std::size_t i = begin; i < end; ++i) sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(end - begin));
  };
  const int peak = peakIn(0, seconds);
  EXPECT_LE(peak, 32767 / 2) << "at least 6 dB below full scale";
  EXPECT_GT(peak, 32767 / 4) << "but not lost under the music";

  EXPECT_GT(rmsIn(0, 0.015), 1.8 * rmsIn(0.06, 0.25)) << "it starts with a knock";
  EXPECT_LT(peakIn(0, 0.001), 0.35 * peak) << "a soft one, without a click";
  EXPECT_LT(peakIn(seconds - 0.01, seconds), 300) << "and it dies away";

  // The scrape: low (few zero crossings; a hiss has thousands a second) and grainy (its loudness
  // over 5 ms windows varies a lot, where a steady rub would not).
  auto [begin, end] = range(0.06, 0.25);
  int crossings = 0;
  for (std::size_t i = begin + 1; i < end; ++i) crossings += (samples[i - 1] < 0) != (samples[i] < 0);
  EXPECT_LT(crossings / 0.19, 2000.0);
  std::vector<double> windows;
  for (double t = 0.06; t + 0.005 <= 0.25; t += 0.005) windows.push_back(rmsIn(t, t + 0.005));
  double mean = 0, spread = 0;
  for (double w : windows) mean += w / windows.size();
  for (double w : windows) spread += (w - mean) * (w - mean) / windows.size();
  EXPECT_GT(std::sqrt(spread) / mean, 0.35) << "grains, not a steady noise";
  EXPECT_GT(rmsIn(0.1, 0.25), peak / 20.0) << "the scrape goes on after the knock";

  Bytes wav = assetgen::WavFile(samples);
  ASSERT_EQ(wav.size(), 44 + samples.size() * 2);
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
  auto le = [&](std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | wav[at + i];
    return v;
  };
  EXPECT_EQ(le(4, 4), wav.size() - 8);
  EXPECT_EQ(le(20, 2), 1u);  // PCM
  EXPECT_EQ(le(22, 2), 1u);  // mono
  EXPECT_EQ(le(24, 4), 22050u);
  EXPECT_EQ(le(34, 2), 16u);
  EXPECT_EQ(le(40, 4), samples.size() * 2);
}

TEST(TitlePicture, LeavesADarkPanelForTheCreditsAndIsTheSameEveryTime) {
  assetgen::IndexedImage picture = assetgen::TitlePicture();
  ASSERT_EQ(picture.Width, 640);
  ASSERT_EQ(picture.Height, 480);
  auto brightness = [&](int x, int y) {
    const auto& c = picture.Palette[picture.At(x, y)];
    return (c[0] * 3 + c[1] * 6 + c[2]) / 10;
  };
  // White credit text needs a dark ground under all three lines.
  for (int y = assetgen::CreditsTop; y < assetgen::CreditsBottom; ++y)
    for (int x = assetgen::CreditsLeft; x < assetgen::CreditsLeft + 240; ++x)
      ASSERT_LT(brightness(x, y), 80) << x << "," << y;
  EXPECT_EQ(assetgen::EncodePcx(picture), assetgen::EncodePcx(assetgen::TitlePicture()));
}

TEST(AssetTool, WritesTheCheckedInFilesByteForByte) {
  testfs::TScratchFolder scratch("assetgen-test");
  const std::filesystem::path& dir = scratch.Path();
  std::string command = std::string("\"") + ASSETGEN_TOOL + "\" \"" + dir.string() + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const char* name : {"HerMap1.Mid", "Nemo1.Mid", "HerTecno.Mid", "Push.Wav", "Title.PCX"}) {
    Bytes checkedIn = ReadAll(std::filesystem::path(DATA_DIR) / name);
    ASSERT_FALSE(checkedIn.empty()) << "missing data/" << name;
    EXPECT_TRUE(ReadAll(dir / name) == checkedIn) << "data/" << name << " is stale: regenerate it with assetgen data";
  }
}

TEST(AssetTool, RefusesBadArgumentsAndUnwritableFolders) {
  auto run = [](const std::string& arguments) {
    std::string command = std::string("\"") + ASSETGEN_TOOL + "\" " + arguments + " 2>/dev/null";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(run(""), 2);
  EXPECT_EQ(run("/tmp NoSuch.Mid"), 2);
  EXPECT_EQ(run("/nonexistent-folder"), 1);
}

}  // namespace
