// mirelon-tool, run as a stage designer would run it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestStages.h"
#include "game/core/CMap.h"
#include "tests/common/DrawnStages.h"
#include "tests/common/ScratchFolder.h"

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
  // A stage-set file whose first stage is drawn, the others empty.
  std::string WriteSet(const std::string& name, const std::vector<std::string_view>& rows) {
    std::vector<TStageRecord> set(StageCount, TStageRecord{});
    set[0] = StageFromText(rows);
    std::ofstream(Path(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(set.data()), static_cast<std::streamsize>(set.size() * sizeof set[0]));
    return Path(name);
  }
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
  // One folder of its own per test, removed afterwards: CTest runs the tests of this file in
  // parallel, and two runs may share the machine.
  testfs::TScratchFolder scratch{"tobrelle-tool"};
  fs::path dir = scratch.Path();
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
  EXPECT_EQ(run.Out,
            "{\"cleared\":true,\"frames\":9,\"figure\":{\"col\":1,\"row\":0,\"facing\":3},"
            "\"objects\":[{\"number\":2,\"col\":5,\"row\":0}],\"floor\":\"" +
                floor + "\",\"height\":\"" + height + "\",\"maker\":\"4b65737472756d\"}\n");
}

TEST_F(ToolTest, ReplayStopsWhenNothingMovesAndHonoursTheFramePace) {
  TRun slow = Run("replay " + Path("set.MAP") + " 2 66 --walk-frame 5");
  EXPECT_NE(slow.Out.find("\"cleared\":false,\"frames\":11,"), std::string::npos) << slow.Out;
  EXPECT_NE(slow.Out.find("\"figure\":{\"col\":0,\"row\":2,\"facing\":1}"), std::string::npos);
  TRun cut = Run("replay " + Path("set.MAP") + " 2 '666$' --max-frames 4");
  EXPECT_NE(cut.Out.find("\"frames\":4,"), std::string::npos) << cut.Out;
}

// A move log's turn ("l": toward row + 1) turns the figure away from the block, so the push
// that follows finds nothing in front.
TEST_F(ToolTest, ReplayTakesTheTurnsOfAMoveLog) {
  TRun run = Run("replay " + Path("set.MAP") + " 2 '8l#'");
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Out.find("\"cleared\":false,"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("\"figure\":{\"col\":1,\"row\":0,\"facing\":1}"), std::string::npos) << run.Out;
}

// "u" takes back the last command that moved something, "r" puts it back: the board ends as after
// the commands written without them (the frames differ).
TEST_F(ToolTest, ReplayTakesUndoAndRedo) {
  auto board = [&](const std::string& commands) {
    std::string out = Run("replay " + Path("set.MAP") + " 2 '" + commands + "'").Out;
    auto frames = out.find("\"frames\":");
    return frames == std::string::npos ? out : out.erase(frames, out.find(',', frames) + 1 - frames);
  };
  struct Case {
    const char* commands;
    const char* same;
  };
  for (const Case& c : {Case{"8u", ""}, Case{"u", ""}, Case{"8uu", ""}, Case{"66u", "6"}, Case{"88u8", "8"},
                        Case{"8ur#", "8#"}, Case{"66uur", "6"}, Case{"8u6r", "6"}, Case{"6#u", ""}}) {
    SCOPED_TRACE(c.commands);
    EXPECT_EQ(board(c.commands), board(c.same));
  }
  EXPECT_NE(board("8ur#").find("\"cleared\":true"), std::string::npos);
}

TEST_F(ToolTest, PathPrintsTheWalkOrAnEmptyLine) {
  EXPECT_EQ(Run("path " + Path("set.MAP") + " 2 3 2").Out, "86886\n");
  EXPECT_EQ(Run("path " + Path("set.MAP") + " 2 0 0").Out, "\n");
  EXPECT_EQ(Run("path " + Path("set.MAP") + " 2 0 3").Out, "666\n")
      << "a wall as target: the last step turns toward it";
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
  for (const Case& c : {Case{"", 640, 480}, Case{" --size 800 --depth 16 --menu", 800, 600},
                        Case{" --depth 8", 640, 480}, Case{" --edit --hover 2,0", 640, 480}}) {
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

// The README's list of the tool's commands is the tool's own: every command, every option.
TEST_F(ToolTest, TheReadmeListsTheUsageLinesTheToolTakes) {
  auto words = [](const std::string& line) {
    std::istringstream in(line);
    std::string word, joined;
    while (in >> word) joined += (joined.empty() ? "" : " ") + word;
    return joined;
  };
  std::vector<std::string> tool;
  std::istringstream help(Run("--help").Out);
  for (std::string line; std::getline(help, line);)
    if (line.rfind("usage: ", 0) == 0 || line.rfind("       mirelon-tool ", 0) == 0)
      tool.push_back(words(line.substr(7)));
  ASSERT_FALSE(tool.empty());

  std::ifstream file(README_FILE);
  std::vector<std::string> readme;
  bool inSection = false;
  for (std::string line; std::getline(file, line);) {
    if (line.rfind("## ", 0) == 0) inSection = line == "## The stage tool";
    if (!inSection) continue;
    if (line.rfind("    mirelon-tool ", 0) == 0)
      readme.push_back(words(line));
    else if (!readme.empty() && line.rfind("        ", 0) == 0 && words(line).rfind("mirelon-tool", 0) != 0)
      readme.back() += " " + words(line);  // a usage line wrapped
    else if (!readme.empty())
      break;
  }
  EXPECT_EQ(readme, tool);
}

// A usage error names the argument at fault and shows its command's usage line only.
TEST_F(ToolTest, UsageErrorsNameTheArgumentAndShowOneUsageLine) {
  struct Case {
    std::string arguments, error, usage;
  };
  const std::string replay = "usage: mirelon-tool replay FILE STAGE COMMANDS [--walk-frame N] [--max-frames N]\n";
  const std::string path = "usage: mirelon-tool path FILE STAGE COL ROW\n";
  const std::string shot =
      "usage: mirelon-tool shot FILE STAGE OUT.png [--size 640|800] [--depth 8|16|24|32] [--menu] [--edit] [--hover "
      "COL,ROW]\n";
  const std::string solve = "usage: mirelon-tool solve FILE STAGE [--max-positions N] [--memory SIZE]\n";
  const std::string grade =
      "usage: mirelon-tool grade FILE STAGE [--max-positions N] [--memory SIZE] [--samples N] [--seed N]\n";
  const std::string hint = "usage: mirelon-tool hint FILE STAGE COMMANDS [--max-positions N] [--memory SIZE]\n";
  auto memoryError = [](const std::string& typed) {
    return "mirelon-tool solve: --memory must be a size from 16M to 64G (bytes, or a number with K, M or G), not \"" +
           typed + "\"";
  };
  const std::string set = Path("set.MAP");
  const Case cases[] = {
      {"replay " + set + " 16 8", "mirelon-tool replay: STAGE must be a whole number from 1 to 15, not \"16\"", replay},
      {"replay " + set + " 0 8", "mirelon-tool replay: STAGE must be a whole number from 1 to 15, not \"0\"", replay},
      {"replay " + set + " 1", "mirelon-tool replay: missing arguments", replay},
      {"replay " + set + " 1 8 --walk-frame", "mirelon-tool replay: option --walk-frame needs a value", replay},
      {"replay " + set + " 1 8 --walk-frame x",
       "mirelon-tool replay: --walk-frame must be a whole number from 1 to 1000, not \"x\"", replay},
      {"replay " + set + " 1 8 --help", "mirelon-tool replay: unknown option \"--help\"", replay},
      {"replay " + set + " 1 8 9", "mirelon-tool replay: unexpected argument \"9\"", replay},
      {"replay " + set + " 1 88x6",
       "mirelon-tool replay: COMMANDS may hold only 8 2 4 6 k j h l # $ u r, not \"x\" at position 3", replay},
      {"path " + set + " 1 17 0", "mirelon-tool path: COL must be a whole number from 0 to 16, not \"17\"", path},
      {"path " + set + " 1 0 0 0", "mirelon-tool path: unexpected argument \"0\"", path},
      {"convert " + set, "mirelon-tool convert: missing arguments", "usage: mirelon-tool convert IN OUT\n"},
      {"shot " + set + " 2 x.png --depth 12", "mirelon-tool shot: --depth must be 8, 16, 24 or 32, not \"12\"", shot},
      {"shot " + set + " 2 x.png --size 700", "mirelon-tool shot: --size must be 640 or 800, not \"700\"", shot},
      {"shot " + set + " 2 x.png --zoom", "mirelon-tool shot: unknown option \"--zoom\"", shot},
      {"shot " + set + " 2 x.png --hover 3", "mirelon-tool shot: --hover must be COL,ROW, not \"3\"", shot},
      {"solve " + set + " 2 --memory 15M", memoryError("15M"), solve},
      {"solve " + set + " 2 --memory 16777215", memoryError("16777215"), solve},
      {"solve " + set + " 2 --memory 65537M", memoryError("65537M"), solve},
      {"solve " + set + " 2 --memory 68719476737", memoryError("68719476737"), solve},
      {"solve " + set + " 2 --memory 1T", memoryError("1T"), solve},
      {"solve " + set + " 2 --memory 16MB", memoryError("16MB"), solve},
      {"solve " + set + " 2 --memory -1G", memoryError("-1G"), solve},
      {"solve " + set + " 2 --memory G", memoryError("G"), solve},
      {"solve " + set + " 2 --memory", "mirelon-tool solve: option --memory needs a value", solve},
      {"grade " + set + " 2 --memory 99999999999999",
       "mirelon-tool grade: --memory must be a size from 16M to 64G "
       "(bytes, or a number with K, M or G), not \"99999999999999\"",
       grade},
      {"hint " + set + " 2 '' --memory 0",
       "mirelon-tool hint: --memory must be a size from 16M to 64G (bytes, or a "
       "number with K, M or G), not \"0\"",
       hint},
      {"verify " + set + " x.txt 1 --memory 1G", "mirelon-tool verify: unexpected argument \"--memory\"",
       "usage: mirelon-tool verify FILE SOLUTIONS LEVEL\n"},
      // An empty name is named as such, before any file is looked for.
      {"convert " + set + " ''", "mirelon-tool convert: the output name is empty",
       "usage: mirelon-tool convert IN OUT\n"},
      {"convert '' " + Path("out.mdf"), "mirelon-tool convert: the input name is empty",
       "usage: mirelon-tool convert IN OUT\n"},
      {"verify " + set + " '' 1", "mirelon-tool verify: the solution file name is empty",
       "usage: mirelon-tool verify FILE SOLUTIONS LEVEL\n"},
      {"replay '' 1 8", "mirelon-tool replay: the stage file name is empty", replay},
      {"shot " + set + " 2 ''", "mirelon-tool shot: the output name is empty", shot},
      // What was typed is echoed with its control characters escaped, never raw.
      {"replay " + set + " 1 \"$(printf '88\\0016')\"",
       "mirelon-tool replay: COMMANDS may hold only 8 2 4 6 k j h l # $ u r, not \"\\x01\" at position 3", replay},
      {"hint " + set + " 1 \"$(printf '8\\033[2J')\"",
       "mirelon-tool hint: COMMANDS may hold only 8 2 4 6 k j h l # $ u r, not \"\\x1B\" at position 2", hint},
      {"replay " + set + " 1 '8\\'",
       "mirelon-tool replay: COMMANDS may hold only 8 2 4 6 k j h l # $ u r, not \"\\\\\" at position 2", replay},
      {"replay " + set + " 1 8 \"$(printf 'a\\tb\\177\"')\"",
       "mirelon-tool replay: unexpected argument \"a\\x09b\\x7F\\\"\"", replay},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    TRun run = Run(c.arguments);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Err, c.error + "\n" + c.usage);
    EXPECT_EQ(run.Out, "");
  }
  // Without a command, or with one the tool does not know, the whole usage.
  for (const std::string& arguments : {std::string(), std::string("dance")}) {
    TRun run = Run(arguments);
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Err.find("usage: mirelon-tool replay"), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("mirelon-tool verify"), std::string::npos) << run.Err;
  }
  EXPECT_EQ(Run("dance").Err.rfind("mirelon-tool: unknown command \"dance\"\n", 0), 0u);
}

// A room with a pool at (4, 7) that no plan needs and a cell at (8, 11) that nothing reaches.
const std::vector<std::string_view> RoomWithIdleWaterAndLand = {
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~#######~~~~~~~",
    "~~~#.....#~~~~~~~",
    "~~~#o.o..#####~~~",
    "~~~#~~@~.....#~~~",
    "~~~#..o~...x.#~~~",
    "~~~#...oo~oTx#~~~",
    "~~~#..x.#.o..#~~~",
    "~~~#..;..#####~~~",
    "~~~#######~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~"
};

TEST_F(ToolTest, AuditPrintsEachFindingAndTellsByItsStatusWhetherAnyWasFound) {
  std::vector<TStageRecord> set(StageCount, TStageRecord{});
  set[0] = StageFromText(drawn::CorridorToTheToilet);
  set[7] = StageFromText(RoomWithIdleWaterAndLand);
  for (int stage = 2; stage <= StageCount; ++stage)
    if (stage != 8) set[static_cast<std::size_t>(stage - 1)] = StageFromText({"@T"});
  const std::string drawn = Path("drawn.mdf");
  std::ofstream(drawn, std::ios::binary)
      .write(reinterpret_cast<const char*>(set.data()), static_cast<std::streamsize>(set.size() * sizeof set[0]));
  TRun clean = Run("audit " + drawn + " 1");
  EXPECT_EQ(clean.Status, 0) << clean.Err;
  EXPECT_EQ(clean.Out, "stage 1: nothing found (0 pushes, 12 steps)\n");

  TRun found = Run("audit " + drawn + " 8");
  EXPECT_EQ(found.Status, 1);
  EXPECT_EQ(found.Out,
            "stage 8: water at (4, 7) does nothing: without it the stage is still solved in 6 pushes and 15 steps\n"
            "stage 8: land at (8, 11) is never reached by the figure or a block\n");
  TRun json = Run("audit " + drawn + " 8 --json");
  EXPECT_EQ(json.Status, 1);
  EXPECT_EQ(json.Out.rfind("{\"stage\":8,\"status\":\"solved\",\"pushes\":6,\"steps\":15,", 0), 0u) << json.Out;
  EXPECT_NE(json.Out.find("\"idle\":[{\"kind\":\"water\",\"col\":4,\"row\":7}]"), std::string::npos) << json.Out;
  EXPECT_EQ(std::count(json.Out.begin(), json.Out.end(), '\n'), 1);

  // Without STAGE every stage of the file, in order, one JSON line each.
  TRun all = Run("audit " + drawn + " --json");
  EXPECT_EQ(all.Status, 1);
  std::istringstream lines(all.Out);
  int stage = 0;
  for (std::string line; std::getline(lines, line);)
    EXPECT_EQ(line.rfind("{\"stage\":" + std::to_string(++stage) + ",", 0), 0u) << line;
  EXPECT_EQ(stage, StageCount);

  TRun unsolved = Run("audit " + WriteSet("none.mdf", {"@o"}) + " 1");
  EXPECT_EQ(unsolved.Status, 3);
  EXPECT_EQ(unsolved.Out, "stage 1: no solution: no piece was judged\n");
  EXPECT_EQ(Run("audit " + drawn + " 16").Status, 2);
  EXPECT_EQ(Run("audit " + drawn + " 1 2").Status, 2);
  EXPECT_EQ(Run("audit " + Path("missing.mdf") + " 1").Status, 1);
}

TEST_F(ToolTest, TheMemoryOptionTakesItsSizesFromTheLeastToTheMost) {
  const std::string set = Path("set.MAP");
  for (const char* size : {"16M", "16m", "16777216", "16384K", "64G", "65536M", "68719476736", "1g"}) {
    SCOPED_TRACE(size);
    for (const std::string& command :
         {"solve " + set + " 2", "grade " + set + " 2 --samples 1", "hint " + set + " 2 ''"}) {
      TRun run = Run(command + " --memory " + size);
      EXPECT_EQ(run.Status, 0) << command << ": " << run.Err;
    }
  }
}

// The search's budget: by default solve settles a 9 x 9 room of 7 blocks before 4 columns of water,
// and the game's hint budget does too; a smaller budget stops it, and the message names the
// limit reached and the option that raises it.
TEST_F(ToolTest, TheSearchBudgetSettlesHardRoomsAndNamesTheLimitItReached) {
  const std::string room = WriteSet("room.mdf", WaterChannelRoom);
  TRun solved = Run("solve " + room + " 1");
  EXPECT_EQ(solved.Status, 0) << solved.Out << solved.Err;
  EXPECT_NE(solved.Out.find("\npushes 7, steps "), std::string::npos) << solved.Out;
  TRun hinted = Run("hint " + room + " 1 ''");
  EXPECT_EQ(hinted.Status, 0) << hinted.Err;
  EXPECT_NE(hinted.Out.find("\"pushes_left\": 7}"), std::string::npos) << hinted.Out;

  TRun memory = Run("solve " + room + " 1 --memory 16M");
  EXPECT_EQ(memory.Status, 3);
  EXPECT_EQ(memory.Out.rfind("stage 1: no solution found within the memory limit of 16M (", 0), 0u) << memory.Out;
  EXPECT_NE(memory.Out.find(" bytes each); a larger --memory searches further\n"), std::string::npos) << memory.Out;
  TRun positions = Run("solve " + room + " 1 --max-positions 1000");
  EXPECT_EQ(positions.Status, 3);
  EXPECT_EQ(positions.Out,
            "stage 1: no solution found within the position limit of 1000 (1000 positions searched); a larger "
            "--max-positions searches further\n");
  TRun hint = Run("hint " + room + " 1 '' --memory 16M");
  EXPECT_EQ(hint.Status, 3);
  EXPECT_EQ(hint.Err.rfind("stage 1: no answer found within the memory limit of 16M (", 0), 0u) << hint.Err;
  TRun grade = Run("grade " + room + " 1 --samples 0 --memory 16M");
  EXPECT_EQ(grade.Status, 0) << grade.Err;
  EXPECT_EQ(grade.Out.rfind("{\"stage\":1,\"status\":\"limit\",", 0), 0u) << grade.Out;
  EXPECT_NE(grade.Out.find("\"complete\":false"), std::string::npos) << grade.Out;
  EXPECT_NE(grade.Err.find("stage 1: the solver found no solution within the memory limit of 16M ("), std::string::npos)
      << grade.Err;
  EXPECT_NE(grade.Err.find("stage 1: the exploration stopped at the memory limit of 16M ("), std::string::npos)
      << grade.Err;
  TRun explored = Run("grade " + room + " 1 --samples 0 --max-positions 1000");
  EXPECT_NE(explored.Err.find("stage 1: the exploration stopped at the limit of 1000 push-positions; a larger "
                              "--max-positions explores further\n"),
            std::string::npos)
      << explored.Err;
}

// --help, -h and --version answer on stdout with status 0; nothing may follow them.
TEST_F(ToolTest, HelpAndVersionAnswerOnStdout) {
  struct Case {
    std::string arguments, out;
  };
  const std::string version = std::string("mirelon-tool ") + TOBRELLE_VERSION + "\n";
  const std::string usage = "usage: mirelon-tool replay FILE STAGE COMMANDS";
  for (const Case& c : {Case{"--help", usage}, Case{"-h", usage}, Case{"--version", version}}) {
    SCOPED_TRACE(c.arguments);
    TRun run = Run(c.arguments);
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out.rfind(c.out, 0), 0u) << run.Out;
    EXPECT_EQ(run.Err, "");
  }
  EXPECT_EQ(Run("--version").Out, version) << "one line";
  EXPECT_NE(Run("--help").Out.find("mirelon-tool --version"), std::string::npos);
  const std::string help = Run("--help").Out;
  EXPECT_NE(help.find("(solve and grade 20000000, hint 6000000)"), std::string::npos) << help;
  EXPECT_NE(help.find("(solve and grade 1G, hint 384M)"), std::string::npos) << help;
  EXPECT_NE(help.find("from 16M to 64G"), std::string::npos) << help;
  struct Refusal {
    std::string arguments, error;
  };
  for (const Refusal& c : {Refusal{"--version 1", "mirelon-tool: unexpected argument \"1\"\n"},
                           Refusal{"-h replay", "mirelon-tool: unexpected argument \"replay\"\n"},
                           Refusal{"version", "mirelon-tool: unknown command \"version\"\n"},
                           Refusal{"-V", "mirelon-tool: unknown command \"-V\"\n"}}) {
    SCOPED_TRACE(c.arguments);
    TRun run = Run(c.arguments);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Err.rfind(c.error + "usage: mirelon-tool replay", 0), 0u) << run.Err;
    EXPECT_EQ(run.Out, "");
  }
}

// Files that cannot be read say so at once, naming the file once and the reason.
TEST_F(ToolTest, BadFilesAreRefusedAtOnceWithTheReason) {
  struct Case {
    std::string arguments;
    int status;
    std::string error;
  };
  std::ofstream(Path("short.mdf"), std::ios::binary) << std::string(StageSetSize - 1, '\0');
  fs::create_directories(Path("folder.mdf"));
  fs::create_directories(Path("solutions"));
  ASSERT_EQ(mkfifo(Path("fifo.map").c_str(), 0600), 0);  // no writer: opening it must not wait
  ASSERT_EQ(mkfifo(Path("fifo.txt").c_str(), 0600), 0);
  std::ofstream(Path("long.txt"), std::ios::binary) << "[1]\n" << std::string(70000, '8') << "\n";
  std::ofstream(Path("huge.txt")).close();
  fs::resize_file(Path("huge.txt"), 5u << 20);
  const std::string set = Path("set.MAP");
  const Case cases[] = {
      {"replay " + Path("missing.map") + " 1 8", 1, Path("missing.map") + ": No such file or directory\n"},
      {"replay " + Path("short.mdf") + " 1 8", 1, Path("short.mdf") + ": Read beyond end of file (at byte 13334)\n"},
      {"replay " + Path("set.txt") + " 1 8", 1, Path("set.txt") + ": not a stage file"},
      {"convert " + Path("set.MAP") + " " + Path("no/such/dir.mdf"), 1,
       Path("no/such/dir.mdf") + ": No such file or directory\n"},
      {"convert " + Path("set.MAP") + " " + Path("back.MAP"), 1, Path("back.MAP") + ": an old stage file (.map)"},
      {"convert " + Path("set.MAP") + " " + Path("pipe.mdf"), 1, Path("pipe.mdf") + ": is not a regular file\n"},
      {"convert " + Path("set.MAP") + " " + Path("folder.mdf"), 1, Path("folder.mdf") + ": is a folder\n"},
      {"replay " + Path("folder.mdf") + " 1 8", 1, Path("folder.mdf") + ": is a folder\n"},
      {"replay " + Path("fifo.map") + " 1 8", 1, Path("fifo.map") + ": is not a regular file\n"},
      {"verify " + set + " " + Path("solutions") + " 1", 1, Path("solutions") + ": is a folder\n"},
      {"verify " + set + " " + Path("fifo.txt") + " 1", 1, Path("fifo.txt") + ": is not a regular file\n"},
      {"verify " + set + " /dev/zero 1", 1, "/dev/zero: is not a regular file\n"},
      {"verify " + set + " " + Path("long.txt") + " 1", 1,
       Path("long.txt") + ": a line longer than 65536 bytes (at byte 4)\n"},
      {"verify " + set + " " + Path("huge.txt") + " 1", 1,
       Path("huge.txt") + ": too large (5242880 bytes, at most 4194304)\n"},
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
