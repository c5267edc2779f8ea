// Reading whole files with a bound: only regular files, never blocking on a FIFO or a device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

/// What ReadRegularFile found. `error` is empty on success; otherwise it is the reason alone
/// (no file name), such as "No such file or directory", "is a folder", "is not a regular file"
/// or "too large (N bytes, at most M)". `size` is the file's whole size when it could be seen.
struct FileRead {
  std::vector<std::uint8_t> bytes;
  std::uint64_t size = 0;
  std::string error;
  explicit operator bool() const { return error.empty(); }
};

/// What to do with a regular file longer than the limit.
enum class Oversize {
  Refuse,   ///< an error "too large", nothing read
  Truncate  ///< the first `limit` bytes; formats that ignore what follows their records
};

/// Reads the regular file `path` whole, or its first `limit` bytes when `oversize` says so.
/// The file is opened without following the open into a FIFO's wait and refused unless it is a
/// regular file, so a folder, a FIFO, a socket or a device answers at once with a reason.
/// Never throws.
FileRead ReadRegularFile(const std::string& path, std::size_t limit, Oversize oversize = Oversize::Refuse) noexcept;

/// Opens the regular file `path` as a stdio stream for reading, under the rules of
/// ReadRegularFile: no wait on a FIFO; a folder, FIFO, socket or device refused; a file longer
/// than `limit` refused. Null with the reason in `error` when it cannot; the caller closes it.
std::FILE* OpenRegularFile(const std::string& path, std::size_t limit, std::string& error) noexcept;

}  // namespace platform
