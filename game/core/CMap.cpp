// The stage map: cell queries, step tests, loading and turning the board.
#include "game/core/CMap.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "game/core/Game.h"
#include "game/core/GameHost.h"

namespace {
std::string& ProgramDirectoryStore() {
  static std::string dir = [] {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::string("./");
    return exe.parent_path().string() + "/";
  }();
  return dir;
}

// A floor where the stage can be cleared: a toilet for the figure or a pile for a block.
bool HoldsGoal(const TStageRecord& stage) {
  for (std::uint8_t kind : stage.Floor)
    if (FloorRules(kind).FigureClears || FloorRules(kind).Block == baRests) return true;
  return false;
}

}  // namespace

const std::string& ProgramDirectory() { return ProgramDirectoryStore(); }

void SetProgramDirectory(const std::string& dir) {
  ProgramDirectoryStore() = dir.empty() || dir.back() == '/' ? dir : dir + "/";
}

std::string MakerString(const TStageRecord& record) {
  int length = std::min<int>(record.Maker[0], 21);
  return std::string(reinterpret_cast<const char*>(record.Maker + 1), length);
}

void SetMakerString(TStageRecord& record, const std::string& name) {
  // Cut to 21 bytes, never inside a two-byte character (a byte of 0x80 or above
  // takes the next byte with it).
  std::size_t length = 0;
  while (length < name.size()) {
    std::size_t next = length + (static_cast<unsigned char>(name[length]) >= 0x80 ? 2 : 1);
    if (next > 21) break;
    length = next;
  }
  length = std::min(length, name.size());
  record.Maker[0] = static_cast<std::uint8_t>(length);
  std::memcpy(record.Maker + 1, name.data(), length);
}

void PutOnMap(const TMirage& object) {
  object.Game->Map.SetCell(ObjectLayer, object.Col, object.Row, static_cast<std::uint8_t>(object.Number));
}

TMap::TMap() { ClearStages(); }

TLayerBytes& TMap::LayerBytes(int layer) {
  return layer == FloorLayer ? Board.Floor : layer == HeightLayer ? Board.Height : Board.Object;
}

const TLayerBytes& TMap::LayerBytes(int layer) const {
  return layer == FloorLayer ? Board.Floor : layer == HeightLayer ? Board.Height : Board.Object;
}

std::uint8_t TMap::GetCell(int layer, int col, int row) const {
  if (!OnBoard(col, row)) return layer == TileLayer ? 16 : 0;
  if (layer == TileLayer) {
    int height = Board.Height[CellIndex(col, row)];
    int code = (Board.Floor[CellIndex(col, row)] * 4) & 0xFF;
    if (OnBoard(col, row - 1) && Board.Height[CellIndex(col, row - 1)] != height) code += 1;
    if (OnBoard(col + 1, row) && Board.Height[CellIndex(col + 1, row)] != height) code += 2;
    return static_cast<std::uint8_t>(code);
  }
  if (layer == ObjectLayer) {
    if (!Game) return 0;
    int n = Board.Object[CellIndex(col, row)];
    int count = std::min(Game->ObjectCount, MaxObjects);
    const auto& objects = Game->System.Objects;
    if (n >= 1 && n <= count && objects[n]) return static_cast<std::uint8_t>(n);
    if (n > ReservedBase && n <= count + ReservedBase && objects[n - ReservedBase]) return static_cast<std::uint8_t>(n);
    return 0;
  }
  return LayerBytes(layer)[CellIndex(col, row)];
}

void TMap::SetCell(int layer, int col, int row, std::uint8_t value) {
  if (layer < FloorLayer || layer > ObjectLayer || !OnBoard(col, row)) return;
  LayerBytes(layer)[CellIndex(col, row)] = value;
}

bool TMap::BlockCanEnter(int fromCol, int fromRow, int toCol, int toRow) const {
  if (!OnBoard(toCol, toRow)) return false;
  if (GetCell(HeightLayer, toCol, toRow) > GetCell(HeightLayer, fromCol, fromRow)) return false;
  return GetCell(ObjectLayer, toCol, toRow) == 0;
}

bool TMap::FigureCanEnter(int fromCol, int fromRow, int toCol, int toRow) const {
  if (!BlockCanEnter(fromCol, fromRow, toCol, toRow)) return false;
  return FloorRules(GetCell(FloorLayer, toCol, toRow)).FigureMayEnter;
}

void TMap::StartLevel(std::uint32_t level, std::uint32_t stage) {
  if (level > 5) level = 0;
  if (stage < 1 || stage > StageCount) stage = 1;
  Level = level;
  NextStage = static_cast<std::int32_t>(stage);
  if (level == 0) {
    LoadStage();
    return;
  }
  std::string name = ProgramDirectory() + "Stage" + std::to_string(level) + ".Map";
  if (!LoadStageFile(name)) {
    std::uint32_t seed = Game && Game->Host ? Game->Host->Now() : static_cast<std::uint32_t>(std::time(nullptr));
    FillRandomBoard(seed);
  }
}

void TMap::FillRandomBoard(std::uint32_t seed) {
  TRandom alone(seed);
  TRandom& random = Game ? Game->Random : alone;
  random = TRandom(seed);
  Board = TBoard{};
  for (int row = 0; row < BoardSize; ++row) {
    for (int col = 0; col < BoardSize; ++col) {
      int v = random.Below(100);
      std::uint8_t kind = v <= 80 ? fkGround : v <= 92 ? fkCobbles : v <= 96 ? fkPlanks : fkGrass;
      Board.Floor[CellIndex(col, row)] = kind;
      if (random.Below(100) < 5) Board.Height[CellIndex(col, row)] = static_cast<std::uint8_t>(random.Below(5));
    }
  }
  EmptyStage = 0;
  if (!Game) return;
  Game->System.DestroyAllObjects();
  Game->ObjectCount = 1;
  PutOnMap(*Game->System.CreateObject(Game->System.PlayerNumber, 8, 8));
}

void TMap::LoadStage() {
  if (Game) {
    Game->System.ReplayOn = 0;
    Game->System.MoveLog.clear();
    Game->System.Counters = {};
    Game->Undo.Clear();
  }
  if (NextStage < 1) NextStage = 1;
  if (Game && Game->Options.EditMode && NextStage > StageCount) NextStage = StageCount;
  if (NextStage > StageCount) {
    SetFinished = 1;
    return;
  }
  const TStageRecord& stage = Stages[NextStage];
  Board.Floor = stage.Floor;
  Board.Height = stage.Height;
  Board.Object = stage.Object;
  MakerName = MakerString(stage);
  if (Game) {  // a map that only holds a set has no objects
    CreateStageObjects(stage.Object);
    EmptyStage = !Game->System.Player() && !HoldsGoal(stage);
    PlaceMissingFigure();
  }
  LoadedBoard = Board;
  Cleared = 0;
  SetFinished = 0;
  NextStage += 1;
}

// Creates the objects the stored layer names. A number above 50 (a reservation
// stored mid-move, or a foreign file) is dropped from the board. When a number
// appears twice, the later cell wins and the earlier cell is emptied, so that no
// cell names an object standing elsewhere.
void TMap::CreateStageObjects(const TLayerBytes& stored) {
  TSystem& system = Game->System;
  system.DestroyAllObjects();
  Game->ObjectCount = 1;
  for (int row = 0; row < BoardSize; ++row) {
    for (int col = 0; col < BoardSize; ++col) {
      int n = stored[CellIndex(col, row)];
      if (n == 0) continue;
      if (n > MaxObjects) {
        Board.Object[CellIndex(col, row)] = 0;
        continue;
      }
      if (TCharacter* earlier = system.Character(n)) Board.Object[CellIndex(earlier->Col, earlier->Row)] = 0;
      system.CreateObject(n, col, row);
      Game->ObjectCount = std::max(Game->ObjectCount, n);
    }
  }
}

// A stage without a figure gets one on the centre cell; when a block stands
// there, on the free cell nearest to the centre (row-major among equals), so
// that no block is lost from the board.
void TMap::PlaceMissingFigure() {
  if (Game->System.Player()) return;
  int bestCol = 8, bestRow = 8, bestDistance = 1 << 30;
  for (int row = 0; row < BoardSize; ++row) {
    for (int col = 0; col < BoardSize; ++col) {
      if (GetCell(ObjectLayer, col, row) != 0) continue;
      int distance = std::abs(col - 8) + std::abs(row - 8);
      if (distance < bestDistance) {
        bestDistance = distance;
        bestCol = col;
        bestRow = row;
      }
    }
  }
  PutOnMap(*Game->System.CreateObject(Game->System.PlayerNumber, bestCol, bestRow));
}

void TMap::ClearStages() {
  for (auto& stage : Stages) std::memset(&stage, 0, sizeof stage);
}

void TMap::StoreStage(int n) {
  if (n < 1 || n > StageCount) return;
  Stages[n].Floor = Board.Floor;
  Stages[n].Height = Board.Height;
  Stages[n].Object = Board.Object;
  LoadedBoard = Board;
}

// Objects turn with the board. A move still running (a sliding block) turns
// too: its direction turns with the board and its destination stays reserved,
// so the slide goes on in the turned picture exactly as before.
void TMap::TurnBoard() {
  TBoard old = Board;
  for (int row = 0; row < BoardSize; ++row) {
    for (int col = 0; col < BoardSize; ++col) {
      Board.Floor[CellIndex(col, row)] = old.Floor[CellIndex(row, 16 - col)];
      Board.Height[CellIndex(col, row)] = old.Height[CellIndex(row, 16 - col)];
    }
  }
  Board.Object.fill(0);
  if (!Game) return;
  for (int n = 1; n <= Game->ObjectCount && n <= MaxObjects; ++n) {
    TCharacter* object = Game->System.Character(n);
    if (!object) continue;
    if (auto* person = dynamic_cast<TPerson*>(object)) {
      TPoint delta = person->FacingDelta();
      person->FaceToward(-delta.Y, delta.X);
    }
    std::int32_t col = object->Col;
    object->Col = 16 - object->Row;
    object->Row = col;
    std::int32_t moveCol = object->MoveCol;
    object->MoveCol = -object->MoveRow;
    object->MoveRow = moveCol;
    PutOnMap(*object);
  }
  for (int n = 1; n <= Game->ObjectCount && n <= MaxObjects; ++n) {
    TCharacter* object = Game->System.Character(n);
    if (object && object->Moving)
      SetCell(ObjectLayer, object->Col + object->MoveCol, object->Row + object->MoveRow,
              static_cast<std::uint8_t>(object->Number + ReservedBase));
  }
}
