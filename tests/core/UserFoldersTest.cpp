/*
 * Checks UserDataFolder against a table of environments, passing it a lookup function so that the
 * result does not depend on the variables of the machine running the tests.
 */
#include "game/core/UserFolders.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

struct TFolderCase {
  const char* Xdg;   // null: unset
  const char* Home;  // null: unset
  // Empty when neither variable gives a usable absolute path. A trailing slash is not doubled:
  // /x/data and /x/data/ both give /x/data/Tobrelle.
  std::string Expected;
};

class UserDataFolderTest : public testing::TestWithParam<TFolderCase> {};

TEST_P(UserDataFolderTest, ComesFromTheEnvironmentOrIsEmpty) {
  const TFolderCase& c = GetParam();
  std::map<std::string, const char*> env{{"XDG_DATA_HOME", c.Xdg}, {"HOME", c.Home}};
  // An unset variable is in the map with a null value, so it reads the same as an unknown name:
  // null, as std::getenv returns.
  auto getEnv = [&](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second;
  };
  EXPECT_EQ(UserDataFolder(getEnv), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserDataFolderTest,
    testing::Values(TFolderCase{"/x/data", "/home/a", "/x/data/Tobrelle"},
                    TFolderCase{"/x/data/", "/home/a", "/x/data/Tobrelle"},
                    TFolderCase{nullptr, "/home/a", "/home/a/.local/share/Tobrelle"},
                    TFolderCase{"", "/home/a/", "/home/a/.local/share/Tobrelle"},
                    // A relative XDG_DATA_HOME is not to be used.
                    TFolderCase{"data", "/home/a", "/home/a/.local/share/Tobrelle"},
                    // Without a home, never the root of the file system.
                    TFolderCase{nullptr, nullptr, ""}, TFolderCase{nullptr, "", ""}, TFolderCase{nullptr, "/", ""},
                    TFolderCase{nullptr, "home", ""}, TFolderCase{"relative", nullptr, ""},
                    TFolderCase{"/x", nullptr, "/x/Tobrelle"}));

}  // namespace
