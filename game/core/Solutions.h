// Command strings, stored solutions and the move log.
//
// Command characters: "8", "2", "4", "6" move the figure toward column + 1,
// column - 1, row - 1, row + 1; "#" pushes the object in front and waits;
// "$" ends the playback; anything else only uses up its frame.
#pragma once

#include <cstdint>
#include <string>

// The compressed solution form after its leading "!": a digit followed by a
// count character stands for the digit repeated (count character - '0') times;
// any other character stands for itself. A count character that is not a digit
// or a digit without a count ends the expansion there; the result is cut to
// 255 characters.
std::string ExpandSolution(const std::string& line);

// Reads the solution of `stage` (1-based) of `level` from a solution file:
// after the line "[level]", the stage-th non-empty line, expanded when it
// begins with "!". Empty when the file has no such line.
std::string ReadSolution(const std::string& fileName, std::uint32_t level, int stage);

// Appends "<stage>" and the move log followed by "$" as two lines to the move-log
// file, creating it when missing; throws TFileError when it cannot be written.
void AppendMoveLog(const std::string& fileName, int stage, const std::string& moveLog);
