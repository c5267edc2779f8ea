// Stages written as text for tests, and a fixture running a headless game.
//
// The drawings are read by ReadStageDrawing (game/core/StageDrawing.h, which lists the
// characters) from the top-left corner: cells not given are ground. Blocks are numbered 2, 3,
// ... in row-major order.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/HeadlessSession.h"
#include "game/core/Keys.h"
#include "game/core/StageDrawing.h"

// An empty folder of this test's own (tests of one file run in parallel under CTest).
std::filesystem::path FreshTestDir();

// Runs `body` in a thread of its own and gives the text of the TGameError it throws (empty when
// none), or "hung" when it has not returned by the deadline. The FIFO `fifo` is then opened for
// reading, which frees a writer waiting in open() for a reader, so that such a fault fails the
// test instead of holding it.
std::string GameErrorWithin(const std::function<void()>& body, const std::filesystem::path& fifo);

TStageRecord StageFromText(const std::vector<std::string_view>& rows, const std::string& maker = "");

// A 9 x 9 room of 7 blocks before a channel of water 4 columns wide, the toilet beyond: 7 pushes,
// some 2 million positions expanded and 4.7 million kept, a second or two of the solver.
extern const std::vector<std::string_view> WaterChannelRoom;

// A headless game with stage 1 of the user set given as text.
class GameTest : public ::testing::Test {
 protected:
  // Puts the stage into slot n of the set; stage 1 is the one Play starts.
  void SetStage(const std::vector<std::string_view>& rows, int n = 1);
  // Starts the user-defined set at `stage` (edit mode as set in the game's options).
  void Play(int stage = 1);
  void Frames(int n) { session.RunFrames(n); }
  // Holds a key for one frame, then lets it go.
  void Tap(int key);
  // Opens the in-game menu and chooses item r with the keys, one key per frame.
  void ChooseMenuItem(int r);

  TPerson& Figure() { return *session.Figure(); }
  TCharacter* Block(int n) { return session.Object(n); }
  TMap& Map() { return session.Map(); }
  TGame& Game() { return session.Game(); }
  THeadlessHost& Host() { return session.Host(); }
  TPoint At(int n);

  THeadlessSession session;
};
