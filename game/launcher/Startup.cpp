// Before Qt: --help, --version and the display check, each a line the program prints and exits on.
#include "game/launcher/Startup.h"

#include <xcb/xcb.h>

#include <cstddef>

namespace {

// Settles from the arguments and environment alone whether the program can answer at once or has a
// display to open. DisplayProblem takes the platform from RequestedPlatform, then the display
// name, and returns either nothing or a finished message. The connection behind a successful
// XDisplayAnswers stays in CheckedDisplay, shared with EndDisplayCheck, which has to be called
// after Qt has connected.
constexpr const char* NoDisplayAdvice =
    "; start it from a desktop session, or run it under a virtual display: xvfb-run mirelon";

// The value of a Qt option given as "-name value" or "--name value"; empty when not given.
std::string QtOption(const std::vector<std::string>& arguments, const std::string& name) {
  // Stopping one short of the end means an option standing last, with no value after it, counts as
  // not given. The first match wins.
  for (std::size_t i = 0; i + 1 < arguments.size(); ++i)
    if (arguments[i] == "-" + name || arguments[i] == "--" + name) return arguments[i + 1];
  return {};
}

std::string Variable(const TEnvironment& environment, const char* name) {
  const char* value = environment(name);
  // A std::string must not be built from null, so unset and empty variables look the same to the
  // callers.
  return value ? value : "";
}

}  // namespace

TEarlyOption ReadEarlyOption(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    // The first match decides: "--version --help" gives Version.
    if (argument == "--help" || argument == "-h") return TEarlyOption::Help;
    if (argument == "--version") return TEarlyOption::Version;
  }
  return TEarlyOption::None;
}

std::string UsageText() {
  return "usage: mirelon [--help | --version] [Qt's options, such as -platform NAME or -display NAME]\n"
         "Starts Tobrelle's launcher window. It needs a graphical desktop; without one, run it under a\n"
         "virtual display: xvfb-run mirelon\n"
         "  -h, --help   print this text and exit\n"
         "  --version    print the version and exit\n";
}

// The literals are joined at compile time, so TOBRELLE_VERSION must be a string literal.
std::string VersionLine() { return "mirelon " TOBRELLE_VERSION "\n"; }

std::string RequestedPlatform(const std::vector<std::string>& arguments, const TEnvironment& environment) {
  std::string platform = QtOption(arguments, "platform");
  // The command line wins: "-platform offscreen" overrides QT_QPA_PLATFORM=xcb.
  return platform.empty() ? Variable(environment, "QT_QPA_PLATFORM") : platform;
}

std::optional<std::string> DisplayProblem(const std::vector<std::string>& arguments, const TEnvironment& environment,
                                          const TXProbe& probe) {
  const std::string platform = RequestedPlatform(arguments, environment);
  // Another platform than X (offscreen, wayland, vnc, a list of them) is Qt's to try.
  if (!platform.empty() && platform.rfind("xcb", 0) != 0) return std::nullopt;
  std::string display = QtOption(arguments, "display");
  if (display.empty()) display = Variable(environment, "DISPLAY");
  const bool wayland = !Variable(environment, "WAYLAND_DISPLAY").empty();
  if (display.empty()) {
    // A platform still set here begins with "xcb", so a Wayland session cannot stand in for the
    // missing display.
    if (!platform.empty())
      return std::string("mirelon: no X display to open (the xcb platform is asked for, and DISPLAY is unset)") +
             NoDisplayAdvice;
    if (wayland) return std::nullopt;
    return std::string("mirelon: no graphical display found (DISPLAY and WAYLAND_DISPLAY are unset)") + NoDisplayAdvice;
  }
  // In a Wayland session Qt may take Wayland when the X display does not answer.
  if (platform.empty() && wayland) return std::nullopt;
  // The probe comes last, so no connection is tried when the answer is already settled.
  if (probe(display)) return std::nullopt;
  return "mirelon: cannot open the X display \"" + display +
         "\" (nothing answers there, or it refused the connection)" + NoDisplayAdvice;
}

std::string PlatformFailure(const std::string& platform) {
  return "mirelon: the graphical display could not be opened (Qt could not start " +
         (platform.empty() ? std::string("a platform plugin") : "its platform \"" + platform + "\"") + ")" +
         NoDisplayAdvice;
}

namespace {
xcb_connection_t* CheckedDisplay = nullptr;
}  // namespace

bool XDisplayAnswers(const std::string& name) {
  // Drops a connection kept by an earlier check, which the assignment below would otherwise leak.
  EndDisplayCheck();
  xcb_connection_t* connection = xcb_connect(name.c_str(), nullptr);
  if (xcb_connection_has_error(connection) != 0) {
    // xcb_connect returns an object even on failure, and it must still be released.
    xcb_disconnect(connection);
    return false;
  }
  CheckedDisplay = connection;
  return true;
}

void EndDisplayCheck() {
  if (CheckedDisplay) xcb_disconnect(CheckedDisplay);
  // Clearing the pointer makes a repeated call harmless.
  CheckedDisplay = nullptr;
}
