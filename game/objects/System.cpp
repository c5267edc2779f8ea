// The game-wide state object, the option globals and the sprite tables.
#include "game/objects/System.h"

#include "game/core/CMap.h"
#include "game/core/GameHost.h"
#include "game/objects/HangulMenu.h"
#include "game/objects/Sprites.h"

std::int32_t WalkFrame = 3;
std::int32_t FaceCount = 1;
std::int32_t ObjectCount = 1;
TGameOptions GameOptions;
std::uint16_t BytesPerPixel = 1;
std::int32_t SelectedLevel = 1;
std::int32_t SelectedStage = 1;
std::uint16_t ScreenWidth = 640;
std::uint16_t ScreenHeight = 480;
TSystem* GameSystem = nullptr;

void ResetGlobals() {
  WalkFrame = 3;
  FaceCount = 1;
  ObjectCount = 1;
  GameOptions = TGameOptions{};
  BytesPerPixel = 1;
  SelectedLevel = 1;
  SelectedStage = 1;
  ScreenWidth = 640;
  ScreenHeight = 480;
}


void BuildSpriteTables() {
  for (int k = 0; k < 9; ++k)
    for (int e = 0; e < 4; ++e)
      GameSystem->Tiles[4 * k + e] = std::make_unique<TTile>(sheet::Surface, sheet::FloorTile(k, e));
  for (int f = 0; f < 4; ++f)
    for (int a = 0; a < 3; ++a) GameSystem->FigureFrames[3 * f + a] = sheet::Figure(f, a);
}

TTile::TTile(std::int32_t surface, const TRect& source)
    : Width(static_cast<std::int16_t>(source.Right - source.Left + 1)),
      Height(static_cast<std::int16_t>(source.Bottom - source.Top + 1)),
      Surface(surface),
      Source(source) {}

void TTile::Draw(TPoint p) { GameHost->DrawSprite(p.X, p.Y, false, Source, Surface); }

TMirage::TMirage(std::int32_t number) : TTile(0, TRect{}), Number(number) {}

bool TMirage::Tick() { return true; }

TCharacter::TCharacter(std::int32_t number) : TMirage(number) {}

// A block is the filled-water tile's picture, standing 7 pixels lower.
void TCharacter::Draw(TPoint p) {
  GameHost->DrawSprite(p.X, p.Y + 7, false, sheet::Block, sheet::Surface);
}

bool TCharacter::Tick() {
  if (Moving) Step();
  return true;
}

TPerson::TPerson(std::int32_t number) : TCharacter(number) { IsPlayer = 1; }

void TPerson::Draw(TPoint p) {
  GameHost->DrawSprite(p.X, p.Y, false, GameSystem->FigureFrames[FrameIndex()], sheet::Surface);
}

TSystem::TSystem() = default;
TSystem::~TSystem() = default;

TPerson* TSystem::Player() const {
  return dynamic_cast<TPerson*>(Objects[PlayerNumber].get());
}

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
  int n = GameMap->GetCell(ObjectLayer, figure->Col + delta.X, figure->Row + delta.Y);
  return n >= 1 && n <= ObjectCount ? Character(n) : nullptr;
}
