// Fuzz target: any bytes as a tune file (".Mid") and as the push sound (".Wav").
//
// The bytes go through the launcher's own paths with the audio on the dummy driver: the media
// player opens the tune (refusing what has no MIDI header), the mixer reads it and starts it, and
// the player closes it; the push sound is loaded and played. Nothing may crash or leak. Open takes
// a file exactly when it is a MIDI tune (a standard MIDI file, or a RIFF MIDI file wrapping one)
// and refuses any other, a WAVE among them, before the mixer sees it; only then may Play fail,
// when the mixer cannot start what it read, and each error names the file.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/common/FuzzSupport.h"
#include "game/host/Media.h"

namespace {
bool Tag(const std::uint8_t* at, const char* tag) { return std::memcmp(at, tag, 4) == 0; }

// The contract of a tune: a standard MIDI file ("MThd" first), or a RIFF file of form "RMID"
// whose first "data" chunk lies whole in the file and starts with "MThd". Chunks before it are
// skipped by their sizes, padded to even.
bool IsTune(const std::uint8_t* data, std::size_t size) {
  if (size >= 4 && Tag(data, "MThd")) return true;
  if (size < 12 || !Tag(data, "RIFF") || !Tag(data + 8, "RMID")) return false;
  std::uint64_t at = 12;
  while (at + 8 <= size) {
    const std::uint8_t* chunk = data + at;
    const std::uint64_t length = chunk[4] | chunk[5] << 8 | chunk[6] << 16 | std::uint64_t{chunk[7]} << 24;
    if (at + 8 + length > size) return false;
    if (Tag(chunk, "data")) return length >= 4 && Tag(chunk + 8, "MThd");
    at += 8 + length + length % 2;
  }
  return false;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SetAudioDrivers({"dummy"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string tune = fuzz::WriteScratch("Fuzz.Mid", data, size);
  static TMediaPlayer player;
  player.FileName = tune;
  // Open alone decides whether the file is a tune: it checks the header before the mixer reads it.
  bool opened = true;
  try {
    player.Open();
  } catch (const TMediaError& error) {
    opened = false;
    fuzz::Require(std::string(error.what()).find(tune) != std::string::npos, "a refused tune's error names no file");
  }
  fuzz::Require(opened == IsTune(data, size),
                opened ? "a file that is no MIDI tune is opened as one" : "a MIDI tune is refused");
  fuzz::Require(player.IsOpen() == opened, "the player's state does not follow Open");
  if (opened) {
    // The mixer may still refuse to start what it has read; that is Play's error, naming the file.
    try {
      player.Play();
    } catch (const TMediaError& error) {
      fuzz::Require(std::string(error.what()).find(tune) != std::string::npos, "a tune that cannot play names no file");
    }
    player.WaitUntilLoaded();
  }
  player.Close();
  fuzz::Require(!player.IsOpen(), "a closed player is still open");

  PlayPushSound(fuzz::WriteScratch("Fuzz.Wav", data, size));
  return 0;
}
