// Fuzz target: any bytes as a tune file (".Mid") and as the push sound (".Wav").
//
// The bytes go through the launcher's own paths with the audio on the dummy driver: the media
// player opens the tune (refusing what has no MIDI header), the mixer reads it and starts it, and
// the player closes it; the push sound is loaded and played. Nothing may crash or leak, and a
// file without a MIDI header must be refused before the mixer sees it.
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
  bool opened = true;
  try {
    player.Open();
    player.Play();
    player.WaitUntilLoaded();
  } catch (const TMediaError&) {
    opened = false;
  }
  fuzz::Require(opened || !HasMidiHeader(data, size) || size == 0, "a tune with a MIDI header is refused");
  fuzz::Require(!opened || HasMidiHeader(data, size), "a file without a MIDI header is opened as a tune");
  player.Close();

  PlayPushSound(fuzz::WriteScratch("Fuzz.Wav", data, size));
  return 0;
}
