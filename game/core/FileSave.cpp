// Writing a player's files: a whole file through a fresh one beside it and a rename, or an append;
// and the removal of the fresh files a killed save left behind.
#include "game/core/FileSave.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string_view>
#include <thread>
#include <vector>

#include "game/core/Errors.h"

namespace {

constexpr int MaxLinkHops = 40;  // as many as the system follows in one path
constexpr int MaxNameAttempts = 100;

// The temporary files of a save: the prefix and 12 characters of SuffixDigits.
constexpr std::string_view TemporaryPrefix = ".mirelon-save-";
constexpr std::size_t SuffixLength = 12;
constexpr std::string_view SuffixDigits = "abcdefghijklmnopqrstuvwxyz234567";
// A temporary file unchanged for this long, and locked by nobody, belongs to a save that died.
constexpr std::time_t StaleAfterSeconds = 60;

[[noreturn]] void Fail(const std::string& name, const std::string& reason) { throw TFileError(name + ": " + reason); }

[[noreturn]] void FailWithErrno(const std::string& name, int error) { Fail(name, std::strerror(error)); }

struct TDescriptor {
  int Fd = -1;
  TDescriptor() = default;
  explicit TDescriptor(int fd) : Fd(fd) {}
  TDescriptor(const TDescriptor&) = delete;
  TDescriptor& operator=(const TDescriptor&) = delete;
  ~TDescriptor() {
    if (Fd >= 0) ::close(Fd);
  }
  // Closes now, for the caller to see the error; -1 with errno set when the close failed.
  int Close() {
    int fd = Fd;
    Fd = -1;
    return ::close(fd);
  }
};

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

// Only a regular file is written; the same words as the readers use.
void RefuseUnlessRegular(const std::string& name, const struct stat& info) {
  if (S_ISDIR(info.st_mode)) Fail(name, "is a folder");
  if (!S_ISREG(info.st_mode)) Fail(name, "is not a regular file");
}

// Where a write of `name` goes, with what stands there now.
struct TWriteTarget {
  std::string Path;  // the end of the name's links; the name itself when it is no link
  bool Exists = false;
  struct stat Old {};
};

// The one rule of both writers for what they may write to: the links followed, and anything but
// a regular file the user may write refused, before either opens it.
TWriteTarget ResolveWriteTarget(const std::string& name) {
  if (name.empty()) FailWithErrno(name, ENOENT);
  TWriteTarget target;
  target.Path = FollowLinks(name);
  target.Exists = ::stat(target.Path.c_str(), &target.Old) == 0;
  if (!target.Exists && errno != ENOENT) FailWithErrno(name, errno);
  if (target.Exists) {
    RefuseUnlessRegular(name, target.Old);
    if (::faccessat(AT_FDCWD, target.Path.c_str(), W_OK, AT_EACCESS) != 0) FailWithErrno(name, errno);
  }
  return target;
}

void WriteAll(const std::string& name, int fd, const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t written = ::write(fd, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      FailWithErrno(name, errno);
    }
    if (written == 0) FailWithErrno(name, ENOSPC);
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
}

bool IsTemporaryName(std::string_view name) {
  if (name.size() != TemporaryPrefix.size() + SuffixLength || name.substr(0, TemporaryPrefix.size()) != TemporaryPrefix)
    return false;
  for (char c : name.substr(TemporaryPrefix.size()))
    if (SuffixDigits.find(c) == std::string_view::npos) return false;
  return true;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Removes the temporary file `name` of the folder `dir` when it is a regular file of this user,
// unchanged for a minute and locked by no save; leaves anything else as it is.
void RemoveIfStale(int dir, const char* name, std::time_t now) {
  struct stat seen {};
  if (::fstatat(dir, name, &seen, AT_SYMLINK_NOFOLLOW) != 0) return;
  if (!S_ISREG(seen.st_mode) || seen.st_uid != ::geteuid() || now - seen.st_mtime < StaleAfterSeconds) return;
  // The lock needs a descriptor; a temporary that has taken a write-only mode still opens so.
  const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  TDescriptor file{::openat(dir, name, O_RDONLY | flags)};
  if (file.Fd < 0 && errno == EACCES) file.Fd = ::openat(dir, name, O_WRONLY | flags);
  struct stat opened {};
  if (file.Fd < 0 || ::fstat(file.Fd, &opened) != 0 || !SameFile(seen, opened)) return;
  if (::flock(file.Fd, LOCK_EX | LOCK_NB) != 0) return;  // a save is writing it
  struct stat nowThere {};
  if (::fstatat(dir, name, &nowThere, AT_SYMLINK_NOFOLLOW) != 0 || !SameFile(seen, nowThere)) return;
  ::unlinkat(dir, name, 0);
}

// Removes what killed saves left in `folder` (see SaveFileWhole). A folder that cannot be read
// or a file that cannot be removed is left as it is: the save itself does not depend on it.
void RemoveStaleTemporaries(const std::string& folder) {
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return;
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(listing))
    if (IsTemporaryName(entry->d_name)) RemoveIfStale(::dirfd(listing), entry->d_name, now);
  ::closedir(listing);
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
  std::string suffix;
  for (std::size_t i = 0; i < SuffixLength; ++i, x >>= 5) suffix += SuffixDigits[x & 31];
  return suffix;
}

// The new file while it is being written; removed unless it has been renamed over the target.
// It stays open, and locked, until it has been renamed or removed, so that no save's cleaning
// takes it for a dead save's file however long the disk takes.
class TTemporary {
 public:
  TTemporary(const std::string& name, const std::string& folder) : Name(name) {
    for (int attempt = 0; attempt < MaxNameAttempts; ++attempt) {
      Path = folder + "/" + std::string(TemporaryPrefix) + UniqueSuffix();
      File.Fd = ::open(Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (File.Fd >= 0) {
        // Where the file system has no locks the cleaning cannot lock it either and leaves it be.
        ::flock(File.Fd, LOCK_EX | LOCK_NB);
        return;
      }
      if (errno != EEXIST) FailWithErrno(name, errno);
    }
    FailWithErrno(name, EEXIST);
  }
  TTemporary(const TTemporary&) = delete;
  TTemporary& operator=(const TTemporary&) = delete;
  ~TTemporary() {
    if (!Renamed) ::unlink(Path.c_str());  // before the close lets go of the lock
  }

  // Takes the owner (where the process may) and the permission bits of the old file.
  void TakeOver(const struct stat& old) {
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
      // Only a privileged process may give a file away; others keep it as theirs.
      [[maybe_unused]] int ignored = ::fchown(File.Fd, old.st_uid, old.st_gid);
    }
    if (::fchmod(File.Fd, old.st_mode & 07777) != 0) FailWithErrno(Name, errno);
  }

  void Write(const void* data, std::size_t size) { WriteAll(Name, File.Fd, data, size); }

  void Flush() {
    if (::fsync(File.Fd) != 0) FailWithErrno(Name, errno);
  }

  // The content is on disk already (Flush), so the close cannot lose any of it.
  void RenameOver(const std::string& target) {
    if (::rename(Path.c_str(), target.c_str()) != 0) FailWithErrno(Name, errno);
    Renamed = true;
  }

 private:
  std::string Name;
  std::string Path;
  TDescriptor File;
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

// Cuts a file back to `size` after a failed append, unless it has grown past this append (another
// writer's bytes follow ours then, and they are kept).
void CutBack(int fd, off_t size, std::size_t appended) {
  struct stat now {};
  if (::fstat(fd, &now) == 0 && now.st_size <= size + static_cast<off_t>(appended)) {
    [[maybe_unused]] int ignored = ::ftruncate(fd, size);
  }
}

}  // namespace

void SaveFileWhole(const std::string& name, const void* data, std::size_t size) {
  TWriteTarget target = ResolveWriteTarget(name);
  std::string folder = Folder(target.Path);
  RemoveStaleTemporaries(folder);
  TTemporary temporary(name, folder);
  // The mode is given after the bytes, so that a save killed while writing leaves a file its
  // owner can open (and the next save can remove) whatever the old file's mode.
  temporary.Write(data, size);
  if (target.Exists) temporary.TakeOver(target.Old);
  temporary.Flush();
  temporary.RenameOver(target.Path);
  FlushFolder(folder);
}

void AppendToFile(const std::string& name, const void* data, std::size_t size) {
  TWriteTarget target = ResolveWriteTarget(name);
  // O_NOFOLLOW: a link put at the end since it was followed is refused, not followed unchecked;
  // O_NONBLOCK: a FIFO put there since is refused at once (no reader) or by the check below.
  TDescriptor file{::open(target.Path.c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666)};
  if (file.Fd < 0) {
    if (errno == EISDIR) Fail(name, "is a folder");
    if (errno == ENXIO) Fail(name, "is not a regular file");
    FailWithErrno(name, errno);
  }
  struct stat opened {};
  if (::fstat(file.Fd, &opened) != 0) FailWithErrno(name, errno);
  RefuseUnlessRegular(name, opened);
  const off_t before = opened.st_size;
  try {
    WriteAll(name, file.Fd, data, size);
    if (::fsync(file.Fd) != 0) FailWithErrno(name, errno);
  } catch (const TFileError&) {
    CutBack(file.Fd, before, size);
    throw;
  }
  if (file.Close() != 0) FailWithErrno(name, errno);
}

TLockFile::TLockFile(const std::string& name, int milliseconds) {
  // Not through a link, and never waiting on a FIFO put in its place.
  Fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (Fd < 0) {
    Error = name + ": " + std::strerror(errno);
    return;
  }
  struct stat info {};
  if (::fstat(Fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    Error = name + ": not a regular file";
    return;
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (::flock(Fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) {
      Error = name + ": " + std::strerror(errno);
      return;
    }
    if (std::chrono::steady_clock::now() >= end) {
      Error = name + ": held by another run for more than " + std::to_string(milliseconds / 1000) + " s";
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

TLockFile::~TLockFile() {
  if (Fd >= 0) ::close(Fd);
}
