// Music and sound through SDL2_mixer: one tune at a time, one sound channel, silence without audio.
#include "game/host/Media.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>

#include "game/host/DataFiles.h"
#include "platform/Files.h"

namespace {

// The channel of the push sound: a new sound halts the old one there.
constexpr int SoundChannel = 0;

struct TAudioState {
  TAudioOutput Output = TAudioOutput::NotStarted;
  std::vector<std::string> Drivers;
  Mix_Chunk* Sound = nullptr;
  std::string SoundName;
};

TAudioState& Audio() {
  static TAudioState state;
  return state;
}

// Opens SDL's audio with one driver ("" = SDL's own choice, which follows SDL_AUDIODRIVER) and
// the mixer on it. The variable is put back afterwards so that the next start chooses afresh.
bool TryOpen(const std::string& driver) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  const bool hadBefore = before != nullptr;
  const std::string saved = hadBefore ? before : "";
  if (!driver.empty()) ::setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
  int status = SDL_InitSubSystem(SDL_INIT_AUDIO);
  if (!driver.empty()) {
    if (hadBefore)
      ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
      ::unsetenv("SDL_AUDIODRIVER");
  }
  if (status != 0) return false;
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

// The mixer reads soundfonts only when told explicitly, and plays silence without one.
void ChooseSoundFont() {
  std::string path = SoundFontPath();
  if (!path.empty()) Mix_SetSoundFonts(path.c_str());
  Mix_Init(MIX_INIT_MID);
}

// Files no real tune or sound comes near; a larger one is refused before it is read.
constexpr std::size_t MaxTuneBytes = 16u << 20;
constexpr std::size_t MaxSoundBytes = 64u << 20;

bool TagAt(const std::vector<std::uint8_t>& bytes, std::size_t at, const char* tag) {
  return bytes.size() >= 4 && at <= bytes.size() - 4 && std::memcmp(bytes.data() + at, tag, 4) == 0;
}

std::uint32_t LittleEndian32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// Where a standard MIDI file lies in a tune file's bytes (its offset and length), or nothing.
// The synthesiser takes any bytes and plays silence from them, and the mixer's readers of other
// formats are not made for what a tune file may hold, so only this part ever reaches the mixer.
// Two forms are tunes:
//   a standard MIDI file: the header chunk "MThd" first;
//   a RIFF MIDI file: "RIFF", size, "RMID", then chunks (a four-character name, a little-endian
//   32-bit size, the bytes, padded to an even length); the first "data" chunk, whole in the
//   file, is a standard MIDI file.
// Any other RIFF file (a WAVE above all) is no tune.
std::optional<std::pair<std::size_t, std::size_t>> MidiPart(const std::vector<std::uint8_t>& bytes) {
  if (TagAt(bytes, 0, "MThd")) return std::pair<std::size_t, std::size_t>{0, bytes.size()};
  if (!TagAt(bytes, 0, "RIFF") || !TagAt(bytes, 8, "RMID")) return std::nullopt;
  for (std::size_t at = 12; bytes.size() >= 8 && at <= bytes.size() - 8;) {
    const std::size_t size = LittleEndian32(bytes, at + 4), body = at + 8;
    if (size > bytes.size() - body) return std::nullopt;  // cut short
    if (TagAt(bytes, at, "data")) {
      if (size < 4 || !TagAt(bytes, body, "MThd")) return std::nullopt;
      return std::pair<std::size_t, std::size_t>{body, size};
    }
    at = body + size + (size & 1);
  }
  return std::nullopt;
}

// A reading view of bytes for the mixer; the bytes must outlive what is loaded from it.
SDL_RWops* ReadingFrom(const std::vector<std::uint8_t>& bytes) {
  return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

void FreeSound() {
  auto& audio = Audio();
  if (!audio.Sound) return;
  Mix_HaltChannel(SoundChannel);
  Mix_FreeChunk(audio.Sound);
  audio.Sound = nullptr;
  audio.SoundName.clear();
}

bool Mixing() {
  TAudioOutput output = StartAudio();
  return output == TAudioOutput::Device || output == TAudioOutput::Dummy;
}

}  // namespace

std::string SoundFontPath() {
  for (const char* path : {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
                           "/usr/share/sounds/sf2/FluidR3_GM.sf2"}) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return path;
  }
  return {};
}

void SetAudioDrivers(std::vector<std::string> drivers) { Audio().Drivers = std::move(drivers); }

TAudioOutput StartAudio() {
  auto& audio = Audio();
  if (audio.Output != TAudioOutput::NotStarted) return audio.Output;
  // SDL would otherwise take over Ctrl+C from the program.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  std::vector<std::string> drivers = audio.Drivers;
  if (drivers.empty()) drivers = {"", "dummy"};
  audio.Output = TAudioOutput::Silent;
  for (const std::string& driver : drivers) {
    if (!TryOpen(driver)) continue;
    const char* name = SDL_GetCurrentAudioDriver();
    bool dummy = name && std::string(name) == "dummy";
    audio.Output = dummy ? TAudioOutput::Dummy : TAudioOutput::Device;
    ChooseSoundFont();
    break;
  }
  return audio.Output;
}

void ShutDownAudio() {
  auto& audio = Audio();
  if (audio.Output == TAudioOutput::NotStarted) return;
  LauncherMediaPlayer().Close();
  FreeSound();
  if (audio.Output != TAudioOutput::Silent) {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  audio.Output = TAudioOutput::NotStarted;
}

TMediaPlayer::~TMediaPlayer() { Close(); }

void TMediaPlayer::Open() {
  Close();
  const std::string file = CurrentOrDataFile(FileName);
  // Read here, whole and bounded: a folder, a FIFO or a device is refused at once.
  platform::FileRead read = platform::ReadRegularFile(file, MaxTuneBytes);
  if (!read) {
    const std::string reason = read.size > MaxTuneBytes
                                   ? "파일이 너무 큽니다: " + std::to_string(read.size) + " 바이트 (최대 " +
                                         std::to_string(MaxTuneBytes) + " 바이트)"
                                   : "파일이 없거나 읽을 수 없습니다: " + read.error;
    throw TMediaError(FileName, reason, "음악 파일을 열 수 없습니다: " + FileName + "\n(" + reason + ")");
  }
  // Whatever its name, a tune is MIDI, and the mixer sees nothing else.
  const auto midi = MidiPart(read.bytes);
  if (!midi) {
    const std::string reason = "MIDI 파일이 아닙니다";
    throw TMediaError(FileName, reason, "음악 파일을 열 수 없습니다: " + FileName + "\n(" + reason + ")");
  }
  Tune = std::move(read.bytes);
  Tune.resize(midi->first + midi->second);
  Tune.erase(Tune.begin(), Tune.begin() + static_cast<std::ptrdiff_t>(midi->first));
  Opened = true;
  if (!Mixing()) return;  // silent: the file was checked, there is nothing to play it on
  // Reading a tune builds a synthesiser and loads its soundfont: tens of milliseconds that the
  // game window's start need not wait for.
  Reader = std::thread([this] {
    Mix_Music* music = Mix_LoadMUS_RW(ReadingFrom(Tune), 1);
    std::lock_guard<std::mutex> guard(Lock);
    Music = music;
    // One pass through the tune; nothing restarts it.
    if (music && PlayWanted) Mix_PlayMusic(music, 1);
  });
}

void TMediaPlayer::Play() {
  if (!Opened) {
    const std::string reason = "열린 음악 파일이 없습니다";
    throw TMediaError(FileName, reason, "음악을 틀 수 없습니다: " + reason);
  }
  std::lock_guard<std::mutex> guard(Lock);
  PlayWanted = true;
  if (Music && Mix_PlayMusic(static_cast<Mix_Music*>(Music), 1) != 0) {
    const std::string reason = Mix_GetError();
    throw TMediaError(FileName, reason, "음악을 틀 수 없습니다: " + FileName + "\n(" + reason + ")");
  }
}

void TMediaPlayer::WaitUntilLoaded() {
  if (Reader.joinable()) Reader.join();
}

void TMediaPlayer::Close() {
  {
    std::lock_guard<std::mutex> guard(Lock);
    PlayWanted = false;
  }
  WaitUntilLoaded();
  if (Music) {
    Mix_HaltMusic();
    Mix_FreeMusic(static_cast<Mix_Music*>(Music));
    Music = nullptr;
  }
  Tune.clear();
  Opened = false;
}

bool TMediaPlayer::IsPlaying() {
  std::lock_guard<std::mutex> guard(Lock);
  return Music && Mix_PlayingMusic() != 0;
}

TMediaPlayer& LauncherMediaPlayer() {
  static TMediaPlayer player;
  return player;
}

void PlayPushSound(const std::string& name) {
  if (!Mixing()) return;
  const std::string file = CurrentOrDataFile(name);
  auto& audio = Audio();
  if (!audio.Sound || audio.SoundName != file) {
    FreeSound();
    platform::FileRead read = platform::ReadRegularFile(file, MaxSoundBytes);
    audio.Sound = read ? Mix_LoadWAV_RW(ReadingFrom(read.bytes), 1) : nullptr;
    if (!audio.Sound) return;  // a missing sound is silence
    audio.SoundName = file;
  }
  Mix_HaltChannel(SoundChannel);
  Mix_PlayChannel(SoundChannel, audio.Sound, 0);
}
