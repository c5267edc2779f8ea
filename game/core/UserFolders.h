// Where the program keeps the player's own files (the progress, a recovered stage set).
#pragma once

#include <functional>
#include <string>

// Reads an environment variable: null when it is not set.
using TGetEnv = std::function<const char*(const char*)>;

// The folder for this program's files in the user's data folder: "$XDG_DATA_HOME/Tobrelle",
// or "$HOME/.local/share/Tobrelle" when XDG_DATA_HOME is unset, empty or not an absolute path.
// Empty when neither gives a usable folder: HOME unset, empty, relative or the root of the file
// system, so that nothing is ever written to "/.local/share". No slash at the end; nothing is
// created.
std::string UserDataFolder(const TGetEnv& getEnv);
std::string UserDataFolder();
