// Writing a player's files: saving one whole or not at all (what stands at the target, what the
// save keeps of the old file, the failures that must leave the old file as it was, what a killed
// save leaves and the next one removes), and appending to one, the move log.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "TestStages.h"
#include "game/core/Errors.h"
#include "game/core/FileSave.h"
#include "game/core/Solutions.h"
#include "tests/common/Waiting.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

void Save(const fs::path& path, const std::string& bytes) { SaveFileWhole(path.string(), bytes.data(), bytes.size()); }

// The error text of a save that must fail; empty when it did not fail.
std::string Failure(const fs::path& path, const std::string& bytes) {
  try {
    Save(path, bytes);
  } catch (const TFileError& error) {
    return error.what();
  }
  return {};
}

// The names in a folder, sorted.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class FileSaveTest : public ::testing::Test {
 protected:
  fs::path Dir = FreshTestDir();
  const std::string Old = std::string(5000, 'o') + "old";
  const std::string New = std::string(13335, 'n');
};

TEST_F(FileSaveTest, ANewFileAndAReplacedOneHoldExactlyTheBytes) {
  Save(Dir / "set.mdf", Old);
  EXPECT_EQ(ReadAll(Dir / "set.mdf"), Old);
  mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(ModeOf(Dir / "set.mdf"), 0666 & ~mask) << "a new file gets the usual mode";
  Save(Dir / "set.mdf", New);
  EXPECT_EQ(ReadAll(Dir / "set.mdf"), New);
  Save(Dir / "set.mdf", "");
  EXPECT_EQ(ReadAll(Dir / "set.mdf"), "");
  EXPECT_EQ(Names(Dir), std::vector<std::string>{"set.mdf"}) << "no temporary file is left";
}

TEST_F(FileSaveTest, WhatStandsBesideOrAtTheTargetComesThroughAsExpected) {
  // An unrelated file named like a temporary one stays untouched.
  WriteAll(Dir / "set.mdf.tmp", "mine");
  // A stale folder of that name does not block the save either.
  fs::create_directories(Dir / "other.mdf.tmp");
  Save(Dir / "set.mdf", New);
  Save(Dir / "other.mdf", New);
  EXPECT_EQ(ReadAll(Dir / "set.mdf.tmp"), "mine");
  EXPECT_TRUE(fs::is_directory(Dir / "other.mdf.tmp"));

  // A private or group-readable file keeps its mode.
  for (mode_t mode : {0600, 0640, 0604}) {
    SCOPED_TRACE(mode);
    WriteAll(Dir / "kept.mdf", Old);
    fs::permissions(Dir / "kept.mdf", static_cast<fs::perms>(mode));
    Save(Dir / "kept.mdf", New);
    EXPECT_EQ(ModeOf(Dir / "kept.mdf"), mode);
    EXPECT_EQ(ReadAll(Dir / "kept.mdf"), New);
  }

  // A file of another user keeps its owner where the process may give it away (root may).
  if (::geteuid() == 0) {
    WriteAll(Dir / "theirs.mdf", Old);
    ASSERT_EQ(::chown((Dir / "theirs.mdf").c_str(), 65534, 65534), 0);
    Save(Dir / "theirs.mdf", New);
    struct stat info {};
    ::stat((Dir / "theirs.mdf").c_str(), &info);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
  }

  // A symbolic link (relative, and through a second link) is followed: the file it points to
  // gets the bytes and the links stay links.
  fs::create_directories(Dir / "real");
  WriteAll(Dir / "real" / "target.mdf", Old);
  fs::create_symlink("real/target.mdf", Dir / "link.mdf");
  fs::create_symlink(Dir / "link.mdf", Dir / "link2.mdf");
  Save(Dir / "link2.mdf", New);
  EXPECT_TRUE(fs::is_symlink(Dir / "link.mdf"));
  EXPECT_TRUE(fs::is_symlink(Dir / "link2.mdf"));
  EXPECT_EQ(ReadAll(Dir / "real" / "target.mdf"), New);
  EXPECT_EQ(Names(Dir / "real"), std::vector<std::string>{"target.mdf"});
  // A link to a file not there yet makes that file.
  fs::create_symlink("real/fresh.mdf", Dir / "dangling.mdf");
  Save(Dir / "dangling.mdf", Old);
  EXPECT_EQ(ReadAll(Dir / "real" / "fresh.mdf"), Old);

  // The longest name the file system takes can be saved, and saved over.
  std::string longest = std::string(251, 'x') + ".mdf";
  ASSERT_EQ(longest.size(), 255u);
  Save(Dir / longest, Old);
  Save(Dir / longest, New);
  EXPECT_EQ(ReadAll(Dir / longest), New);
}

TEST_F(FileSaveTest, TargetsThatAreNoRegularFileAreRefusedAndLeftAlone) {
  fs::create_directories(Dir / "folder.mdf");
  ASSERT_EQ(::mkfifo((Dir / "pipe.mdf").c_str(), 0644), 0);
  fs::create_symlink("pipe.mdf", Dir / "to-pipe.mdf");
  struct Case {
    std::string Name, Reason;
  };
  std::vector<Case> cases = {
      {"folder.mdf", "is a folder"},
      {"pipe.mdf", "is not a regular file"},
      {"to-pipe.mdf", "is not a regular file"},
      {"missing/set.mdf", "No such file or directory"},
  };
  // Only a privileged process may make a device; the save must not turn it into a file.
  if (::mknod((Dir / "device.mdf").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0)
    cases.push_back({"device.mdf", "is not a regular file"});
  // A file the user may not write (root may write any).
  if (::geteuid() != 0) {
    WriteAll(Dir / "locked.mdf", Old);
    fs::permissions(Dir / "locked.mdf", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    cases.push_back({"locked.mdf", "Permission denied"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::path path = Dir / c.Name;
    EXPECT_EQ(Failure(path, New), path.string() + ": " + c.Reason) << "the name once, then the reason";
  }
  EXPECT_TRUE(fs::is_directory(Dir / "folder.mdf"));
  EXPECT_TRUE(fs::is_fifo(Dir / "pipe.mdf"));
  EXPECT_TRUE(fs::is_symlink(Dir / "to-pipe.mdf"));
  if (fs::exists(Dir / "device.mdf")) {
    EXPECT_TRUE(fs::is_character_file(Dir / "device.mdf"));
  }
  if (fs::exists(Dir / "locked.mdf")) {
    EXPECT_EQ(ReadAll(Dir / "locked.mdf"), Old);
  }
  for (const std::string& name : Names(Dir)) EXPECT_EQ(name.find(".mirelon-save"), std::string::npos) << name;
}

// Runs body in a child process of its own mount namespace (so that a file system it mounts goes
// away with it) and returns what the child wrote to its pipe: "SKIP ..." when the system does not
// let it mount, otherwise the failures it found (empty when none).
std::string InPrivateMounts(const std::function<std::string()>& body) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return "pipe failed";
  pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    std::string report;
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      report = "SKIP this system does not let the test mount a file system of its own";
    else
      try {
        report = body();
      } catch (const std::exception& error) {
        report = std::string("unexpected error: ") + error.what();
      }
    [[maybe_unused]] ssize_t written = ::write(pipeEnds[1], report.data(), report.size());
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  std::string report;
  char buffer[512];
  for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    report.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += "the child process failed";
  return report;
}

// In a small file system that is then filled up, or made read-only: the save fails, says why,
// and the old file stays byte for byte with nothing left beside it.
TEST_F(FileSaveTest, AFullOrReadOnlyFileSystemKeepsTheOldFileAndSaysWhy) {
  struct Case {
    const char* Name;
    bool Fill;
    const char* Reason;
  };
  const Case cases[] = {{"full", true, "No space left on device"}, {"read-only", false, "Read-only file system"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::path area = Dir / c.Name;
    fs::create_directories(area);
    std::string report = InPrivateMounts([&]() -> std::string {
      if (::mount("tmpfs", area.c_str(), "tmpfs", 0, "size=64k") != 0)
        return "SKIP this system does not let the test mount a tmpfs";
      fs::path set = area / "set.mdf";
      Save(set, Old);
      if (c.Fill) {
        std::ofstream filler(area / "filler", std::ios::binary);
        std::string block(4096, 'f');
        for (int i = 0; i < 64 && filler; ++i) filler.write(block.data(), static_cast<std::streamsize>(block.size()));
      } else if (::mount(nullptr, area.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        return "SKIP this system does not let the test remount a tmpfs read-only";
      }
      std::string failures;
      std::string error = Failure(set, New);
      if (error != set.string() + ": " + c.Reason) failures += "error was \"" + error + "\"; ";
      if (ReadAll(set) != Old) failures += "the old file changed; ";
      for (const std::string& name : Names(area))
        if (name != "set.mdf" && name != "filler") failures += "left behind: " + name + "; ";
      return failures;
    });
    if (report.rfind("SKIP", 0) == 0) GTEST_SKIP() << report.substr(5);
    EXPECT_EQ(report, "");
  }
}

TEST_F(FileSaveTest, AFolderTheUserMayNotWriteKeepsTheOldFileAndSaysWhy) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes any folder; the read-only file system case covers root";
  fs::create_directories(Dir / "closed");
  WriteAll(Dir / "closed" / "set.mdf", Old);
  fs::permissions(Dir / "closed", fs::perms::owner_read | fs::perms::owner_exec);
  std::string error = Failure(Dir / "closed" / "set.mdf", New);
  fs::permissions(Dir / "closed", fs::perms::owner_all);
  EXPECT_EQ(error, (Dir / "closed" / "set.mdf").string() + ": Permission denied");
  EXPECT_EQ(ReadAll(Dir / "closed" / "set.mdf"), Old);
  EXPECT_EQ(Names(Dir / "closed"), std::vector<std::string>{"set.mdf"});
}

TEST_F(FileSaveTest, TwoSavesOfOneFileAtOnceEachLeaveAWholeFile) {
  const std::string a(13335, 'a'), b(13335, 'b');
  fs::path set = Dir / "set.mdf";
  Save(set, a);
  std::atomic<bool> done{false};
  std::atomic<int> broken{0};
  std::thread reader([&] {
    while (!done) {
      std::string seen = ReadAll(set);
      if (seen != a && seen != b) ++broken;
    }
  });
  auto writer = [&](const std::string& bytes) {
    for (int i = 0; i < 60; ++i) Save(set, bytes);
  };
  std::thread first(writer, a), second(writer, b);
  first.join();
  second.join();
  done = true;
  reader.join();
  EXPECT_EQ(broken, 0) << "a reader saw a file that was neither save whole";
  std::string last = ReadAll(set);
  EXPECT_TRUE(last == a || last == b);
  EXPECT_EQ(Names(Dir), std::vector<std::string>{"set.mdf"});
}

TEST_F(FileSaveTest, AStageSetIsNeverSavedUnderAnOldStageFileName) {
  THeadlessSession session;
  for (const char* name : {"old.map", "OLD.MAP", "Stage3.Map"}) {
    SCOPED_TRACE(name);
    WriteAll(Dir / name, Old);
    std::string error;
    try {
      session.Map().SaveStageFile((Dir / name).string());
    } catch (const TFileError& e) {
      error = e.what();
    }
    EXPECT_EQ(Occurrences(error, name), 1) << error;
    EXPECT_NE(error.find(".mdf"), std::string::npos) << error;
    EXPECT_EQ(ReadAll(Dir / name), Old);
  }
  EXPECT_TRUE(session.Map().SaveStageFile((Dir / "new.MDF").string()));
  EXPECT_EQ(ReadAll(Dir / "new.MDF").size(), static_cast<std::size_t>(StageSetSize));
}

// Makes `path` (a link itself, not what it points to) look unchanged for `seconds`.
void SetBack(const fs::path& path, int seconds) {
  struct timespec times[2];
  ASSERT_EQ(::clock_gettime(CLOCK_REALTIME, &times[0]), 0);
  times[0].tv_sec -= seconds;
  times[1] = times[0];
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// The names in a folder that a save gives its temporary files, sorted.
std::vector<std::string> Temporaries(const fs::path& dir) {
  std::vector<std::string> found;
  for (const std::string& name : Names(dir))
    if (name.rfind(".mirelon-save-", 0) == 0) found.push_back(name);
  return found;
}

TEST_F(FileSaveTest, ASaveRemovesOnlyTheOldUnlockedTemporariesOfItsOwnName) {
  std::vector<int> locks;  // held until the save has run, as a live save holds its file
  auto file = [](const fs::path& path) { WriteAll(path, "left by a killed save"); };
  WriteAll(Dir / "victim", "not a temporary");
  SetBack(Dir / "victim", 120);
  struct Case {
    const char* What;
    std::string Name;
    std::function<void(const fs::path&)> Make;
    int Age;
    bool Removed;
  };
  std::vector<Case> cases = {
      {"an old temporary", ".mirelon-save-aaaaaaaaaaaa", file, 120, true},
      {"an old temporary given a write-only mode", ".mirelon-save-wwwwwwwwwwww",
       [&](const fs::path& path) {
         file(path);
         fs::permissions(path, fs::perms::owner_write);
       },
       120, true},
      {"a temporary younger than a minute", ".mirelon-save-bbbbbbbbbbbb", file, 30, false},
      {"an old temporary a save holds locked", ".mirelon-save-cccccccccccc",
       [&](const fs::path& path) {
         file(path);
         locks.push_back(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
         ASSERT_EQ(::flock(locks.back(), LOCK_EX | LOCK_NB), 0);
       },
       120, false},
      {"a link named like one", ".mirelon-save-dddddddddddd",
       [](const fs::path& path) { fs::create_symlink("victim", path); }, 120, false},
      {"a folder named like one", ".mirelon-save-eeeeeeeeeeee",
       [](const fs::path& path) { fs::create_directory(path); }, 120, false},
      {"a FIFO named like one", ".mirelon-save-ffffffffffff",
       [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }, 120, false},
      {"one character short", ".mirelon-save-aaaaaaaaaaa", file, 120, false},
      {"one character long", ".mirelon-save-aaaaaaaaaaaaa", file, 120, false},
      {"a character no temporary has", ".mirelon-save-aaaaaaaaaaa1", file, 120, false},
      {"a capital", ".mirelon-save-aaaaaaaaaaaA", file, 120, false},
      {"another prefix", ".mirelon-save_aaaaaaaaaaaa", file, 120, false},
      {"in a folder below", "below/.mirelon-save-aaaaaaaaaaaa",
       [&](const fs::path& path) {
         fs::create_directory(path.parent_path());
         file(path);
       },
       120, false},
  };
  // Another user's file is theirs to clean (only root can make one).
  if (::geteuid() == 0)
    cases.push_back({"another user's old temporary", ".mirelon-save-gggggggggggg",
                     [&](const fs::path& path) {
                       file(path);
                       ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
                     },
                     120, false});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    c.Make(Dir / c.Name);
    SetBack(Dir / c.Name, c.Age);
  }
  Save(Dir / "set.mdf", New);
  for (int lock : locks) ::close(lock);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(fs::exists(fs::symlink_status(Dir / c.Name)), !c.Removed);
  }
  EXPECT_EQ(ReadAll(Dir / "victim"), "not a temporary");
  EXPECT_EQ(ReadAll(Dir / "set.mdf"), New);

  // Through a link, the folder cleaned is the target's, where the save's own temporary goes.
  fs::create_directories(Dir / "real");
  file(Dir / "real" / ".mirelon-save-aaaaaaaaaaaa");
  SetBack(Dir / "real" / ".mirelon-save-aaaaaaaaaaaa", 120);
  fs::create_symlink("real/set.mdf", Dir / "link.mdf");
  Save(Dir / "link.mdf", New);
  EXPECT_EQ(Names(Dir / "real"), std::vector<std::string>{"set.mdf"});
}

// A save killed while it writes or flushes leaves its temporary file behind. The next save into
// that folder keeps it while it is young (a live save's file looks the same) and removes it once
// it is old; the target holds a whole file throughout.
TEST_F(FileSaveTest, WhatAKilledSaveLeavesTheNextSaveRemovesOnceItIsOld) {
  const fs::path set = Dir / "set.mdf";
  const std::string big(32u << 20, 'k');  // long enough to be killed in the middle of
  Save(set, Old);
  // Kills a child saving again and again as soon as one of its temporaries is seen; true when the
  // kill left one (it may come between two saves: then again).
  auto killMidSave = [&] {
    pid_t child = ::fork();
    if (child == 0) {
      try {
        for (;;) Save(set, big);
      } catch (...) {}  // a save that fails ends the child; the parent then sees no temporary
      ::_exit(1);
    }
    bool seen = testwait::WaitUntil([&] { return !Temporaries(Dir).empty(); });
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return seen && !Temporaries(Dir).empty();
  };
  ASSERT_TRUE(testwait::WaitUntil(killMidSave)) << "no kill landed in the middle of a save";
  const std::vector<std::string> left = Temporaries(Dir);
  EXPECT_EQ(left.size(), 1u);
  const std::string afterKill = ReadAll(set);
  EXPECT_TRUE(afterKill == Old || afterKill == big) << "the target is one save's whole file";

  Save(set, New);
  EXPECT_EQ(Temporaries(Dir), left) << "a temporary younger than a minute is kept";
  for (const std::string& name : left) SetBack(Dir / name, 120);
  Save(set, New);
  EXPECT_EQ(Names(Dir), std::vector<std::string>{"set.mdf"});
  EXPECT_EQ(ReadAll(set), New);
}

// The failure text of appending a move log to `path` (empty when it did not fail), or "hung".
std::string MoveLogFailure(const fs::path& path) {
  return GameErrorWithin([&] { AppendMoveLog(path.string(), 7, "84#"); }, path);
}

TEST_F(FileSaveTest, TheMoveLogGoesOnlyToARegularFileAndAnswersAtOnce) {
  fs::create_directories(Dir / "folder");
  ASSERT_EQ(::mkfifo((Dir / "pipe").c_str(), 0644), 0);
  ASSERT_EQ(::mkfifo((Dir / "read pipe").c_str(), 0644), 0);
  int reader = ::open((Dir / "read pipe").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  fs::create_symlink("pipe", Dir / "to-pipe");
  fs::create_symlink("/dev/null", Dir / "to-null");
  struct Case {
    fs::path Name;
    std::string Reason;
  };
  std::vector<Case> cases = {
      {Dir / "pipe", "is not a regular file"},
      {Dir / "read pipe", "is not a regular file"},  // a reader waits at the other end
      {Dir / "to-pipe", "is not a regular file"},
      {Dir / "folder", "is a folder"},
      {"/dev/null", "is not a regular file"},
      {Dir / "to-null", "is not a regular file"},
      {Dir / "missing" / "AutoGrap.Txt", "No such file or directory"},
  };
  if (::geteuid() != 0) {  // root writes any file
    WriteAll(Dir / "locked", Old);
    fs::permissions(Dir / "locked", fs::perms::owner_read);
    cases.push_back({Dir / "locked", "Permission denied"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(MoveLogFailure(c.Name), c.Name.string() + ": " + c.Reason);
  }
  char byte = 0;
  EXPECT_LE(::read(reader, &byte, 1), 0) << "the FIFO's reader got something";
  ::close(reader);
  EXPECT_TRUE(fs::is_fifo(Dir / "pipe"));
  EXPECT_TRUE(fs::is_symlink(Dir / "to-pipe"));
  EXPECT_TRUE(fs::is_symlink(Dir / "to-null"));
  EXPECT_TRUE(fs::is_empty(Dir / "folder"));
  if (fs::exists(Dir / "locked")) {
    EXPECT_EQ(ReadAll(Dir / "locked"), Old);
  }
  std::vector<std::string> expected = {"folder", "pipe", "read pipe", "to-null", "to-pipe"};
  if (fs::exists(Dir / "locked")) expected.push_back("locked");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(Dir), expected);
}

TEST_F(FileSaveTest, TheMoveLogIsAppendedEntryByEntryThroughAnyLinks) {
  const fs::path log = Dir / "AutoGrap.Txt";
  AppendMoveLog(log.string(), 7, "84#");
  AppendMoveLog(log.string(), 8, "");
  EXPECT_EQ(ReadAll(log), "<7>\r\n84#$\r\n<8>\r\n$\r\n");
  mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(ModeOf(log), 0666 & ~mask) << "a new file gets the usual mode";
  fs::permissions(log, fs::perms::owner_read | fs::perms::owner_write);
  AppendMoveLog(log.string(), 9, "6");
  EXPECT_EQ(ModeOf(log), 0600u) << "an old file keeps its mode";
  EXPECT_EQ(ReadAll(log), "<7>\r\n84#$\r\n<8>\r\n$\r\n<9>\r\n6$\r\n");

  // A chain of links is followed to the file it ends in, and the links stay links; a link to a
  // file not there yet makes that file.
  fs::create_directories(Dir / "real");
  WriteAll(Dir / "real" / "log.txt", "kept\r\n");
  fs::create_symlink("real/log.txt", Dir / "link.txt");
  fs::create_symlink(Dir / "link.txt", Dir / "link2.txt");
  AppendMoveLog((Dir / "link2.txt").string(), 1, "2");
  EXPECT_EQ(ReadAll(Dir / "real" / "log.txt"), "kept\r\n<1>\r\n2$\r\n");
  EXPECT_TRUE(fs::is_symlink(Dir / "link.txt"));
  EXPECT_TRUE(fs::is_symlink(Dir / "link2.txt"));
  fs::create_symlink("real/fresh.txt", Dir / "dangling.txt");
  AppendMoveLog((Dir / "dangling.txt").string(), 2, "4");
  EXPECT_EQ(ReadAll(Dir / "real" / "fresh.txt"), "<2>\r\n4$\r\n");
  EXPECT_TRUE(fs::is_symlink(Dir / "dangling.txt"));
}

// In a small file system: an append that does not fit, or one to a read-only file system, fails,
// says why and leaves the file as it was.
TEST_F(FileSaveTest, AnAppendThatCannotBeWrittenLeavesTheFileAsItWas) {
  fs::path area = Dir / "small";
  fs::create_directories(area);
  std::string report = InPrivateMounts([&]() -> std::string {
    if (::mount("tmpfs", area.c_str(), "tmpfs", 0, "size=64k") != 0)
      return "SKIP this system does not let the test mount a tmpfs";
    fs::path log = area / "AutoGrap.Txt";
    AppendToFile(log.string(), Old.data(), Old.size());
    std::string failures;
    const std::string tooBig(256u << 10, 'x');  // more than the file system holds: partly written
    std::string error = "no failure";
    try {
      AppendToFile(log.string(), tooBig.data(), tooBig.size());
    } catch (const TFileError& e) {
      error = e.what();
    }
    if (error != log.string() + ": No space left on device") failures += "full: error was \"" + error + "\"; ";
    if (ReadAll(log) != Old) failures += "full: the file holds " + std::to_string(ReadAll(log).size()) + " bytes; ";
    if (::mount(nullptr, area.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
      return failures + "SKIP this system does not let the test remount a tmpfs read-only";
    error = "no failure";
    try {
      AppendToFile(log.string(), New.data(), New.size());
    } catch (const TFileError& e) {
      error = e.what();
    }
    if (error != log.string() + ": Read-only file system") failures += "read-only: error was \"" + error + "\"; ";
    if (ReadAll(log) != Old) failures += "read-only: the file changed; ";
    return failures;
  });
  if (report.rfind("SKIP", 0) == 0) GTEST_SKIP() << report.substr(5);
  EXPECT_EQ(report, "");
}

}  // namespace
