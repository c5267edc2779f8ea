// A game without a window: a scripted key state, a fake clock and a record of
// what the game asked the display to do. Used by tests and the command-line tools.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/CMap.h"
#include "game/core/Game.h"
#include "game/core/GameHost.h"

class THeadlessHost : public TGameHost {
 public:
  struct TSprite {
    int X, Y;
    bool Exact;
    TRect Source;
  };
  struct TPrinted {
    int X, Y;
    std::string Text;
    bool Outline;
    std::uint32_t Colour;
  };

  // --- Script.
  // Puts a key down (which counts as a press) or up.
  void Hold(int key);
  void Release(int key);
  // A press and release between two queries.
  void Press(int key);
  void SetFocus(bool focus) { Focus = focus; }
  void MovePointer(TPoint p) { Pointer = p; }

  // --- The game's start and end, around GameStartUp and GameShutDown; a host
  // that draws for real sets its display up (at the game's screen size) and tears it down here.
  virtual void BeforeGameStart(const TGame& /*game*/) {}
  virtual void AfterGameStop() {}

  // --- TGameHost.
  void DrawSprite(int x, int y, bool exact, const TRect& source, int surface) override;
  void PrintText(int x, int y, const std::string& text, bool outline, std::uint32_t colour) override;
  void FillBackSurface(std::uint32_t colour) override;
  void FillRect(const TRect& area, std::uint32_t colour) override;
  void PresentFrame(const TRect* source) override;
  void CloseGameWindow() override { CloseRequested = true; }
  std::string PlayMusic(const std::string& fileName) override {
    Music.push_back(fileName);
    return MusicFailure;
  }
  void CloseMusic() override { MusicClosed = true; }
  void PlaySound(const std::string& fileName) override { Sounds.push_back(fileName); }
  std::int16_t KeyState(int key) override;
  std::int16_t AsyncKeyState(int key) override;
  TPoint GetCursorPoint() override { return Pointer; }
  void SetCursorPoint(TPoint point) override { Pointer = point; }
  void ConfinePointer(const TRect& area) override { Confinement = area; }
  std::uint32_t Now() override { return Clock; }

  // --- State and record.
  std::uint32_t Clock = 1000;
  bool Focus = true;
  TPoint Pointer{-100, -100};
  std::array<bool, 256> Down{};
  std::array<bool, 256> PressPending{};
  std::optional<TRect> Confinement;
  int SpriteCount = 0;
  // Sprites drawn, kept only while RecordSprites is set.
  bool RecordSprites = false;
  std::vector<TSprite> Sprites;
  // Rectangles filled, kept only while RecordSprites is set.
  struct TFilledRect {
    TRect Area;
    std::uint32_t Colour;
  };
  int RectCount = 0;
  std::vector<TFilledRect> Rects;
  std::vector<std::optional<TRect>> Presented;
  std::vector<TPrinted> Printed;
  std::vector<std::uint32_t> Fills;
  std::vector<std::string> Music;
  std::string MusicFailure;  // what PlayMusic answers: empty, the tune plays
  std::vector<std::string> Sounds;
  bool MusicClosed = false;
  bool CloseRequested = false;
};

class THeadlessSession {
 public:
  // Owns a fresh game and its host: every option at its start value, but with sound,
  // frame synchronisation and high resolution off (moves last WalkFrame = 3 ticks on a
  // 640 x 480 view). Sessions are independent: several can play side by side.
  // makeHost makes the host of every game (a THeadlessHost when not given).
  using THostFactory = std::function<std::unique_ptr<THeadlessHost>()>;
  explicit THeadlessSession(THostFactory makeHost = nullptr);
  // Shuts a running game down.
  ~THeadlessSession();
  // Shuts a running game down and starts over as if freshly made.
  void Reset();
  THeadlessSession(const THeadlessSession&) = delete;
  THeadlessSession& operator=(const THeadlessSession&) = delete;

  TGame& Game() { return *GameObject; }
  TMap& Map() { return GameObject->Map; }
  TSystem& System() { return GameObject->System; }
  THeadlessHost& Host() { return *HostObject; }

  // Starts a game (GameStartUp) with the game's options; the screen size follows
  // Options.HighResolution as in the game window.
  void Start();
  // Runs up to n frames, advancing the clock by MsPerFrame after each; stops
  // early and shuts the game down when the game window was closed. Returns the
  // number of frames run.
  int RunFrames(int n);
  // Shuts the game down (GameShutDown), once.
  void Stop();
  // What the window's close box and F12 do: the game ends when it lets the window close
  // (MayLeaveGame); otherwise the editor's leave question is open. Whether it ended.
  bool CloseWindow();
  bool Running() const { return Started && !Stopped; }

  // Reads of the board and the objects.
  TPerson* Figure() { return GameObject->System.Player(); }
  TCharacter* Object(int n) { return GameObject->System.Character(n); }
  bool AnyMoving();

  std::uint32_t MsPerFrame = 16;
  // When set, each frame first waits for the hint's analysis of the position (WaitForAnalysis),
  // so that a hint or the lost-stage warning shows at the same frame in every run, however busy
  // the machine: for comparing the frames of two runs.
  bool AnalysisBeforeEachFrame = false;

 private:
  std::unique_ptr<TGame> GameObject;
  std::unique_ptr<THeadlessHost> HostObject;
  THostFactory MakeHost;
  bool Started = false;
  bool Stopped = false;
};
