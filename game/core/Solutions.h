// Command strings, stored solutions and the move log.
//
// Command characters: "8", "2", "4", "6" move the figure toward column + 1,
// column - 1, row - 1, row + 1; "k", "j", "h", "l" only turn her that way (a
// click on a cell she cannot enter ends so); "#" pushes the object in front and
// waits; "$" ends the playback; anything else only uses up its frame.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The compressed solution form after its leading "!": a digit followed by a
// count character stands for the digit repeated (count character - '0') times;
// any other character stands for itself. A count character that is not a digit
// or a digit without a count ends the expansion there; the result is cut to
// 255 characters.
std::string ExpandSolution(const std::string& line);

// Bounds of a solution file; no real one comes near them (a level's line is a
// few hundred characters at most).
constexpr std::size_t MaxSolutionFileBytes = 4u << 20;
constexpr std::size_t MaxSolutionLineBytes = 64u << 10;

// A solution file read once: for each level header "[n]" (its first section
// only), the section's non-empty lines in order, CR LF or LF ended.
struct TSolutionFile {
  std::map<std::string, std::vector<std::string>> Sections;

  // The solution of `stage` (1-based) of `level`: the stage-th line of the
  // section, expanded when it begins with "!"; empty when there is none.
  std::string Line(std::uint32_t level, int stage) const;
};

// Reads a whole solution file. Throws TLoadError naming the file and the reason
// when it cannot be read: missing, a folder or anything but a regular file,
// longer than MaxSolutionFileBytes, or a line longer than MaxSolutionLineBytes.
TSolutionFile ReadSolutionFile(const std::string& fileName);

// The solution of `stage` of `level` from the named file; empty when the file
// does not exist or has no such line. Other read failures throw TLoadError.
std::string ReadSolution(const std::string& fileName, std::uint32_t level, int stage);

// Appends "<stage>" and the move log followed by "$" as two CR LF lines to the
// move-log file, creating it when missing (AppendToFile: a link is written
// through; a folder, FIFO or device is refused at once); throws TFileError when
// it cannot be written.
void AppendMoveLog(const std::string& fileName, int stage, const std::string& moveLog);
