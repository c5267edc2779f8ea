// Stage-set files and old stage files: reading, converting, writing.
#include "TestStages.h"

#include <sys/stat.h>
#include <filesystem>
#include <fstream>

#include "game/core/Errors.h"
#include "game/core/Texts.h"

namespace {

namespace fs = std::filesystem;

// Writes stage files byte by byte into a fresh folder, loads them through the session's map and
// compares the stages that result. Files ending in .map hold the old format, one code per cell,
// and are converted on loading; .mdf files hold the current records, which SaveStageFile also
// writes. Loading reports trouble in two ways: it returns false for a file that cannot be opened,
// but throws TReadError for one that ends too early.
class StageFilesTest : public GameTest {
 protected:
  void SetUp() override { dir = FreshTestDir(); }
  std::string Path(const std::string& name) { return (dir / name).string(); }
  void WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(Path(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<std::uint8_t> ReadBytes(const std::string& name) {
    std::ifstream file(Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
  // An old stage file whose stage k has the given maker and cell codes.
  static std::vector<std::uint8_t> OldSet() { return std::vector<std::uint8_t>(OldSetSize, 0); }
  // Stage numbers count from 1. A record holds the maker's length in byte 0, the name from byte 1
  // and the cell codes from byte 22, so a name over 21 bytes would overwrite cells. The maker is
  // written on each call; passing an empty one sets the length back to 0.
  static void SetOld(std::vector<std::uint8_t>& set, int k, const std::string& maker, int col, int row,
                     std::uint8_t code) {
    std::uint8_t* record = set.data() + (k - 1) * OldRecordSize;
    record[0] = static_cast<std::uint8_t>(maker.size());
    std::copy(maker.begin(), maker.end(), record + 1);
    record[22 + CellIndex(col, row)] = code;
  }
  fs::path dir;
};

TEST_F(StageFilesTest, OldCodesBecomeFloorsHeightsAndObjects) {
  // Code 8, the figure, is left out here and used by the tests below. Codes above it are sampled
  // at 9, 200 and 255, and all three become grass walls.
  const struct {
    std::uint8_t code, floor, height;
    bool object;
  } cases[] = {
      {0, fkGround, 0, false}, {1, fkGround, 0, true},   {2, fkMarked, 0, true},   {3, fkMarked, 0, false},
      {4, fkWater, 0, false},  {5, fkPile, 0, false},    {6, fkToilet, 0, false},  {7, fkCobbles, 1, false},
      {9, fkGrass, 1, false},  {200, fkGrass, 1, false}, {255, fkGrass, 1, false},
  };
  auto set = OldSet();
  int col = 0;
  // Each case gets its own column in row 0, in the order of the table, so the second loop can walk
  // the columns again to check them.
  for (const auto& c : cases) SetOld(set, 1, "", col++, 0, c.code);
  WriteBytes("codes.map", set);
  ASSERT_TRUE(Map().LoadStageFile(Path("codes.map")));
  col = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    EXPECT_EQ(Map().Stages[1].Floor[CellIndex(col, 0)], c.floor);
    EXPECT_EQ(Map().Stages[1].Height[CellIndex(col, 0)], c.height);
    EXPECT_EQ(Map().Stages[1].Object[CellIndex(col, 0)] != 0, c.object);
    ++col;
  }
}

TEST_F(StageFilesTest, BlocksAreNumberedInRowMajorOrderAfterTheFigure) {
  auto set = OldSet();
  // The cells are set out of order on purpose. The figure gets 1 though it lies in the last row
  // used; the blocks follow by row, then column: (0,1) is 2, (5,1) is 3 and (3,2) is 4.
  SetOld(set, 2, "", 4, 2, 8);
  SetOld(set, 2, "", 0, 1, 1);
  SetOld(set, 2, "", 5, 1, 2);
  SetOld(set, 2, "", 3, 2, 1);
  WriteBytes("order.MAP", set);
  ASSERT_TRUE(Map().LoadStageFile(Path("order.MAP")));
  const TStageRecord& stage = Map().Stages[2];
  EXPECT_EQ(stage.Object[CellIndex(4, 2)], 1);
  EXPECT_EQ(stage.Object[CellIndex(0, 1)], 2);
  EXPECT_EQ(stage.Object[CellIndex(5, 1)], 3);
  EXPECT_EQ(stage.Object[CellIndex(3, 2)], 4);
}

TEST_F(StageFilesTest, BeyondFortyNineBlocksTheCellsBecomePlainGrass) {
  auto set = OldSet();
  // Fills cells 0 to 59 row by row, each with a block on marked floor.
  for (int i = 0; i < 60; ++i) SetOld(set, 1, "", i % 17, i / 17, 2);
  WriteBytes("many.map", set);
  ASSERT_TRUE(Map().LoadStageFile(Path("many.map")));
  const TStageRecord& stage = Map().Stages[1];
  // Cell 48, at column 14 of row 2, holds the 49th block. Numbers begin at 2 even without a
  // figure, so it is 50, the last one given.
  EXPECT_EQ(stage.Object[CellIndex(48 % 17, 48 / 17)], 50);
  for (int i = 49; i < 60; ++i) {
    EXPECT_EQ(stage.Object[i], 0);
    // The marked floor goes along with the block, and the grass is flat, unlike the grass walls of
    // height 1 that codes from 9 up give.
    EXPECT_EQ(stage.Floor[i], fkGrass);
    EXPECT_EQ(stage.Height[i], 0);
  }
}

TEST_F(StageFilesTest, MakerNamesOfOldFiles) {
  auto set = OldSet();
  // A lone "!" is replaced by a fixed maker name, while an empty name stays empty. The Johab
  // syllable comes back in its EUC-KR bytes, and plain ASCII is unchanged.
  SetOld(set, 1, "!", 0, 0, 8);
  SetOld(set, 2, "", 0, 0, 8);
  SetOld(set, 3, "\x88\x61", 0, 0, 8);  // the syllable GA in Johab
  SetOld(set, 4, "ab", 0, 0, 8);
  WriteBytes("makers.map", set);
  ASSERT_TRUE(Map().LoadStageFile(Path("makers.map")));
  EXPECT_EQ(MakerString(Map().Stages[1]), "Kestrum");
  EXPECT_EQ(MakerString(Map().Stages[2]), "");
  EXPECT_EQ(MakerString(Map().Stages[3]), "\xB0\xA1");
  EXPECT_EQ(MakerString(Map().Stages[4]), "ab");
  EXPECT_EQ(Map().MakerName, "Kestrum") << "stage 1 was put into play";
}

TEST(MakerNameTest, CutTo21BytesNeverInsideACharacter) {
  TStageRecord record{};
  // In the second case 20 letters and a two-byte character make 22 bytes; cutting at 21 would
  // split the character, so both its bytes go. In the third, 19 + 2 fills the 21 bytes exactly and
  // only the x is lost.
  const std::pair<std::string, std::string> cases[] = {
      {std::string(30, 'a'), std::string(21, 'a')},
      {std::string(20, 'a') + "\xB0\xA1", std::string(20, 'a')},
      {std::string(19, 'a') + "\xB0\xA1x", std::string(19, 'a') + "\xB0\xA1"},
      {"", ""},
  };
  // The same record is reused, so the empty name at the end must also clear the 21 bytes stored
  // before it.
  for (const auto& [name, stored] : cases) {
    SetMakerString(record, name);
    EXPECT_EQ(MakerString(record), stored);
  }
}

TEST_F(StageFilesTest, TheExtensionDecidesWithoutRegardToCase) {
  auto old = OldSet();
  SetOld(old, 1, "", 2, 2, 5);
  for (const char* name : {"Stage3.Map", "a.map", "b.MAP", "c.mAp"}) {
    SCOPED_TRACE(name);
    // Without this, the floor left by the previous name would let a file that was not read pass.
    Map().ClearStages();
    WriteBytes(name, old);
    ASSERT_TRUE(Map().LoadStageFile(Path(name)));
    EXPECT_EQ(Map().Stages[1].Floor[CellIndex(2, 2)], fkPile);
  }
  std::vector<std::uint8_t> set(StageSetSize, 0);
  set[22 + CellIndex(3, 3)] = fkToilet;
  for (const char* name : {"x.mdf", "y.MDF", "z.Mdf"}) {
    SCOPED_TRACE(name);
    Map().ClearStages();
    WriteBytes(name, set);
    ASSERT_TRUE(Map().LoadStageFile(Path(name)));
    EXPECT_EQ(Map().Stages[1].Floor[CellIndex(3, 3)], fkToilet);
  }
  Map().Stages[1] = StageFromText({"@T"});
  WriteBytes("other.txt", set);
  // Another extension gives true although no stage is read, so a true result alone does not prove
  // that a set was loaded.
  EXPECT_TRUE(Map().LoadStageFile(Path("other.txt")));
  EXPECT_EQ(Map().Stages[1].Floor[CellIndex(1, 0)], fkToilet) << "nothing read";
  EXPECT_FALSE(Map().LoadStageFile(Path("missing.mdf")));
}

TEST_F(StageFilesTest, AShortFileFailsAndLeavesTheSetAsItWas) {
  Map().Stages[1] = StageFromText({"@T"}, "keep");
  for (const auto& [name, size] :
       {std::pair<std::string, int>{"short.mdf", StageSetSize - 1},
        std::pair<std::string, int>{"short.map", OldSetSize - 1}, std::pair<std::string, int>{"empty.mdf", 0}}) {
    SCOPED_TRACE(name);
    // Filled with 3s, so that a set taken over in part would change the maker or the floor checked
    // below.
    WriteBytes(name, std::vector<std::uint8_t>(static_cast<std::size_t>(size), 3));
    try {
      Map().LoadStageFile(Path(name));
      ADD_FAILURE() << "no error";
    } catch (const TReadError& error) {
      // The file is named once, with where it ended.
      EXPECT_EQ(error.Reason, "Read beyond end of file");
      EXPECT_EQ(error.File, Path(name));
      // Reading stops where the file ends, so the offset equals the file's size, down to 0 for the
      // empty file.
      EXPECT_EQ(error.Offset, size);
      EXPECT_EQ(error.what(), Path(name) + ": Read beyond end of file (at byte " + std::to_string(size) + ")");
    }
    EXPECT_EQ(MakerString(Map().Stages[1]), "keep");
    EXPECT_EQ(Map().Stages[1].Floor[CellIndex(1, 0)], fkToilet);
  }
  WriteBytes("exact.mdf", std::vector<std::uint8_t>(StageSetSize, 0));
  EXPECT_TRUE(Map().LoadStageFile(Path("exact.mdf")));
}

// What is not a regular file is not opened: no wait on a FIFO without a writer, and the
// reason is given.
TEST_F(StageFilesTest, OnlyRegularFilesAreOpened) {
  std::filesystem::create_directories(Path("folder.mdf"));
  ASSERT_EQ(mkfifo(Path("fifo.mdf").c_str(), 0600), 0);
  const std::pair<std::string, std::string> cases[] = {
      {Path("folder.mdf"), "is a folder"},
      {Path("fifo.mdf"), "is not a regular file"},
      {"/dev/zero", "is not a regular file"},
      {Path("missing.mdf"), "No such file or directory"},
  };
  for (const auto& [name, reason] : cases) {
    SCOPED_TRACE(name);
    std::string whyNot;
    // These cases return false and put the reason into the second argument; no exception is
    // expected.
    EXPECT_FALSE(Map().LoadStageFile(name, &whyNot));
    EXPECT_EQ(whyNot, reason);
  }
}

TEST_F(StageFilesTest, ReadingAndWritingASetGivesTheSameBytes) {
  // The 100 extra bytes are ignored on reading and not written again, which is why the set is cut
  // to StageSetSize before the comparison.
  std::vector<std::uint8_t> set(StageSetSize + 100);
  for (std::size_t i = 0; i < set.size(); ++i) set[i] = static_cast<std::uint8_t>(i * 7 + 3);
  // A record is 889 bytes: 22 for the maker and three layers of 17 by 17. The pattern alone would
  // put 82 into the length byte of the second record, more than the 21 a name can have.
  for (int k = 0; k < StageCount; ++k) set[static_cast<std::size_t>(k) * 889] = 21;  // full maker names
  WriteBytes("in.mdf", set);
  ASSERT_TRUE(Map().LoadStageFile(Path("in.mdf")));
  ASSERT_TRUE(Map().SaveStageFile(Path("out.mdf")));
  auto out = ReadBytes("out.mdf");
  set.resize(StageSetSize);
  EXPECT_EQ(out, set);
  EXPECT_FALSE(fs::exists(Path("out.mdf.tmp")));
}

TEST_F(StageFilesTest, SavingReplacesTheOldFileWholeOrNotAtAll) {
  Map().Stages[2] = StageFromText({"@o"}, "one");
  ASSERT_TRUE(Map().SaveStageFile(Path("set.mdf")));
  auto first = ReadBytes("set.mdf");
  // The file has its full size though the test filled a single stage.
  EXPECT_EQ(first.size(), static_cast<std::size_t>(StageSetSize));
  Map().Stages[2] = StageFromText({"@oo"}, "two");
  ASSERT_TRUE(Map().SaveStageFile(Path("set.mdf")));
  EXPECT_NE(ReadBytes("set.mdf"), first);
  // A failed save throws; it does not return false as loading a missing file does.
  EXPECT_THROW(Map().SaveStageFile(Path("no-such-dir/set.mdf")), TFileError);
  fs::create_directories(dir / "taken.mdf");
  EXPECT_THROW(Map().SaveStageFile(Path("taken.mdf")), TFileError);
  EXPECT_TRUE(fs::is_directory(dir / "taken.mdf"));
}

TEST_F(StageFilesTest, ABuiltInLevelReadsItsFileBesideTheProgram) {
  auto set = OldSet();
  // The figure of stage k stands in column k, so its position after the start tells which stage
  // was loaded.
  for (int k = 1; k <= StageCount; ++k) SetOld(set, k, "!", k, 0, 8);
  WriteBytes("Stage4.Map", set);
  SetProgramDirectory(dir.string());
  Game().SelectedLevel = 4;
  Game().SelectedStage = 6;
  session.Start();
  SetProgramDirectory("");
  EXPECT_EQ(Map().Level, 4u);
  EXPECT_EQ(At(1), (TPoint{6, 0}));
  // NextStage already points one past the stage in play.
  EXPECT_EQ(Map().NextStage, 7);
}

}  // namespace
