// Errors raised while a game runs; the host shows their text and closes the game.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

class TGameError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file the game or the tool reads could not be taken: names the file once, the reason,
// and the byte offset where reading stopped when there is one. The text reads
// "FILE: REASON" or "FILE: REASON (at byte OFFSET)".
class TLoadError : public TGameError {
 public:
  static constexpr std::int64_t NoOffset = -1;
  TLoadError(std::string file, std::string reason, std::int64_t offset = NoOffset)
      : TGameError(Describe(file, reason, offset)), File(std::move(file)), Reason(std::move(reason)), Offset(offset) {}
  std::string File, Reason;
  std::int64_t Offset;

 private:
  static std::string Describe(const std::string& file, const std::string& reason, std::int64_t offset) {
    std::string text = file + ": " + reason;
    if (offset != NoOffset) text += " (at byte " + std::to_string(offset) + ")";
    return text;
  }
};

// A file ended before its format's size: `offset` is where it ended.
class TReadError : public TLoadError {
 public:
  TReadError(std::string file, std::int64_t offset) : TLoadError(std::move(file), "Read beyond end of file", offset) {}
};

// A file could not be opened or written where the game needed it.
class TFileError : public TGameError {
 public:
  using TGameError::TGameError;
};
