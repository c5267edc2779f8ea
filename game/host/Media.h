// The launcher's media player for the music, and the push sound: audio only, through SDL2_mixer.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game/core/Errors.h"

// A tune file that cannot be opened or played. Its text names the file and the reason; both are
// also kept apart, for a caller that words its own message.
class TMediaError : public TGameError {
 public:
  TMediaError(std::string file, std::string reason, const std::string& text)
      : TGameError(text), File(std::move(file)), Reason(std::move(reason)) {}
  std::string File;    // the tune's name as it was asked for
  std::string Reason;  // why, without the name
};

// Plays one tune file at a time, once, like an invisible media-player control: set FileName,
// Open, Play, and Close when done. Used from the GUI thread. Open checks the file at once and
// raises its errors there; the synthesiser then reads the tune and its soundfont on a thread of
// its own, so that a game starts without waiting for it, and Play begins the tune as soon as it
// is read. Without any audio device the player still checks files but plays silence.
class TMediaPlayer {
 public:
  TMediaPlayer() = default;
  ~TMediaPlayer();
  TMediaPlayer(const TMediaPlayer&) = delete;
  TMediaPlayer& operator=(const TMediaPlayer&) = delete;

  // The tune to open; a relative name is found in the current directory, or else in the data
  // folder (CurrentOrDataFile).
  std::string FileName;

  // Closes any open tune, then opens FileName. Throws TMediaError when the file is missing,
  // cannot be read, or is neither a standard MIDI file nor a RIFF MIDI file ("RMID") whose data
  // chunk is one, whatever its name; the player is then closed. Only the standard MIDI file
  // reaches the mixer.
  void Open();
  // Starts the open tune from its beginning and plays it once (as soon as it has been read).
  // Throws TMediaError when no tune is open.
  void Play();
  // Stops and closes the tune; does nothing when none is open.
  void Close();
  // Waits until the synthesiser has read the open tune (for tests and measurements).
  void WaitUntilLoaded();

  bool IsOpen() const { return Opened; }
  // True while the open tune is sounding (always false without an audio device).
  bool IsPlaying();

 private:
  std::mutex Lock;                 // guards Music and PlayWanted against the reading thread
  std::thread Reader;              // reads the tune, then starts it when Play came first
  void* Music = nullptr;           // the decoder's handle once read, or null
  std::vector<std::uint8_t> Tune;  // the file's bytes, which the decoder reads while the tune plays
  bool PlayWanted = false;
  bool Opened = false;
};

// The one media player of the launcher; the game window plays and closes the music through it.
TMediaPlayer& LauncherMediaPlayer();

// Plays a WAV file asynchronously on the sound channel; a new sound replaces one still playing.
// A relative name is found as the tunes are. A file that is missing or unreadable, or no audio
// device, is silence and no error.
void PlayPushSound(const std::string& name);

// How the program reaches the speakers.
enum class TAudioOutput {
  NotStarted,  // nothing opened yet; the first music or sound opens the device
  Device,      // a real (or the environment's chosen) audio device
  Dummy,       // no device could be opened: SDL's dummy driver consumes the sound unheard
  Silent,      // not even the dummy driver: tunes are checked but nothing is decoded
};

// Opens the audio output now, if not yet done, and tells which one it is.
TAudioOutput StartAudio();
// Closes the music, the sound and the audio output; the next use opens it again.
void ShutDownAudio();

// The audio drivers tried in order when the audio output opens; empty (the default) means SDL's
// own choice first, then its dummy driver. Tests use it to simulate a machine without any audio.
void SetAudioDrivers(std::vector<std::string> drivers);

// The General MIDI soundfont the tunes are played with, or empty when none is installed.
std::string SoundFontPath();
