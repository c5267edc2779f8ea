// The display mode, the sprite tables and the board objects' pictures and copies.
#include "game/objects/System.h"

#include "game/core/CMap.h"
#include "game/core/GameHost.h"
#include "game/core/ViewFrame.h"
#include "game/objects/HangulMenu.h"
#include "game/objects/Sprites.h"

std::uint16_t BytesPerPixel = 1;
std::uint16_t ScreenWidth = 640;
std::uint16_t ScreenHeight = 480;

void ResetGlobals() {
  BytesPerPixel = 1;
  ScreenWidth = 640;
  ScreenHeight = 480;
}

void BuildSpriteTables(TGame& game) {
  for (int k = 0; k < FloorKindCount; ++k)
    for (int e = 0; e < 4; ++e)
      game.System.Tiles[4 * k + e] = std::make_unique<TTile>(sheet::Surface, sheet::FloorTile(k, e));
  for (int f = 0; f < 4; ++f)
    for (int a = 0; a < 3; ++a) game.System.FigureFrames[3 * f + a] = sheet::Figure(f, a);
}

TTile::TTile(std::int32_t surface, const TRect& source)
    : Width(static_cast<std::int16_t>(source.Right - source.Left + 1)),
      Height(static_cast<std::int16_t>(source.Bottom - source.Top + 1)),
      Surface(surface),
      Source(source) {}

void TTile::Draw(TGame& game, TPoint p) { game.Host->DrawSprite(p.X, p.Y, false, Source, Surface); }

TMirage::TMirage(std::int32_t number) : TTile(0, TRect{}), Number(number) {}

std::unique_ptr<TMirage> TMirage::Clone() const {
  auto copy = std::make_unique<TMirage>(Number);
  copy->Game = Game;
  copy->Col = Col;
  copy->Row = Row;
  return copy;
}

namespace {
void CopyCharacter(const TCharacter& from, TCharacter& to) {
  to.Game = from.Game;
  to.Col = from.Col;
  to.Row = from.Row;
  to.Removed = from.Removed;
  to.IsPlayer = from.IsPlayer;
  to.Moving = from.Moving;
  to.StepCount = from.StepCount;
  to.MoveCol = from.MoveCol;
  to.MoveRow = from.MoveRow;
  to.AnimTicks = from.AnimTicks;
}
}  // namespace

std::unique_ptr<TMirage> TCharacter::Clone() const {
  auto copy = std::make_unique<TCharacter>(Number);
  CopyCharacter(*this, *copy);
  return copy;
}

std::unique_ptr<TMirage> TPerson::Clone() const {
  auto copy = std::make_unique<TPerson>(Number);
  CopyCharacter(*this, *copy);
  copy->Facing = Facing;
  copy->AnimFrame = AnimFrame;
  copy->AnimDir = AnimDir;
  copy->TappedSteps = TappedSteps;
  return copy;
}

bool TMirage::Tick() { return true; }

TCharacter::TCharacter(std::int32_t number) : TMirage(number) {}

// A block is the filled-water tile's picture, standing 7 pixels lower.
void TCharacter::Draw(TGame& game, TPoint p) {
  game.Host->DrawSprite(p.X, p.Y + BlockDrop, false, sheet::Block, sheet::Surface);
}

bool TCharacter::Tick() {
  if (Moving) Step();
  return true;
}

TPerson::TPerson(std::int32_t number) : TCharacter(number) { IsPlayer = 1; }

void TPerson::Draw(TGame& game, TPoint p) {
  game.Host->DrawSprite(p.X, p.Y, false, game.System.FigureFrames[FrameIndex()], sheet::Surface);
}

TSystem::TSystem() = default;
TSystem::~TSystem() = default;

TSystem::TSystem(const TSystem& other) { *this = other; }

TSystem& TSystem::operator=(const TSystem& other) {
  if (this == &other) return *this;
  PlayerNumber = other.PlayerNumber;
  GameState = other.GameState;
  ReplayOn = other.ReplayOn;
  CommandPos = other.CommandPos;
  CommandWait = other.CommandWait;
  Commands = other.Commands;
  MoveLog = other.MoveLog;
  Counters = other.Counters;
  FrameNo = other.FrameNo;
  FrameRate = other.FrameRate;
  CursorFrame = other.CursorFrame;
  Brush = other.Brush;
  ViewOrigin = other.ViewOrigin;
  Following = other.Following;
  FollowCell = other.FollowCell;
  FollowOffset = other.FollowOffset;
  WipeStart = other.WipeStart;
  for (std::size_t i = 0; i < Tiles.size(); ++i)
    Tiles[i] = other.Tiles[i] ? std::make_unique<TTile>(other.Tiles[i]->Surface, other.Tiles[i]->Source) : nullptr;
  FigureFrames = other.FigureFrames;
  for (std::size_t n = 0; n < Objects.size(); ++n) Objects[n] = other.Objects[n] ? other.Objects[n]->Clone() : nullptr;
  Menu = other.Menu ? std::make_unique<THangulMenu>(*other.Menu) : nullptr;
  return *this;
}

void TSystem::CloseMenu() { Menu.reset(); }

TPerson* TSystem::Player() const { return dynamic_cast<TPerson*>(Objects[PlayerNumber].get()); }

TCharacter* TSystem::Character(std::int32_t n) const {
  if (n < 1 || n > MaxObjects) return nullptr;
  return dynamic_cast<TCharacter*>(Objects[n].get());
}

TCharacter* TSystem::CreateObject(std::int32_t n, std::int32_t col, std::int32_t row) {
  std::unique_ptr<TCharacter> object;
  if (n == PlayerNumber)
    object = std::make_unique<TPerson>(n);
  else
    object = std::make_unique<TCharacter>(n);
  object->Game = Game;
  object->Col = col;
  object->Row = row;
  TCharacter* result = object.get();
  Objects[n] = std::move(object);
  return result;
}

void TSystem::DestroyObject(std::int32_t n) {
  if (n >= 1 && n <= MaxObjects) Objects[n].reset();
}

void TSystem::DestroyAllObjects() {
  for (auto& object : Objects) object.reset();
}

TCharacter* TSystem::ObjectInFront() const {
  TPerson* figure = Player();
  if (!figure) return nullptr;
  TPoint delta = figure->FacingDelta();
  int n = Game->Map.GetCell(ObjectLayer, figure->Col + delta.X, figure->Row + delta.Y);
  return n >= 1 && n <= Game->ObjectCount ? Character(n) : nullptr;
}
