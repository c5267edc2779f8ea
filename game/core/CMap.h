// The stage map: the board in play, the stage set it comes from, and the level.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class TGame;
class TMirage;

constexpr int BoardSize = 17;
constexpr int CellCount = BoardSize * BoardSize;  // 289
constexpr int StageCount = 15;

// Layers of the board; layer 0 (the tile code) is computed, not stored.
enum TLayer : int { TileLayer = 0, FloorLayer = 1, HeightLayer = 2, ObjectLayer = 3 };

// Floor kinds.
enum TFloorKind : std::uint8_t {
  fkGrass = 0,
  fkPlanks = 1,
  fkCobbles = 2,
  fkGround = 3,
  fkWater = 4,
  fkFilledWater = 5,
  fkMarked = 6,
  fkPile = 7,
  fkToilet = 8
};
constexpr int FloorKindCount = 9;

// What happens to a pushed block when it arrives on a floor kind.
enum TBlockArrival : std::uint8_t {
  baSlidesOn,  // it goes on to the next cell when it can
  baSinks,     // it sinks and the floor becomes `Fills`
  baTaken,     // it leaves the board; its number stays on the cell
  baRests,     // it stops there and the stage is cleared
};

// The rules of one floor kind; heights and objects are judged apart from these.
struct TFloorRules {
  bool FigureMayEnter;   // the figure may step onto it
  bool FigureTurnsOnly;  // a step toward it only turns the figure (never a step aside)
  bool FigureClears;     // the figure stepping onto it clears the stage (and a walk ends there)
  TBlockArrival Block;   // what a block arriving on it does
  TFloorKind Fills;      // the floor a sunken block leaves
};

constexpr TFloorRules FloorRulesTable[FloorKindCount] = {
    /* fkGrass       */ {true, false, false, baSlidesOn, fkGrass},
    /* fkPlanks      */ {true, false, false, baSlidesOn, fkPlanks},
    /* fkCobbles     */ {true, false, false, baSlidesOn, fkCobbles},
    /* fkGround      */ {true, false, false, baSlidesOn, fkGround},
    /* fkWater       */ {false, true, false, baSinks, fkFilledWater},
    /* fkFilledWater */ {true, false, false, baSlidesOn, fkFilledWater},
    /* fkMarked      */ {false, true, false, baSlidesOn, fkMarked},
    /* fkPile        */ {false, false, false, baRests, fkPile},
    /* fkToilet      */ {true, false, true, baTaken, fkToilet},
};
// A byte above the known kinds (a foreign file) is played as ground.
constexpr const TFloorRules& FloorRules(int kind) {
  return kind >= 0 && kind < FloorKindCount ? FloorRulesTable[kind] : FloorRulesTable[fkGround];
}

// Object numbers above this mark a cell reserved by a running move.
constexpr int ReservedBase = 100;

using TLayerBytes = std::array<std::uint8_t, CellCount>;

// One stage as stored in a stage-set file: 889 bytes, no padding.
struct TStageRecord {
  std::uint8_t Maker[22];  // length byte 0..21, then Wansung bytes
  TLayerBytes Floor;
  TLayerBytes Height;
  TLayerBytes Object;
};
static_assert(sizeof(TStageRecord) == 889, "a stage record is 889 bytes on disk");

struct TBoard {
  TLayerBytes Floor;
  TLayerBytes Height;
  TLayerBytes Object;
};

constexpr int OldRecordSize = 311;
constexpr int OldSetSize = OldRecordSize * StageCount;  // 4665
constexpr int StageSetSize = 889 * StageCount;          // 13335

inline bool OnBoard(int col, int row) { return col >= 0 && col < BoardSize && row >= 0 && row < BoardSize; }
inline int CellIndex(int col, int row) { return row * BoardSize + col; }

class TMap {
 public:
  TMap();

  // The byte of a layer at a cell; off the board 16 for layer 0 and 0 otherwise.
  // Layer 3 reads 0 unless the number names a live object (or its reservation).
  std::uint8_t GetCell(int layer, int col, int row) const;
  // Writes a byte of layer 1..3; off the board or for layer 0 nothing happens.
  void SetCell(int layer, int col, int row, std::uint8_t value);
  // May a block move from one cell to the next (no climbing, no object)?
  bool BlockCanEnter(int fromCol, int fromRow, int toCol, int toRow) const;
  // May the figure move there (as a block, and not onto water, marked floor or a pile)?
  bool FigureCanEnter(int fromCol, int fromRow, int toCol, int toRow) const;

  // Chooses the level's stage set and puts `stage` on the board; a built-in
  // level whose stage file cannot be opened gets a random board.
  void StartLevel(std::uint32_t level, std::uint32_t stage);
  // Puts stage NextStage of the set into play, then advances NextStage. A map without a
  // game takes the board's bytes only.
  void LoadStage();
  // Empties every stage of the set.
  void ClearStages();
  // Copies the board into stage n (1..15) of the set, as it stands.
  void StoreStage(int n);
  // Turns the board a quarter turn: the cell (c, r) moves to (16 - r, c).
  void TurnBoard();

  // Reads a stage set (".MDF") or an old stage file (".MAP"); false when the
  // file cannot be opened or is not a regular file (a folder, a FIFO, a device),
  // with the reason in `whyNot` when given. A short file throws TReadError, which
  // names the file, and changes no stage.
  bool LoadStageFile(const std::string& name, std::string* whyNot = nullptr);
  // Writes the set as a stage-set file, whole or not at all, and returns true. A failure
  // throws TFileError naming the file and the reason, and leaves the old file as it was; a
  // name ending in ".map" (any case) is refused that way too.
  bool SaveStageFile(const std::string& name);
  // Builds the stage set from the old stage file's bytes in OldStages.
  void ConvertOldSet();

  // The figure's walk from F to T as a command string of move digits. When no walk enters T,
  // the walk to T's nearest neighbour she can reach, and one digit more toward T.
  std::string FindWalkPath(int fromCol, int fromRow, int toCol, int toRow) const;
  // What a click on T plays: FindWalkPath, but where its last digit would not enter T and would
  // not only turn her either (T too high, or a pile: she would step aside), a turn toward T
  // instead, so that she ends beside T facing it.
  std::string ClickWalk(int fromCol, int fromRow, int toCol, int toRow) const;

  // Fills the board at random (floor kinds and a few raised cells) with the
  // figure alone on the centre; used when a level's stage file is missing.
  void FillRandomBoard(std::uint32_t seed);

  std::array<std::uint8_t, OldSetSize> OldStages{};
  TBoard Board{};
  // The board as the stage in play was put on it (by LoadStage, after the objects were made) or
  // last stored: an editor's board equal to it has no edits to lose.
  TBoard LoadedBoard{};
  std::array<TStageRecord, StageCount + 1> Stages{};  // 1..15; entry 0 unused
  std::uint32_t Level = 0;
  std::int32_t NextStage = 1;
  std::uint8_t Cleared = 0;
  std::uint8_t SetFinished = 0;
  // The stage in play was stored with no figure and nothing that clears it (a stage never made,
  // as in a set of fewer than 15): the figure stands alone on an empty field.
  std::uint8_t EmptyStage = 0;
  std::string MakerName;
  // The game whose board this is; null for a map that only holds a stage set.
  TGame* Game = nullptr;

 private:
  TLayerBytes& LayerBytes(int layer);
  const TLayerBytes& LayerBytes(int layer) const;
  void CreateStageObjects(const TLayerBytes& stored);
  void PlaceMissingFigure();
};

// Marks the object's cell on its game's board with its number.
void PutOnMap(const TMirage& object);

// The directory of the program file, ending with '/'; the built-in stage files
// and the solution file are found there. Tests may point it elsewhere.
const std::string& ProgramDirectory();
void SetProgramDirectory(const std::string& dir);

// The maker name of a record as a byte string (length clamped to 21).
std::string MakerString(const TStageRecord& record);
// Sets a record's maker name, cut to 21 bytes but never inside a two-byte character.
void SetMakerString(TStageRecord& record, const std::string& name);
