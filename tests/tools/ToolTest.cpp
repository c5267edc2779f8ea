// mirelon-tool, run as a stage designer would run it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

#include "game/core/CMap.h"

namespace {

namespace fs = std::filesystem;

struct TRun {
  int Status;
  std::string Out;
  std::string Err;
};

class ToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per test: CTest runs the tests of this file in parallel.
    dir = fs::path(::testing::TempDir()) /
          (std::string("tobrelle-tool-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Stage 2 of an old stage file: the figure on (0, 0), a block on (2, 0), a pile
    // on (5, 0), water on (3, 2), a wall on (0, 3); maker "!".
    std::vector<std::uint8_t> set(OldSetSize, 0);
    std::uint8_t* record = set.data() + OldRecordSize;
    record[0] = 1;
    record[1] = '!';
    auto cell = [&](int col, int row, std::uint8_t code) { record[22 + CellIndex(col, row)] = code; };
    cell(0, 0, 8);
    cell(2, 0, 1);
    cell(5, 0, 5);
    cell(3, 2, 4);
    cell(0, 3, 7);
    std::ofstream(Path("set.MAP"), std::ios::binary)
        .write(reinterpret_cast<const char*>(set.data()), static_cast<std::streamsize>(set.size()));
  }
  std::string Path(const std::string& name) { return (dir / name).string(); }
  TRun Run(const std::string& arguments) {
    std::string err = Path("stderr.txt");
    std::string command = std::string(MIRELON_TOOL) + " " + arguments + " 2>" + err;
    FILE* pipe = popen(command.c_str(), "r");
    TRun run{};
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.Out.append(buffer, n);
    int status = pclose(pipe);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream errFile(err);
    run.Err.assign(std::istreambuf_iterator<char>(errFile), std::istreambuf_iterator<char>());
    return run;
  }
  fs::path dir;
};

std::string Layer(std::initializer_list<std::pair<int, char>> cells, char fill) {
  std::string layer(CellCount, fill);
  for (auto [index, value] : cells) layer[static_cast<std::size_t>(index)] = value;
  return layer;
}

TEST_F(ToolTest, ReplayPrintsTheOutcomeAsJson) {
  TRun run = Run("replay " + Path("set.MAP") + " 2 '8#'");
  EXPECT_EQ(run.Status, 0) << run.Err;
  std::string floor = Layer({{5, '7'}, {CellIndex(3, 2), '4'}, {CellIndex(0, 3), '2'}}, '3');
  std::string height = Layer({{CellIndex(0, 3), '1'}}, '0');
  EXPECT_EQ(run.Out, "{\"cleared\":true,\"frames\":9,\"figure\":{\"col\":1,\"row\":0,\"facing\":3},"
                     "\"objects\":[{\"number\":2,\"col\":5,\"row\":0}],\"floor\":\"" + floor +
                         "\",\"height\":\"" + height + "\",\"maker\":\"4b65737472756d\"}\n");
}

TEST_F(ToolTest, ReplayStopsWhenNothingMovesAndHonoursTheFramePace) {
  TRun slow = Run("replay " + Path("set.MAP") + " 2 66 --walk-frame 5");
  EXPECT_NE(slow.Out.find("\"cleared\":false,\"frames\":11,"), std::string::npos) << slow.Out;
  EXPECT_NE(slow.Out.find("\"figure\":{\"col\":0,\"row\":2,\"facing\":1}"), std::string::npos);
  TRun cut = Run("replay " + Path("set.MAP") + " 2 '666$' --max-frames 4");
  EXPECT_NE(cut.Out.find("\"frames\":4,"), std::string::npos) << cut.Out;
}

TEST_F(ToolTest, PathPrintsTheWalkOrAnEmptyLine) {
  EXPECT_EQ(Run("path " + Path("set.MAP") + " 2 3 2").Out, "86886\n");
  EXPECT_EQ(Run("path " + Path("set.MAP") + " 2 0 0").Out, "\n");
  EXPECT_EQ(Run("path " + Path("set.MAP") + " 2 0 3").Out, "666\n") << "a wall as target: the last step turns toward it";
}

TEST_F(ToolTest, ConvertWritesAStageSetThatReadsTheSame) {
  TRun run = Run("convert " + Path("set.MAP") + " " + Path("set.mdf"));
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(fs::file_size(Path("set.mdf")), static_cast<std::uintmax_t>(StageSetSize));
  EXPECT_EQ(Run("replay " + Path("set.mdf") + " 2 '8#'").Out, Run("replay " + Path("set.MAP") + " 2 '8#'").Out);
}

TEST_F(ToolTest, ShotWritesTheFirstFrameAsAPng) {
  struct Case {
    std::string options;
    std::uint32_t width, height;
  };
  for (const Case& c : {Case{"", 640, 480}, Case{" --size 800 --depth 16 --menu", 800, 600}, Case{" --depth 8", 640, 480},
                 Case{" --edit --hover 2,0", 640, 480}}) {
    SCOPED_TRACE(c.options);
    TRun run = Run("shot " + Path("set.MAP") + " 2 " + Path("shot.png") + c.options);
    ASSERT_EQ(run.Status, 0) << run.Err;
    std::ifstream file(Path("shot.png"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    auto be32 = [&](std::size_t at) {
      return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24 |
             static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
             static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
             static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
    };
    EXPECT_EQ(be32(16), c.width);
    EXPECT_EQ(be32(20), c.height);
  }
  EXPECT_EQ(Run("shot " + Path("set.MAP") + " 2 " + Path("x.png") + " --depth 12").Status, 2);
  EXPECT_EQ(Run("shot " + Path("set.MAP") + " 2 " + Path("x.png") + " --size 700").Status, 2);
  for (const char* hover : {" --hover 2", " --hover 2,17", " --hover"})
    EXPECT_EQ(Run("shot " + Path("set.MAP") + " 2 " + Path("x.png") + hover).Status, 2) << hover;
  EXPECT_EQ(Run("shot " + Path("set.MAP") + " 2 " + Path("no/dir/x.png")).Status, 1);
}

TEST_F(ToolTest, BadArgumentsAndBadFiles) {
  struct Case {
    std::string arguments;
    int status;
    std::string error;
  };
  std::ofstream(Path("short.mdf"), std::ios::binary) << std::string(StageSetSize - 1, '\0');
  const Case cases[] = {
      {"", 2, "usage:"},
      {"dance", 2, "usage:"},
      {"replay " + Path("set.MAP") + " 16 8", 2, "usage:"},
      {"replay " + Path("set.MAP") + " 0 8", 2, "usage:"},
      {"replay " + Path("set.MAP") + " 1 8 --walk-frame", 2, "usage:"},
      {"replay " + Path("set.MAP") + " 1 8 --walk-frame x", 2, "usage:"},
      {"path " + Path("set.MAP") + " 1 17 0", 2, "usage:"},
      {"convert " + Path("set.MAP"), 2, "usage:"},
      {"replay " + Path("missing.map") + " 1 8", 1, Path("missing.map") + ": No such file or directory"},
      {"replay " + Path("short.mdf") + " 1 8", 1, Path("short.mdf") + ": Read beyond end of file"},
      {"replay " + Path("set.txt") + " 1 8", 1, Path("set.txt") + ": not a stage file"},
      {"convert " + Path("set.MAP") + " " + Path("no/such/dir.mdf"), 1,
       Path("no/such/dir.mdf") + ": No such file or directory\n"},
      {"convert " + Path("set.MAP") + " " + Path("back.MAP"), 1, Path("back.MAP") + ": an old stage file (.map)"},
      {"convert " + Path("set.MAP") + " " + Path("pipe.mdf"), 1, Path("pipe.mdf") + ": not a regular file\n"},
      {"convert " + Path("set.MAP") + " " + Path("folder.mdf"), 1, Path("folder.mdf") + ": Is a directory\n"},
  };
  ASSERT_EQ(::mkfifo(Path("pipe.mdf").c_str(), 0644), 0);
  fs::create_directories(Path("folder.mdf"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    TRun run = Run(c.arguments);
    EXPECT_EQ(run.Status, c.status);
    EXPECT_EQ(run.Err.rfind(c.error, 0), 0u) << run.Err;
    EXPECT_EQ(run.Out, "");
  }
  EXPECT_FALSE(fs::exists(Path("back.MAP"))) << "no stage-set file under an old stage file's name";
  EXPECT_TRUE(fs::is_fifo(Path("pipe.mdf")));
}

}  // namespace
