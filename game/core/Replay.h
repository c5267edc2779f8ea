// Playing a command string on a stage without a window, frame by frame as the
// play state does, and describing the outcome.
#pragma once

#include <string>

#include "game/core/HeadlessSession.h"

struct TReplayResult {
  bool Cleared = false;
  int Frames = 0;
};

// Puts stage `stage` (1..15) of the set in memory on the board and plays
// `commands` ("$" appended when missing) through the playback. Stops at the end
// of the frame that clears the stage (before the next stage is loaded), at the
// end of the first frame after which the playback is over and nothing moves, or
// after maxFrames frames. "u" and "r" in `commands` undo and redo (the tool's own; solutions
// have neither): each finishes what moves, goes back or forward one command, and takes a frame.
TReplayResult ReplayStage(THeadlessSession& session, int stage, const std::string& commands, int maxFrames);

// The board and its objects as one line of JSON: the figure, the live blocks in
// ascending number, floor kinds and heights (one character per cell, row-major,
// "?" above 9) and the maker name as hex of its bytes.
std::string DescribeBoard(THeadlessSession& session, const TReplayResult& result);
