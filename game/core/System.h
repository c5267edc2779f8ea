// The game-wide state object and the board-object classes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "game/core/CMap.h"
#include "game/core/Geometry.h"

class TGame;
class THangulMenu;

// One picture of a sprite surface.
class TTile {
 public:
  TTile(std::int32_t surface, const TRect& source);
  virtual ~TTile() = default;
  TTile(const TTile&) = delete;
  TTile& operator=(const TTile&) = delete;

  // Draws the picture with its foot point at p.
  virtual void Draw(TGame& game, TPoint p);

  std::int16_t Width = 0;
  std::int16_t Height = 0;
  std::int32_t Surface = 0;
  TRect Source;
};

// A board object with a number and a cell; it has no picture of its own.
class TMirage : public TTile {
 public:
  explicit TMirage(std::int32_t number);
  // A copy of the object for a copy of its game (which sets Game).
  virtual std::unique_ptr<TMirage> Clone() const;
  // Per-frame update; the result is always true.
  virtual bool Tick();

  // The game the object is on; set by TSystem::CreateObject.
  TGame* Game = nullptr;
  std::int32_t Number = 0;
  std::int32_t Col = 0;
  std::int32_t Row = 0;
};

// A movable object: a block, or (as TPerson) the player figure.
class TCharacter : public TMirage {
 public:
  explicit TCharacter(std::int32_t number);
  std::unique_ptr<TMirage> Clone() const override;
  void Draw(TGame& game, TPoint p) override;
  // If moving, advances the move.
  bool Tick() override;
  // Starts a one-cell slide toward (dc, dr) when the cell can be entered.
  virtual void TryMove(std::int32_t dc, std::int32_t dr);
  // Advances a running move by one tick; finishes it and reacts to the floor.
  virtual void Step();

  std::uint8_t Removed = 0;
  std::uint8_t IsPlayer = 0;
  std::uint8_t Moving = 0;
  std::int32_t StepCount = 0;
  std::int32_t MoveCol = 0;
  std::int32_t MoveRow = 0;
  std::int32_t AnimTicks = 0;
};

// The player figure.
class TPerson : public TCharacter {
 public:
  explicit TPerson(std::int32_t number);
  std::unique_ptr<TMirage> Clone() const override;
  void Draw(TGame& game, TPoint p) override;
  // If moving, advances the move; otherwise reads the keyboard commands.
  bool Tick() override;
  // Steps, steps aside or only turns.
  void TryMove(std::int32_t dc, std::int32_t dr) override;
  // Animates, then advances the move.
  void Step() override;

  // Entry of FigureFrames that shows the figure now.
  std::int32_t FrameIndex() const { return Facing * 3 + AnimFrame; }
  // Turns toward a delta; later tests override earlier ones: dr<0, dr>0, dc<0, dc>0.
  void FaceToward(std::int32_t dc, std::int32_t dr);
  // The (column, row) delta of the facing.
  TPoint FacingDelta() const;
  // Advances the walk animation by one tick.
  void Animate();

  std::uint8_t Facing = 0;
  std::int32_t AnimFrame = 0;
  std::int32_t AnimDir = 1;
  // The digits of the arrows tapped and not yet walked, the first tapped first: taps may come
  // faster than steps (ten a second against five), and each is walked in turn. At most
  // MaxTappedSteps are kept.
  std::string TappedSteps;
};

// Taps kept ahead of the figure: more than six seconds of steps at the fixed pace.
constexpr std::size_t MaxTappedSteps = 32;

// Where a command comes from. Both are logged in MoveLog; a push from the keys sounds, and
// a push from the playback waits WalkFrame + 1 frames before the next command.
enum TCommandSource : std::uint8_t { csKeys, csPlayback };

enum TGameState : std::uint8_t { gsPlay, gsMenu, gsOpeningZoom, gsClearingZoom, gsEnding };

// What the player has done on the stage in play; all zero when a stage starts.
struct TStageCounters {
  std::int32_t Steps = 0;   // cells the figure has begun to walk
  std::int32_t Pushes = 0;  // pushes that moved a block
  std::int32_t Undos = 0;
  std::int32_t Hints = 0;
  std::uint8_t SolutionShown = 0;  // the stored solution was played: a clear does not count
};

constexpr int MaxObjects = 50;

// The objects, the playback and the view state of one game (a part of TGame).
class TSystem {
 public:
  TSystem();
  ~TSystem();
  // A deep copy: the objects, the menu and the tiles are copied; the copy's objects still
  // name the old game until TGame points them at the new one.
  TSystem(const TSystem& other);
  TSystem& operator=(const TSystem& other);

  // The player figure, or null when there is none.
  TPerson* Player() const;
  // The live movable object numbered n (1..50), or null.
  TCharacter* Character(std::int32_t n) const;
  // Creates object n (a figure for PlayerNumber, else a block) on (col, row),
  // replacing any object of that number. Does not touch the board.
  TCharacter* CreateObject(std::int32_t n, std::int32_t col, std::int32_t row);
  // Destroys object n, if live, and empties its entry.
  void DestroyObject(std::int32_t n);
  // Destroys every object.
  void DestroyAllObjects();

  // Closes the in-game menu, if open.
  void CloseMenu();
  // One frame of command-string playback.
  void PlaybackStep();
  // Carries out one command character for the figure: a move digit, a turn ("k", "j",
  // "h", "l"), "#" (push the object in front) or "$" (end of playback); any other
  // character does nothing.
  // The keyboard and the playback (stored solutions, click walks and pushes) both
  // come here; `source` decides the only differences between them.
  void RunCommand(char command, TCommandSource source);
  // Restarts the stage and plays its stored solution. Nothing happens without the solution file
  // (or for the user-defined set); a file that cannot be read leaves the stage as it is and puts
  // up a notice naming the file and the reason.
  void ShowSolution();
  // The resting object on the cell the figure faces, or null (also for a cell
  // reserved by a running move).
  TCharacter* ObjectInFront() const;

  std::int32_t PlayerNumber = 1;
  TGameState GameState = gsPlay;
  std::uint8_t ReplayOn = 0;
  std::int32_t CommandPos = 0;
  std::int32_t CommandWait = 0;
  std::string Commands;
  std::string MoveLog;
  TStageCounters Counters;
  std::int32_t FrameNo = 0;
  double FrameRate = 0;
  std::int32_t CursorFrame = 0;
  std::int32_t Brush = 0;
  TPoint ViewOrigin;
  std::uint8_t Following = 0;
  TPoint FollowCell;
  TPoint FollowOffset;
  std::uint32_t WipeStart = 0;
  std::array<std::unique_ptr<TTile>, 4 * FloorKindCount> Tiles;  // per floor kind, its four edge variants
  std::array<TRect, 12> FigureFrames{};
  std::array<std::unique_ptr<TMirage>, MaxObjects + 1> Objects;
  std::unique_ptr<THangulMenu> Menu;
  // The game this state belongs to.
  TGame* Game = nullptr;
};
