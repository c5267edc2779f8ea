// Where the data files are found: the program's own folder or the installation's shared folder,
// and the current directory before the data folder for the files read from there.
#include <gtest/gtest.h>

#include <filesystem>

#include "Fixtures.h"
#include "game/host/DataFiles.h"

namespace fs = std::filesystem;

namespace {

// A scratch folder as the current directory, with an installation below it:
// prefix/bin (the program's folder) and prefix/share/tobrelle (the shared data).
class DataFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(Bin);
    fs::create_directories(Shared);
  }
  void TearDown() override { SetDataFolder(""); }
  TScratchDir Dir;
  fs::path Bin = Dir.Path() / "prefix" / "bin";
  fs::path Shared = Dir.Path() / "prefix" / "share" / "tobrelle";
};

TEST_F(DataFiles, TheProgramsFolderComesFirstThenTheSharedFolder) {
  const std::string bin = Bin.string() + "/";
  const std::string shared = Shared.string() + "/";
  EXPECT_EQ(ChooseDataDirectory(bin, "../share/tobrelle"), shared) << "no stages beside the program";
  EXPECT_EQ(ChooseDataDirectory(Bin.string(), "../share/tobrelle"), shared) << "folder given without its slash";
  EXPECT_EQ(ChooseDataDirectory(bin, "../share/elsewhere"), bin) << "no shared folder: the program's own";
  EXPECT_EQ(ChooseDataDirectory(bin, ""), bin);
  WriteBytes((Bin / "Stage1.Map").string(), {0});
  EXPECT_EQ(ChooseDataDirectory(bin, "../share/tobrelle"), bin) << "stages beside the program win";
}

TEST_F(DataFiles, CurrentDirectoryFirstThenTheDataFolder) {
  WriteBytes(Dir.File("Both.Mid"), {1});
  WriteBytes((Shared / "Both.Mid").string(), {2});
  WriteBytes((Shared / "Shared.Wav").string(), {3});
  const std::string shared = Shared.string() + "/";
  struct Case {
    const char* folder;
    std::string name;
    std::string expected;
  };
  const Case cases[] = {
      {"", "Shared.Wav", "Shared.Wav"},  // no data folder: the current directory only
      {shared.c_str(), "Both.Mid", "Both.Mid"},
      {shared.c_str(), "Shared.Wav", shared + "Shared.Wav"},
      {shared.c_str(), "Missing.PCX", "Missing.PCX"},                // a failure names the file as asked for
      {shared.c_str(), Dir.File("Gone.Mid"), Dir.File("Gone.Mid")},  // absolute names stay
      {shared.c_str(), "", ""},
  };
  for (const Case& c : cases) {
    SetDataFolder(c.folder);
    EXPECT_EQ(CurrentOrDataFile(c.name), c.expected) << "folder '" << c.folder << "', name '" << c.name << "'";
  }
  SetDataFolder(Shared.string());
  EXPECT_EQ(DataFolder(), shared) << "the folder is kept with its slash";
}

}  // namespace
