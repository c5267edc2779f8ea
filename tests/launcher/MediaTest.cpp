// The media player and the push sound on SDL's dummy and disk audio drivers, and with no audio.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "Assets.h"
#include "Fixtures.h"
#include "game/launcher/DataFiles.h"
#include "game/launcher/Media.h"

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
  EXPECT_THROW(player.Play(), TMediaError) << "nothing is open";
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
  player.Play();
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  player.Close();
  ShutDownAudio();
  auto raw = ReadBytes(out);
  ASSERT_GT(raw.size(), 44100u) << "at least a quarter second of samples (the driver keeps real time)";
  std::size_t loud = 0;
  for (std::size_t i = 0; i + 1 < raw.size(); i += 2) {
    auto sample = static_cast<std::int16_t>(raw[i] | (raw[i + 1] << 8));
    if (sample > 500 || sample < -500) ++loud;
  }
  EXPECT_GT(loud, raw.size() / 200) << "the tune is heard";
}

}  // namespace
