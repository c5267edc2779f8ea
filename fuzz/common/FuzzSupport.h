// Helpers shared by the fuzz targets: a scratch folder for the files the readers open, and a
// fault report that stops the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

// A folder of this process's own (made on first use, removed at exit), ending with '/'.
const std::string& ScratchDir();

// Writes bytes to the named file of the scratch folder (replacing it); returns its path.
std::string WriteScratch(const std::string& name, const std::uint8_t* data, std::size_t size);

// Reads a whole file; empty when it cannot be read.
std::string ReadWhole(const std::string& path);

// Prints what broke and aborts, so that the fuzzer keeps the input.
[[noreturn]] void Fail(std::string_view what);

// Aborts with the text when the condition does not hold.
inline void Require(bool condition, std::string_view what) {
  if (!condition) Fail(what);
}

}  // namespace fuzz
