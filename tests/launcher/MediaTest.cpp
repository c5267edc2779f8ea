// The media player and the push sound on SDL's dummy and disk audio drivers, and with no audio.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <thread>
#include <vector>

#include "Assets.h"
#include "Fixtures.h"
#include "game/host/DataFiles.h"
#include "game/host/Media.h"
#include "tests/common/Waiting.h"

namespace {

class Media : public ::testing::Test {
 protected:
  void SetUp() override {
    for (auto& asset : assetgen::MakeAssets()) WriteBytes(Dir.File(asset.FileName), asset.Bytes);
    WriteBytes(Dir.File("Broken.Mid"), {'n', 'o', 't', ' ', 'm', 'u', 's', 'i', 'c'});
  }
  void TearDown() override {
    ShutDownAudio();
    SetAudioDrivers({});
  }
  TScratchDir Dir;
};

void ExpectOpenFails(TMediaPlayer& player, const std::string& file) {
  player.FileName = file;
  try {
    player.Open();
    ADD_FAILURE() << file << " opened";
  } catch (const TMediaError& error) {
    std::string text = error.what();
    EXPECT_NE(text.find("음악 파일을 열 수 없습니다"), std::string::npos) << text;
    EXPECT_NE(text.find(file), std::string::npos) << text;
  }
  EXPECT_FALSE(player.IsOpen());
}

TEST_F(Media, TuneThatCannotBeOpenedIsAnErrorNamingTheFile) {
  TMediaPlayer player;
  ExpectOpenFails(player, "HerMap2.Mid");
  ExpectOpenFails(player, "Broken.Mid");
  // Neither a folder nor a FIFO without a writer holds the player up.
  std::filesystem::create_directory(Dir.File("Folder.Mid"));
  ASSERT_EQ(mkfifo(Dir.File("Fifo.Mid").c_str(), 0600), 0);
  ExpectOpenFails(player, "Folder.Mid");
  ExpectOpenFails(player, "Fifo.Mid");
  EXPECT_THROW(player.Play(), TMediaError) << "nothing is open";
}

// A refused tune keeps its name and the reason apart, for a caller that words its own message; a
// file past the size limit is refused as too large, with both sizes, before it is read.
TEST_F(Media, ARefusedTuneSaysWhyApartFromItsName) {
  std::ofstream(Dir.File("Huge.Mid")).close();
  std::filesystem::resize_file(Dir.File("Huge.Mid"), (16u << 20) + 1);  // sparse
  const std::pair<const char*, const char*> cases[] = {
      {"Broken.Mid", "MIDI 파일이 아닙니다"},
      {"Huge.Mid", "파일이 너무 큽니다: 16777217 바이트 (최대 16777216 바이트)"},
      {"HerMap2.Mid", "파일이 없거나 읽을 수 없습니다: No such file or directory"},
  };
  TMediaPlayer player;
  for (auto [name, reason] : cases) {
    SCOPED_TRACE(name);
    player.FileName = name;
    try {
      player.Open();
      ADD_FAILURE() << "opened";
    } catch (const TMediaError& error) {
      EXPECT_EQ(error.File, name);
      EXPECT_EQ(error.Reason, reason);
      EXPECT_EQ(std::string(error.what()), std::string("음악 파일을 열 수 없습니다: ") + name + "\n(" + reason + ")");
    }
  }
}

// RIFF files and chunks as the tune check reads them (sizes little-endian, bodies padded to even).
using TBytes = std::vector<std::uint8_t>;

TBytes Text(const char* text) { return TBytes(text, text + std::strlen(text)); }

TBytes Size32(std::size_t size) {
  return {static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(size >> 8), static_cast<std::uint8_t>(size >> 16),
          static_cast<std::uint8_t>(size >> 24)};
}

TBytes Joined(std::initializer_list<TBytes> parts) {
  TBytes all;
  for (const TBytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TBytes Chunk(const char* name, const TBytes& body) {
  TBytes chunk = Joined({Text(name), Size32(body.size()), body});
  if (body.size() % 2) chunk.push_back(0);
  return chunk;
}

TBytes Riff(const char* form, std::initializer_list<TBytes> chunks) {
  TBytes body = Joined({Text(form), Joined(chunks)});
  return Joined({Text("RIFF"), Size32(body.size()), body});
}

// A tune is a standard MIDI file, or a RIFF MIDI file whose data chunk holds one; every other
// file, a WAVE above all (the mixer's reader of those is not made for what a tune file may hold),
// is refused by its name before the mixer reads it, whatever the file is called.
TEST_F(Media, OnlyMidiAndRiffMidiAreTunes) {
  const TBytes midi = ReadBytes(Dir.File("HerMap1.Mid"));
  const TBytes wave = ReadBytes(Dir.File("Push.Wav"));
  const TBytes pcm = {1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x40, 0x1F, 0, 0, 1, 0, 8, 0};  // 8000 Hz, 8 bits, mono
  const TBytes riffMidi = Riff("RMID", {Chunk("data", midi)});
  const TBytes manyLoops = Joined({TBytes(28, 0), {0xFF, 0xFF, 0xFF, 0xFF}, TBytes(4, 0)});
  struct Case {
    const char* name;
    TBytes bytes;
    bool tune;
  };
  const Case cases[] = {
      {"Midi.Mid", midi, true},
      {"Riff.Mid", riffMidi, true},
      {"RiffAfterInfo.Mid", Riff("RMID", {Chunk("LIST", Text("INFOx")), Chunk("data", midi)}), true},
      {"RiffMidi.Wav", riffMidi, true},
      {"WaveWithMthd.Mid", Riff("WAVE", {Chunk("fmt ", Joined({pcm, Text("MThd")})), Chunk("data", TBytes(16, 0x80))}),
       false},
      {"WaveWithMthdAndLoops.Mid",
       Riff("WAVE",
            {Chunk("fmt ", Joined({pcm, Text("MThd")})), Chunk("smpl", manyLoops), Chunk("data", TBytes(16, 0x80))}),
       false},
      {"Wave.Mid", wave, false},
      {"Push.Wav", wave, false},
      {"RiffAlone.Mid", Text("RIFF"), false},
      {"RiffWithoutForm.Mid", Joined({Text("RIFF"), Size32(0)}), false},
      {"RiffMidiWithoutData.Mid", Riff("RMID", {Chunk("LIST", Text("INFO"))}), false},
      {"RiffMidiOfNoMidi.Mid", Riff("RMID", {Chunk("data", Text("not music"))}), false},
      {"RiffMidiOfThreeBytes.Mid", Riff("RMID", {Chunk("data", Text("MTh"))}), false},
      {"RiffMidiCutShort.Mid", TBytes(riffMidi.begin(), riffMidi.begin() + 40), false},
      {"RiffMidiCutInItsHeader.Mid", TBytes(riffMidi.begin(), riffMidi.begin() + 18), false},
      {"RiffMidiOverlongInfo.Mid", Riff("RMID", {Joined({Text("LIST"), Size32(1000), Text("INFO")})}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Dir.File(c.name), c.bytes);
    TMediaPlayer player;
    if (!c.tune) {
      ExpectOpenFails(player, c.name);
      continue;
    }
    player.FileName = c.name;
    ASSERT_NO_THROW(player.Open());
    EXPECT_TRUE(player.IsOpen());
    player.Play();
    player.WaitUntilLoaded();
    EXPECT_TRUE(player.IsPlaying()) << "the mixer reads the MIDI file inside";
    player.Close();
  }
}

TEST_F(Media, TuneMissingHereIsOpenedFromTheDataFolder) {
  std::filesystem::create_directory(Dir.Path() / "shared");
  std::filesystem::rename(Dir.File("Nemo1.Mid"), Dir.File("shared/Nemo1.Mid"));
  TMediaPlayer player;
  ExpectOpenFails(player, "Nemo1.Mid");
  SetDataFolder(Dir.File("shared"));
  player.FileName = "Nemo1.Mid";
  EXPECT_NO_THROW(player.Open());
  EXPECT_TRUE(player.IsOpen());
  player.Close();
  ExpectOpenFails(player, "HerMap2.Mid");
  SetDataFolder("");
}

TEST_F(Media, TunePlaysOnceAndStopsWhenClosed) {
  EXPECT_NE(StartAudio(), TAudioOutput::Silent);
  TMediaPlayer& player = LauncherMediaPlayer();
  for (const char* tune : {"HerMap1.Mid", "Nemo1.Mid", "HerTecno.Mid"}) {
    player.FileName = tune;
    player.Open();
    EXPECT_TRUE(player.IsOpen());
    player.Play();
    player.WaitUntilLoaded();
    EXPECT_TRUE(player.IsPlaying()) << tune;
    player.Close();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.IsOpen());
  }
  player.Close();  // closing twice is harmless
}

TEST_F(Media, OpeningAgainReplacesTheTune) {
  TMediaPlayer player;
  player.FileName = "Nemo1.Mid";
  player.Open();
  player.Play();
  player.WaitUntilLoaded();
  ASSERT_TRUE(player.IsPlaying());
  player.FileName = "HerTecno.Mid";
  player.Open();
  player.WaitUntilLoaded();
  EXPECT_FALSE(player.IsPlaying()) << "the old tune stopped and the new one waits for Play";
  player.Play();
  EXPECT_TRUE(player.IsPlaying());
}

TEST_F(Media, WithoutAnyAudioOutputTunesAreCheckedAndSilent) {
  SetAudioDrivers({"no-such-driver"});
  EXPECT_EQ(StartAudio(), TAudioOutput::Silent);
  TMediaPlayer player;
  ExpectOpenFails(player, "Missing.Mid");
  player.FileName = "HerMap1.Mid";
  EXPECT_NO_THROW(player.Open());
  EXPECT_NO_THROW(player.Play());
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_NO_THROW(PlayPushSound("Push.Wav"));
}

TEST_F(Media, PlayBeforeTheTuneIsReadStartsItOnceReadAndCloseRightAwayIsSafe) {
  TMediaPlayer player;
  player.FileName = "HerMap1.Mid";
  player.Open();
  player.Play();  // the reading thread most likely is still at work
  player.WaitUntilLoaded();
  EXPECT_TRUE(player.IsPlaying());
  for (int i = 0; i < 3; ++i) {
    player.Open();
    player.Play();
    player.Close();  // waits for the reader, then nothing sounds
    EXPECT_FALSE(player.IsPlaying());
  }
}

TEST_F(Media, PushSoundPlaysAndAMissingOneIsSilence) {
  EXPECT_NO_THROW(PlayPushSound("Push.Wav"));
  EXPECT_NO_THROW(PlayPushSound("Push.Wav"));  // a new push replaces the one still sounding
  EXPECT_NO_THROW(PlayPushSound("Nothing.Wav"));
  EXPECT_NO_THROW(PlayPushSound("Broken.Mid"));
}

TEST_F(Media, SoundFontIsInstalled) { EXPECT_FALSE(SoundFontPath().empty()); }

// The size of a file being written, 0 while it does not exist.
std::uintmax_t FileSizeOf(const std::string& file) {
  std::error_code error;
  std::uintmax_t size = std::filesystem::file_size(file, error);
  return error ? 0 : size;
}

// The disk driver writes what would reach the speakers: the tune must not be silence.
TEST_F(Media, TuneReallySoundsThroughTheSoundFont) {
  if (SoundFontPath().empty()) GTEST_SKIP() << "no General MIDI soundfont installed";
  std::string out = Dir.File("audio.raw");
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  SetAudioDrivers({"disk"});
  ASSERT_EQ(StartAudio(), TAudioOutput::Device);
  TMediaPlayer player;
  player.FileName = "HerTecno.Mid";
  player.Open();
  player.WaitUntilLoaded();
  // The device has written silence since it opened (for as long as reading the tune took, which
  // on a busy machine may be seconds): only what it writes once Play has returned is the tune's.
  player.Play();
  const std::uintmax_t before = FileSizeOf(out) & ~std::uintmax_t{3};
  const std::uintmax_t tuneBytes = 44100 * 4 * 6 / 10;  // 0.6 s of 16-bit stereo
  EXPECT_TRUE(testwait::WaitUntil([&] { return FileSizeOf(out) >= before + tuneBytes; }))
      << "the device wrote 0.6 s of samples (it keeps real time, later on a busy machine)";
  player.Close();
  ShutDownAudio();
  auto raw = ReadBytes(out);
  ASSERT_GE(raw.size(), before + tuneBytes);
  std::size_t loud = 0;
  for (std::size_t i = before; i + 1 < before + tuneBytes; i += 2) {
    auto sample = static_cast<std::int16_t>(raw[i] | (raw[i + 1] << 8));
    if (sample > 500 || sample < -500) ++loud;
  }
  EXPECT_GT(loud, tuneBytes / 200) << "the tune is heard";
}

// Loudness as broadcasters measure it: each channel filtered by the K curve (a 4 dB shelf above
// 1.5 kHz and a high-pass at 38 Hz, as the ear weighs them), mean power over 400 ms blocks that
// start every 100 ms. A tune's loudness gates out silent and quiet blocks (below -70, then 10 below
// the mean); a short sound's is its loudest block.
class TLoudness {
 public:
  static constexpr double Rate = 44100;

  // Interleaved 16-bit stereo as the disk driver writes it; silence before and after is dropped.
  explicit TLoudness(const std::vector<std::uint8_t>& raw) {
    std::vector<std::int16_t> s(raw.size() / 2);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<std::int16_t>(raw[2 * i] | (raw[2 * i + 1] << 8));
    std::size_t first = 0, last = s.size() / 2;
    while (first < last && s[2 * first] == 0 && s[2 * first + 1] == 0) ++first;
    while (last > first && s[2 * last - 2] == 0 && s[2 * last - 1] == 0) --last;
    TFilter shelf[2] = {Shelf(), Shelf()}, highPass[2] = {HighPass(), HighPass()};
    for (std::size_t i = first; i < last; ++i) {
      double power = 0;
      for (int channel = 0; channel < 2; ++channel) {
        int v = s[2 * i + channel];
        Peak = std::max(Peak, std::abs(v));
        double y = highPass[channel].Run(shelf[channel].Run(v / 32768.0));
        power += y * y;
      }
      Power.push_back(power);
    }
  }
  int Peak = 0;
  double PeakDb() const { return 20 * std::log10(Peak / 32768.0); }
  double Seconds() const { return Power.size() / Rate; }

  double Integrated() const {
    std::vector<double> blocks = Blocks();
    double gate = -70;
    for (int pass = 0; pass < 2; ++pass) {
      double sum = 0;
      int count = 0;
      for (double b : blocks)
        if (Lufs(b) > gate) sum += b, ++count;
      if (pass == 0)
        gate = Lufs(sum / count) - 10;
      else
        return Lufs(sum / count);
    }
    return 0;
  }
  double LoudestBlock() const {
    std::vector<double> blocks = Blocks();
    return Lufs(*std::max_element(blocks.begin(), blocks.end()));
  }

 private:
  struct TFilter {
    double B0, B1, B2, A1, A2, Z1 = 0, Z2 = 0;
    double Run(double x) {
      double y = B0 * x + Z1;
      Z1 = B1 * x - A1 * y + Z2;
      Z2 = B2 * x - A2 * y;
      return y;
    }
  };
  static TFilter Shelf() {
    const double a = std::pow(10, 4.0 / 40), w = 2 * M_PI * 1500 / Rate, c = std::cos(w);
    const double alpha = std::sin(w) / std::sqrt(2.0), root = 2 * std::sqrt(a) * alpha;
    const double a0 = (a + 1) - (a - 1) * c + root;
    return {a * ((a + 1) + (a - 1) * c + root) / a0, -2 * a * ((a - 1) + (a + 1) * c) / a0,
            a * ((a + 1) + (a - 1) * c - root) / a0, 2 * ((a - 1) - (a + 1) * c) / a0,
            ((a + 1) - (a - 1) * c - root) / a0};
  }
  static TFilter HighPass() {
    const double w = 2 * M_PI * 38 / Rate, c = std::cos(w), alpha = std::sin(w), a0 = 1 + alpha;
    return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
  }
  static double Lufs(double meanPower) { return -0.691 + 10 * std::log10(meanPower); }
  std::vector<double> Blocks() const {
    const std::size_t length = 17640, hop = 4410;  // 400 ms, 100 ms
    std::vector<double> blocks;
    for (std::size_t at = 0; blocks.empty() || at + length <= Power.size(); at += hop) {
      double sum = 0;
      for (std::size_t i = at; i < std::min(Power.size(), at + length); ++i) sum += Power[i];
      blocks.push_back(sum / length);
    }
    return blocks;
  }
  std::vector<double> Power;
};

// Renders what reaches the speakers, as fast as the machine can, through the disk driver.
class Rendering : public Media {
 protected:
  std::vector<std::uint8_t> Render(const std::string& name, bool tune) {
    std::string out = Dir.File(name + ".raw");
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    SetAudioDrivers({"disk"});
    EXPECT_EQ(StartAudio(), TAudioOutput::Device);
    if (tune) {
      TMediaPlayer player;
      player.FileName = name;
      player.Open();
      player.WaitUntilLoaded();
      player.Play();
      EXPECT_TRUE(testwait::WaitUntil([&] { return !player.IsPlaying(); })) << "the tune ends";
      player.Close();
    } else {
      // The device has been writing silence since it opened, as fast as it can: wait for a whole second
      // more than was written once the sound had begun, which holds the whole sound. Measured before
      // it began, a busy machine could hold this thread back while the device wrote that second, and
      // the device would be shut before it mixed the sound at all.
      PlayPushSound(name);
      const std::uintmax_t before = FileSizeOf(out);
      EXPECT_TRUE(testwait::WaitUntil([&] { return FileSizeOf(out) >= before + 44100 * 4; }))
          << "the device wrote a second of samples after the sound began";
    }
    ShutDownAudio();
    unsetenv("SDL_DISKAUDIODELAY");
    return ReadBytes(out);
  }
};

// The push sound sits a little under the music and the two together never reach full scale.
TEST_F(Rendering, PushSoundSitsUnderTheMusicAndNeverClipsWithIt) {
  if (SoundFontPath().empty()) GTEST_SKIP() << "no General MIDI soundfont installed";
  TLoudness sound(Render("Push.Wav", false));
  ASSERT_GT(sound.Seconds(), 0.33) << "the whole sound";
  std::printf("Push.Wav      peak %6.2f dBFS  loudness %6.2f LUFS (loudest 400 ms)\n", sound.PeakDb(),
              sound.LoudestBlock());
  EXPECT_LE(sound.PeakDb(), -6.0);
  double loudest = -100;
  for (const char* name : {"HerMap1.Mid", "Nemo1.Mid", "HerTecno.Mid"}) {
    SCOPED_TRACE(name);
    TLoudness tune(Render(name, true));
    ASSERT_GT(tune.Seconds(), 30.0) << "the whole tune";
    std::printf("%-13s peak %6.2f dBFS  loudness %6.2f LUFS (integrated)\n", name, tune.PeakDb(), tune.Integrated());
    EXPECT_LE(tune.Peak + sound.Peak, 32767) << "the sound over the tune's loudest moment still fits";
    EXPECT_LT(sound.LoudestBlock(), tune.Integrated() - 0.5) << "the sound stays under the music";
    loudest = std::max(loudest, tune.Integrated());
  }
  EXPECT_GT(sound.LoudestBlock(), loudest - 6) << "but only a little";
}

}  // namespace
