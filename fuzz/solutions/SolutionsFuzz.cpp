// Fuzz target: any bytes as the solution file "AutoSol.Txt".
//
// Every line starting with "!" is expanded: the result is at most 255 characters, all of them
// characters of the line. The file is read as the game and the tool read it: refused, naming the
// file, exactly when it is past its size limit or has a line past the line limit. Stage lines of
// every level (and of levels and stages outside the file) are read. Then a game of the level
// chosen by the input's length shows the solution of its first stage (the menu's command),
// stepping the objects until the playback ends (or for 400 frames), with the objects and the
// board in agreement after every frame; a refused file puts a notice up and plays nothing.
#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/common/FuzzSupport.h"
#include "game/core/Driver.h"
#include "game/core/Errors.h"
#include "game/core/HeadlessSession.h"
#include "game/core/Solutions.h"
#include "tests/soak/BoardCheck.h"

namespace {
constexpr std::size_t MaxExpansion = 255;
constexpr int MaxFrames = 400;

void CheckExpansion(const std::string& line) {
  std::string expanded = ExpandSolution(line);
  fuzz::Require(expanded.size() <= MaxExpansion, "an expansion is longer than 255 characters");
  for (char c : expanded)
    fuzz::Require(line.find(c, 1) != std::string::npos, "an expansion holds a character not in its line");
}

void ExpandEveryLine(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line))
    if (!line.empty() && line[0] == '!') CheckExpansion(line);
  CheckExpansion(text);
}

// The file is read once, as a playback and the tool read it; a file past the size or line limits
// must be refused, naming the file, and only such a file. Returns whether it was refused.
bool ReadEveryStage(const std::string& file, const std::string& text) {
  bool longLine = false;
  for (std::size_t start = 0, end = 0; start <= text.size() && !longLine; start = end + 1) {
    end = std::min(text.find('\n', start), text.size());
    longLine = end - start > MaxSolutionLineBytes;
  }
  const bool pastLimits = text.size() > MaxSolutionFileBytes || longLine;
  TSolutionFile solutions;
  try {
    solutions = ReadSolutionFile(file);
  } catch (const TLoadError& error) {
    fuzz::Require(pastLimits, "a solution file within the limits is refused");
    fuzz::Require(error.File == file, "the error does not name the file");
    return true;
  }
  fuzz::Require(!pastLimits, "a solution file past its limits is read");
  for (std::uint32_t level : {0u, 1u, 3u, 5u, 6u})
    for (int stage : {0, 1, 2, 8, StageCount, StageCount + 1}) {
      std::string commands = solutions.Line(level, stage);
      fuzz::Require(commands.find('\n') == std::string::npos, "a solution holds a line break");
    }
  return false;
}

// The game's objects are stepped as the play state steps them, without drawing (other targets
// draw): drawing would take nineteen parts in twenty of the time.
// A refused file plays nothing: the stage stays as it was and the screen says why.
void ShowAndPlay(std::size_t size, bool refused) {
  static THeadlessSession session;  // one for the run, reset for each input
  session.Reset();
  session.Game().SelectedLevel = 1 + static_cast<int>(size % 5);
  session.Game().SelectedStage = 1;
  session.Start();
  session.System().ShowSolution();
  fuzz::Require(session.Game().Notice.Shown() == refused, "a notice is up exactly when the file is refused");
  if (refused) {
    fuzz::Require(!session.System().ReplayOn, "a refused file starts a playback");
    return;
  }
  for (int frame = 1; frame <= MaxFrames; ++frame) {
    TickObjects(session.Game());
    if (session.Map().Cleared) return;
    std::string fault = CheckBoard(session.System(), session.Map());
    if (!fault.empty()) fuzz::Fail("after frame " + std::to_string(frame) + ": " + fault);
    if (!session.System().ReplayOn && !session.AnyMoving()) return;
  }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The solution file and the level files are looked for beside the program: here, the scratch
  // folder, which holds no level file, so every level plays a random board.
  SetProgramDirectory(fuzz::ScratchDir());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string file = fuzz::WriteScratch("AutoSol.Txt", data, size);
  ExpandEveryLine(text);
  ShowAndPlay(size, ReadEveryStage(file, text));
  return 0;
}
