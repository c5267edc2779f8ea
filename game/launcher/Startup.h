// What the program settles before Qt starts: the options that need no window, and whether there is
// a display for Qt to open (Qt aborts when there is none).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// --help (or -h) and --version are answered without a display, wherever they stand.
enum class TEarlyOption { None, Help, Version };
TEarlyOption ReadEarlyOption(const std::vector<std::string>& arguments);

std::string UsageText();    // what --help prints; its first line is the usage line
std::string VersionLine();  // "mirelon VERSION\n"

// One environment variable, null when unset (std::getenv, or a table in tests).
using TEnvironment = std::function<const char*(const char*)>;
// Whether an X display of this name accepts a connection.
using TXProbe = std::function<bool(const std::string&)>;

// The one line (without its newline) saying why Qt would find no display to open, or nothing when
// it may: the platform Qt is asked for (-platform or QT_QPA_PLATFORM), else an X display (-display
// or DISPLAY, which `probe` must reach unless Wayland may serve instead) or a Wayland one.
// `arguments` are the program's, after its name.
std::optional<std::string> DisplayProblem(const std::vector<std::string>& arguments, const TEnvironment& environment,
                                          const TXProbe& probe);

// The one line for when Qt's platform did not start after all (`platform`: the one asked for, or
// empty).
std::string PlatformFailure(const std::string& platform);
// The platform asked for with -platform or QT_QPA_PLATFORM; empty when Qt chooses.
std::string RequestedPlatform(const std::vector<std::string>& arguments, const TEnvironment& environment);

// Connects to the X display `name` with libxcb: the check Qt's own X platform would fail. A
// connection that answers is kept until EndDisplayCheck: an X server with no other client (a
// virtual display just started) resets when its last client leaves and refuses connections
// meanwhile, so the check must not be that last client while Qt connects.
bool XDisplayAnswers(const std::string& name);
// Closes the connection the check kept, once Qt has its own.
void EndDisplayCheck();
