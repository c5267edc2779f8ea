// A game without a window: scripted keys, fake clock, recorded display calls.
#include "game/core/HeadlessSession.h"

#include <chrono>
#include <stdexcept>

#include "game/core/Driver.h"
#include "game/core/Hint.h"
#include "game/core/Leaving.h"

void THeadlessHost::Hold(int key) {
  if (!Down[key & 0xFF]) PressPending[key & 0xFF] = true;
  Down[key & 0xFF] = true;
}

void THeadlessHost::Release(int key) { Down[key & 0xFF] = false; }

void THeadlessHost::Press(int key) { PressPending[key & 0xFF] = true; }

std::int16_t THeadlessHost::KeyState(int key) { return Focus ? AsyncKeyState(key) : 0; }

std::int16_t THeadlessHost::AsyncKeyState(int key) {
  int k = key & 0xFF;
  std::int16_t state = static_cast<std::int16_t>((Down[k] ? 0x8000 : 0) | (PressPending[k] ? 1 : 0));
  PressPending[k] = false;
  return state;
}

void THeadlessHost::DrawSprite(int x, int y, bool exact, const TRect& source, int) {
  ++SpriteCount;
  if (RecordSprites) Sprites.push_back({x, y, exact, source});
}

void THeadlessHost::PrintText(int x, int y, const std::string& text, bool outline, std::uint32_t colour) {
  Printed.push_back({x, y, text, outline, colour});
}

void THeadlessHost::FillBackSurface(std::uint32_t colour) { Fills.push_back(colour); }

void THeadlessHost::FillRect(const TRect& area, std::uint32_t colour) {
  ++RectCount;
  if (RecordSprites) Rects.push_back({area, colour});
}

void THeadlessHost::PresentFrame(const TRect* source) {
  Presented.push_back(source ? std::optional<TRect>(*source) : std::nullopt);
}

THeadlessSession::THeadlessSession(THostFactory makeHost) : MakeHost(std::move(makeHost)) { Reset(); }

void THeadlessSession::Reset() {
  Stop();
  HostObject = MakeHost ? MakeHost() : std::make_unique<THeadlessHost>();
  GameObject = std::make_unique<TGame>();
  Started = false;
  Stopped = false;
  GameObject->Options.SoundOn = 0;
  GameObject->Options.FrameSync = 0;
  GameObject->Options.HighResolution = 0;
  GameObject->Host = HostObject.get();
}

THeadlessSession::~THeadlessSession() {
  Stop();
  GameObject.reset();
}

void THeadlessSession::Start() {
  GameObject->ScreenWidth = GameObject->Options.HighResolution ? 800 : 640;
  GameObject->ScreenHeight = GameObject->Options.HighResolution ? 600 : 480;
  HostObject->BeforeGameStart(*GameObject);
  GameStartUp(*GameObject);
  Started = true;
  Stopped = false;
}

int THeadlessSession::RunFrames(int n) {
  int run = 0;
  while (run < n && Running()) {
    if (AnalysisBeforeEachFrame && !WaitForAnalysis(*GameObject, std::chrono::minutes(2)))
      throw std::runtime_error("the hint's analysis of the position did not end within two minutes");
    GameFrame(*GameObject);
    ++run;
    HostObject->Clock += MsPerFrame;
    if (HostObject->CloseRequested) Stop();
  }
  return run;
}

void THeadlessSession::Stop() {
  if (!Started || Stopped) return;
  GameShutDown(*GameObject);
  HostObject->AfterGameStop();
  Stopped = true;
}

bool THeadlessSession::CloseWindow() {
  if (!Running()) return true;
  if (!MayLeaveGame(*GameObject)) return false;
  HostObject->CloseRequested = true;
  Stop();
  return true;
}

bool THeadlessSession::AnyMoving() {
  for (int n = 1; n <= MaxObjects; ++n)
    if (TCharacter* object = GameObject->System.Character(n); object && object->Moving) return true;
  return false;
}
