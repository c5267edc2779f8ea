// The recovered stage set: kept whole with the name of its file, and what a start finds.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "game/core/Recovery.h"
#include "tests/common/ScratchFolder.h"

namespace {

// Checks how a recovered stage set is stored beside the name of its file, and how a later start
// judges it. KeepRecoveredSet writes the set and FindRecoveredSet compares it with the file it
// belonged to, giving None, Same, Differs or Unreadable. An unreadable one is then moved away by
// SetRecoveredSetAside, a good one deleted by RemoveRecoveredSet. The sets built here differ only
// in their maker string, so a comparison has to notice that alone.
TStageSet SetWithMaker(const std::string& maker) {
  TStageSet set{};
  SetMakerString(set[1], maker);
  set[3].Height[5] = 2;
  return set;
}

TEST(RecoveryTest, WhatAStartFindsInTheFolder) {
  struct Case {
    const char* name;
    std::function<void(const std::string& folder, const std::string& file)> make;
    TRecoveryState expected;
  };
  // A set without a file is judged as if against an empty one: empty gives Same, any stages give
  // Differs. A file that has since gone also gives Differs, since the kept set is then the only
  // copy.
  const Case cases[] = {
      {"no folder at all", [](const std::string&, const std::string&) {}, TRecoveryState::None},
      {"a set like its file",
       [](const std::string& folder, const std::string& file) {
         TMap map;
         map.Stages = SetWithMaker("me");
         map.SaveStageFile(file);
         KeepRecoveredSet(folder, map.Stages, file);
       },
       TRecoveryState::Same},
      {"a set with edits its file lacks",
       [](const std::string& folder, const std::string& file) {
         TMap map;
         map.Stages = SetWithMaker("me");
         map.SaveStageFile(file);
         KeepRecoveredSet(folder, SetWithMaker("you"), file);
       },
       TRecoveryState::Differs},
      {"a set whose file is gone",
       [](const std::string& folder, const std::string& file) { KeepRecoveredSet(folder, SetWithMaker("me"), file); },
       TRecoveryState::Differs},
      {"a set that belonged to no file, empty",
       [](const std::string& folder, const std::string&) { KeepRecoveredSet(folder, TStageSet{}, ""); },
       TRecoveryState::Same},
      {"a set that belonged to no file, with stages",
       [](const std::string& folder, const std::string&) { KeepRecoveredSet(folder, SetWithMaker("me"), ""); },
       TRecoveryState::Differs},
      {"a short file",
       [](const std::string& folder, const std::string&) {
         std::filesystem::create_directories(folder);
         std::ofstream(RecoveredSetPath(folder)) << "short";
       },
       TRecoveryState::Unreadable},
      {"a FIFO",
       [](const std::string& folder, const std::string&) {
         std::filesystem::create_directories(folder);
         // ASSERT_EQ returns only from this lambda, which is allowed because it returns void; the
         // loop below carries on with the case.
         ASSERT_EQ(mkfifo(RecoveredSetPath(folder).c_str(), 0600), 0);
       },
       TRecoveryState::Unreadable},
      {"a link to nowhere",
       [](const std::string& folder, const std::string&) {
         std::filesystem::create_directories(folder);
         // A check that follows links would see no file here and answer None, so the link itself
         // has to be noticed.
         std::filesystem::create_symlink(folder + "/gone", RecoveredSetPath(folder));
       },
       TRecoveryState::Unreadable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testfs::TScratchFolder scratch("tobrelle-recovery");
    // The folder is only named, not made, which the first case relies on.
    const std::string folder = scratch.File("data/Tobrelle"), file = scratch.File("mine.mdf");
    c.make(folder, file);
    TRecoveryFound found = FindRecoveredSet(folder);
    EXPECT_EQ(found.State, c.expected) << found.Error;
    if (c.expected == TRecoveryState::Unreadable) {
      EXPECT_NE(found.Error.find("recovered.mdf"), std::string::npos) << found.Error;
      EXPECT_EQ(SetRecoveredSetAside(folder), RecoveredSetPath(folder) + ".bad");
      EXPECT_EQ(FindRecoveredSet(folder).State, TRecoveryState::None) << "set aside";
    }
  }
}

TEST(RecoveryTest, AKeptSetComesBackWithItsFileAndIsRemovedWhole) {
  testfs::TScratchFolder scratch("tobrelle-recovery");
  const std::string folder = scratch.File("data/Tobrelle");
  KeepRecoveredSet(folder, SetWithMaker("me"), "/some/where/mine.mdf");
  // The set file holds nothing but the stages; the name it belongs to lies in a second file, at
  // RecoveredFromPath.
  EXPECT_EQ(std::filesystem::file_size(RecoveredSetPath(folder)), static_cast<std::uintmax_t>(StageSetSize));
  TRecoveryFound found = FindRecoveredSet(folder);
  EXPECT_EQ(found.BelongsTo, "/some/where/mine.mdf");
  EXPECT_TRUE(SameStageSet(found.Stages, SetWithMaker("me")));
  EXPECT_FALSE(found.InFile) << "that file does not exist";
  // Both files have to go, the set and the name beside it.
  EXPECT_TRUE(RemoveRecoveredSet(folder));
  EXPECT_FALSE(std::filesystem::exists(RecoveredSetPath(folder)));
  EXPECT_FALSE(std::filesystem::exists(RecoveredFromPath(folder)));
}

}  // namespace
