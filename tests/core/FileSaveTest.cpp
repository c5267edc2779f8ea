// Saving a file whole or not at all: what stands at the target, what the save keeps of the old
// file, and the failures that must leave the old file as it was.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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

}  // namespace
