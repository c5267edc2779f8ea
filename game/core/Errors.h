// Errors raised while a game runs; the host shows their text and closes the game.
#pragma once

#include <stdexcept>
#include <string>

class TGameError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file ended before its format's size.
class TReadError : public TGameError {
 public:
  TReadError() : TGameError("Read beyond end of file") {}
};

// A file could not be opened or written where the game needed it.
class TFileError : public TGameError {
 public:
  using TGameError::TGameError;
};
