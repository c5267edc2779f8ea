// Fuzz target: any bytes as a tune file (".Mid") and as the push sound (".Wav").
//
// The bytes go through the launcher's own paths with the audio on the dummy driver: the media
// player opens the tune (refusing what has no MIDI header), the mixer reads it and starts it, and
// the player closes it; the push sound is loaded and played. Nothing may crash or leak. Open takes
// a file exactly when it has a MIDI header and refuses any other before the mixer sees it; only
// then may Play fail, when the mixer cannot start what it read, and each error names the file.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/common/FuzzSupport.h"
#include "game/host/Media.h"

namespace {
bool HasMidiHeader(const std::uint8_t* data, std::size_t size) {
  return size >= 4 && (std::memcmp(data, "MThd", 4) == 0 || std::memcmp(data, "RIFF", 4) == 0);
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
  fuzz::Require(opened == HasMidiHeader(data, size),
                opened ? "a file without a MIDI header is opened as a tune" : "a tune with a MIDI header is refused");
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
