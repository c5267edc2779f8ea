// mirelon-tool shot: a stage's first frame drawn by the game's own code, as a PNG.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/core/HeadlessSession.h"

struct TShotOptions {
  int Stage = 1;
  std::string Output;
  bool HighResolution = false;  // 800 x 600 instead of 640 x 480
  int Depth = 32;               // 8, 16, 24 or 32 bits per pixel, full screen
  bool Menu = false;            // with the play menu open
  bool Edit = false;            // as the stage editor shows it
  std::optional<TPoint> Hover;  // the pointer on this cell's face
};

// A session whose games draw into memory at the depth of the options.
std::unique_ptr<THeadlessSession> ShotSession(const TShotOptions& options);
// Starts stage options.Stage of the set loaded into the session, draws its first
// frame (the board, the caption and the maker line; with the menu open, in
// the editor, with the pointer on a cell when asked) and writes it as a PNG;
// on failure says why and returns false.
bool TakeShot(THeadlessSession& session, const TShotOptions& options);
