// Whole-file reads bounded in size, for every file the programs take from a user.
#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

std::string TooLarge(std::uint64_t size, std::size_t limit) {
  return "too large (" + std::to_string(size) + " bytes, at most " + std::to_string(limit) + ")";
}

// Reads up to `count` bytes; fewer only when the file ends early (it shrank meanwhile).
bool ReadUpTo(int fd, std::vector<std::uint8_t>& into, std::size_t count, std::string& error) {
  into.resize(count);
  std::size_t got = 0;
  while (got < count) {
    ssize_t n = ::read(fd, into.data() + got, count - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::strerror(errno);
      return false;
    }
    if (n == 0) break;
    got += std::size_t(n);
  }
  into.resize(got);
  return true;
}

// Opens `path` and checks it is a regular file of at most `limit` bytes (or any size when
// `oversize` allows it); -1 with the reason in `error` otherwise.
int OpenChecked(const std::string& path, std::size_t limit, Oversize oversize, std::uint64_t& size,
                std::string& error) {
  // Non-blocking so that opening a FIFO without a writer returns at once; the flag does not
  // matter for a regular file's reads.
  Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (file.fd < 0) {
    error = errno == EISDIR ? "is a folder" : std::strerror(errno);
    return -1;
  }
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) {
    error = std::strerror(errno);
    return -1;
  }
  if (S_ISDIR(info.st_mode)) {
    error = "is a folder";
    return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    error = "is not a regular file";
    return -1;
  }
  size = std::uint64_t(info.st_size);
  if (size > limit && oversize == Oversize::Refuse) {
    error = TooLarge(size, limit);
    return -1;
  }
  int fd = file.fd;
  file.fd = -1;
  return fd;
}

}  // namespace

FileRead ReadRegularFile(const std::string& path, std::size_t limit, Oversize oversize) noexcept {
  FileRead result;
  try {
    Descriptor file{OpenChecked(path, limit, oversize, result.size, result.error)};
    if (file.fd < 0) return result;
    std::size_t want = result.size > limit ? limit : std::size_t(result.size);
    std::string error;
    if (!ReadUpTo(file.fd, result.bytes, want, error)) {
      result.bytes.clear();
      result.error = error;
    }
  } catch (const std::exception&) {
    result.bytes.clear();
    result.error = std::strerror(ENOMEM);
  }
  return result;
}

std::FILE* OpenRegularFile(const std::string& path, std::size_t limit, std::string& error) noexcept {
  try {
    std::uint64_t size = 0;
    int fd = OpenChecked(path, limit, Oversize::Refuse, size, error);
    if (fd < 0) return nullptr;
    std::FILE* stream = ::fdopen(fd, "rb");
    if (stream == nullptr) {
      error = std::strerror(errno);
      ::close(fd);
    }
    return stream;
  } catch (const std::exception&) {
    error = std::strerror(ENOMEM);
    return nullptr;
  }
}

}  // namespace platform
