// What the program settles before Qt starts: the early options and the display check, on tables of
// arguments and environments.
#include "game/launcher/Startup.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Feeds tables of arguments and environments to the functions that answer before a QApplication
// exists, and checks the text or option they return. The display check takes its variable lookup
// and its X probe as callables, so each row supplies its own environment and its own answer, and
// no real display is asked. Longer messages are matched by how they begin, plus a few fragments
// they must contain.
TEST(StartupTest, HelpAndVersionAreFoundAnywhereFirstOneWins) {
  struct Case {
    std::vector<std::string> arguments;
    TEarlyOption option;
  };
  // Matching is by whole argument: -help, --versions and -v are near misses that must give None.
  // Arguments not recognised are stepped over, so --version is still found behind -platform
  // offscreen.
  const Case cases[] = {
      {{}, TEarlyOption::None},
      {{"--help"}, TEarlyOption::Help},
      {{"-h"}, TEarlyOption::Help},
      {{"--version"}, TEarlyOption::Version},
      {{"-platform", "offscreen", "--version"}, TEarlyOption::Version},
      {{"--version", "--help"}, TEarlyOption::Version},
      {{"-h", "--version"}, TEarlyOption::Help},
      {{"--frobnicate"}, TEarlyOption::None},
      {{"-help"}, TEarlyOption::None},
      {{"--versions"}, TEarlyOption::None},
      {{"-v"}, TEarlyOption::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    EXPECT_EQ(ReadEarlyOption(c.arguments), c.option);
  }
}

TEST(StartupTest, VersionAndUsageLines) {
  EXPECT_EQ(VersionLine(), std::string("mirelon ") + TOBRELLE_VERSION + "\n");
  const std::string usage = UsageText();
  // With a start position of 0, rfind can match only at the very beginning, so a result of 0 means
  // "starts with" and anything else gives npos.
  EXPECT_EQ(usage.rfind("usage: mirelon [--help | --version]", 0), 0u) << usage;
  EXPECT_NE(usage.find("xvfb-run mirelon"), std::string::npos);
  EXPECT_EQ(usage.back(), '\n');
}

// Each case: the arguments, the environment, whether the X display answers, and the start of the
// line expected (empty: no problem). The X probe must be asked only about the display named.
TEST(StartupTest, DisplayProblemsAreFoundBeforeQt) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::map<std::string, std::string> environment;
    bool answers;
    std::string problem;
    std::string probed;  // the display the probe is asked about; empty: not asked
  };
  const std::string none = "mirelon: no graphical display found (DISPLAY and WAYLAND_DISPLAY are unset); ";
  const std::string refused = "mirelon: cannot open the X display \":7\" (";
  const std::string noX = "mirelon: no X display to open (the xcb platform is asked for, and DISPLAY is unset); ";
  // The rows also fix precedence: with -display :7 and DISPLAY=:1 the probe must be asked about
  // :7, and -platform offscreen beats QT_QPA_PLATFORM=xcb. Where the last column is empty, the
  // answer column must have no effect on the result.
  const Case cases[] = {
      {"nothing set", {}, {}, true, none, ""},
      {"empty variables count as unset", {}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, true, none, ""},
      {"an X display that answers", {}, {{"DISPLAY", ":7"}}, true, "", ":7"},
      {"an X display that does not", {}, {{"DISPLAY", ":7"}}, false, refused, ":7"},
      {"-display names the display", {"-display", ":7"}, {{"DISPLAY", ":1"}}, false, refused, ":7"},
      {"--display too", {"--display", ":7"}, {}, false, refused, ":7"},
      {"Wayland alone: Qt's to try", {}, {{"WAYLAND_DISPLAY", "wayland-0"}}, false, "", ""},
      {"Wayland beside a dead X display", {}, {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":7"}}, false, "", ""},
      {"the offscreen platform needs no display", {}, {{"QT_QPA_PLATFORM", "offscreen"}}, false, "", ""},
      {"-platform as well", {"-platform", "offscreen"}, {}, false, "", ""},
      {"-platform before QT_QPA_PLATFORM", {"-platform", "offscreen"}, {{"QT_QPA_PLATFORM", "xcb"}}, false, "", ""},
      {"xcb asked for without DISPLAY", {}, {{"QT_QPA_PLATFORM", "xcb"}}, true, noX, ""},
      {"xcb asked for in Wayland", {}, {{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "w"}}, true, noX, ""},
      {"xcb asked for, dead display",
       {"-platform", "xcb"},
       {{"DISPLAY", ":7"}, {"WAYLAND_DISPLAY", "w"}},
       false,
       refused,
       ":7"},
      {"a platform list starting with Wayland", {}, {{"QT_QPA_PLATFORM", "wayland;xcb"}}, false, "", ""},
      {"-platform without its value is Qt's to refuse", {"-platform"}, {}, true, none, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string probed;
    const auto problem = DisplayProblem(
        c.arguments,
        [&](const char* name) -> const char* {
          // The row is const, so find is used instead of operator[]. An absent variable gives
          // nullptr, as getenv does; the returned pointer stays valid because the table outlives
          // the call.
          auto found = c.environment.find(name);
          return found == c.environment.end() ? nullptr : found->second.c_str();
        },
        [&](const std::string& display) {
          // The recorded name doubles as a flag: once the first probe has stored it, a second
          // probe for the same row fails here.
          EXPECT_TRUE(probed.empty()) << "asked twice";
          probed = display;
          return c.answers;
        });
    EXPECT_EQ(probed, c.probed);
    if (c.problem.empty()) {
      EXPECT_FALSE(problem) << *problem;
      continue;
    }
    // The checks below dereference the result, so a missing problem has to end the test here.
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->rfind(c.problem, 0), 0u) << *problem;
    EXPECT_EQ(problem->find('\n'), std::string::npos) << "one line";
    EXPECT_NE(problem->find("xvfb-run mirelon"), std::string::npos);
  }
}

TEST(StartupTest, PlatformFailureNamesThePlatformAskedFor) {
  // The match runs up to the semicolon, so the advice that follows it can change without breaking
  // this test.
  EXPECT_EQ(PlatformFailure("bogus").rfind(
                "mirelon: the graphical display could not be opened (Qt could not start its platform \"bogus\"); ", 0),
            0u);
  EXPECT_EQ(PlatformFailure("").rfind("mirelon: the graphical display could not be opened (Qt could not start a "
                                      "platform plugin); ",
                                      0),
            0u);
}

}  // namespace
