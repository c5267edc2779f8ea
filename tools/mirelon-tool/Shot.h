// mirelon-tool shot: a stage's first frame drawn by the game's own code, as a PNG.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Arguments.h"
#include "game/core/HeadlessSession.h"

// A session whose games draw into memory at the depth of the options.
std::unique_ptr<THeadlessSession> ShotSession(const TShotOptions& options);
// Starts stage options.Stage of the set loaded into the session, draws its first
// frame (the board, the caption and the maker line; with the menu open, in
// the editor, with the pointer on a cell when asked) and writes it as a PNG;
// on failure says why and returns false.
bool TakeShot(THeadlessSession& session, const TShotOptions& options);
