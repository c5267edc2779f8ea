// Saving a player's file whole or not at all: a fresh file beside the target, then a rename.
#include "game/core/FileSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/core/Errors.h"

namespace {

constexpr int MaxLinkHops = 40;  // as many as the system follows in one path
constexpr int MaxNameAttempts = 100;

[[noreturn]] void Fail(const std::string& name, const std::string& reason) { throw TFileError(name + ": " + reason); }

[[noreturn]] void FailWithErrno(const std::string& name, int error) { Fail(name, std::strerror(error)); }

std::string Folder(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The file a chain of symbolic links ends in (the path itself when it is none); the end need
// not exist yet.
std::string FollowLinks(const std::string& name) {
  std::string path = name;
  for (int hop = 0;; ++hop) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
      if (errno == ENOENT) return path;
      FailWithErrno(name, errno);
    }
    if (!S_ISLNK(info.st_mode)) return path;
    if (hop == MaxLinkHops) FailWithErrno(name, ELOOP);
    std::vector<char> link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
    ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
    if (length < 0) FailWithErrno(name, errno);
    if (static_cast<std::size_t>(length) >= link.size()) FailWithErrno(name, ENAMETOOLONG);
    std::string target(link.data(), static_cast<std::size_t>(length));
    path = !target.empty() && target[0] == '/' ? target : Folder(path) + "/" + target;
  }
}

// Twelve characters that differ from call to call and from process to process.
std::string UniqueSuffix() {
  static std::atomic<std::uint64_t> counter{0};
  std::uint64_t x = static_cast<std::uint64_t>(::getpid()) << 40 ^
                    static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                    counter.fetch_add(0x9E3779B97F4A7C15ull);
  // splitmix64's finaliser spreads the bits over the whole word.
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  x ^= x >> 31;
  static const char digits[] = "abcdefghijklmnopqrstuvwxyz234567";
  std::string suffix;
  for (int i = 0; i < 12; ++i, x >>= 5) suffix += digits[x & 31];
  return suffix;
}

// The new file while it is being written; removed unless it has been renamed over the target.
class TTemporary {
 public:
  TTemporary(const std::string& name, const std::string& folder) : Name(name) {
    for (int attempt = 0; attempt < MaxNameAttempts; ++attempt) {
      Path = folder + "/.mirelon-save-" + UniqueSuffix();
      Fd = ::open(Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (Fd >= 0) return;
      if (errno != EEXIST) FailWithErrno(name, errno);
    }
    FailWithErrno(name, EEXIST);
  }
  TTemporary(const TTemporary&) = delete;
  TTemporary& operator=(const TTemporary&) = delete;
  ~TTemporary() {
    if (Fd >= 0) ::close(Fd);
    if (!Renamed) ::unlink(Path.c_str());
  }

  // Takes the owner (where the process may) and the permission bits of the old file.
  void TakeOver(const struct stat& old) {
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
      // Only a privileged process may give a file away; others keep it as theirs.
      [[maybe_unused]] int ignored = ::fchown(Fd, old.st_uid, old.st_gid);
    }
    if (::fchmod(Fd, old.st_mode & 07777) != 0) FailWithErrno(Name, errno);
  }

  void Write(const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
      ssize_t written = ::write(Fd, bytes, size);
      if (written < 0) {
        if (errno == EINTR) continue;
        FailWithErrno(Name, errno);
      }
      if (written == 0) FailWithErrno(Name, ENOSPC);
      bytes += written;
      size -= static_cast<std::size_t>(written);
    }
    if (::fsync(Fd) != 0) FailWithErrno(Name, errno);
    int fd = Fd;
    Fd = -1;
    if (::close(fd) != 0) FailWithErrno(Name, errno);
  }

  void RenameOver(const std::string& target) {
    if (::rename(Path.c_str(), target.c_str()) != 0) FailWithErrno(Name, errno);
    Renamed = true;
  }

 private:
  std::string Name;
  std::string Path;
  int Fd = -1;
  bool Renamed = false;
};

// Flushes the folder's entry of the renamed file. The new content is already in place and on
// disk, so a folder that cannot be flushed (some file systems refuse) is not a failure.
void FlushFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void SaveFileWhole(const std::string& name, const void* data, std::size_t size) {
  if (name.empty()) FailWithErrno(name, ENOENT);
  std::string target = FollowLinks(name);
  struct stat old {};
  bool exists = ::stat(target.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) FailWithErrno(name, errno);
  if (exists) {
    if (S_ISDIR(old.st_mode)) Fail(name, "is a folder");  // the same words as the readers use
    if (!S_ISREG(old.st_mode)) Fail(name, "is not a regular file");
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) FailWithErrno(name, errno);
  }
  std::string folder = Folder(target);
  TTemporary temporary(name, folder);
  if (exists) temporary.TakeOver(old);
  temporary.Write(data, size);
  temporary.RenameOver(target);
  FlushFolder(folder);
}
