// Where the program finds its data files, built or installed.
#pragma once

#include <string>

// The folder to read the built-in stage files and the solution file from. programDir is the
// program's own folder (ending with '/'); it is chosen when it holds "Stage1.Map". Otherwise
// programDir + installedData (the shared data folder of an installation, given relative to the
// program's folder) when that folder exists. Otherwise programDir, so that missing files take
// their usual fallbacks. The result ends with '/'.
std::string ChooseDataDirectory(const std::string& programDir, const std::string& installedData);

// The folder searched for a data file that is not in the current directory (see
// CurrentOrDataFile); empty, the default, searches nowhere else.
void SetDataFolder(const std::string& dir);
const std::string& DataFolder();

// The file to open for a data file the game reads from the current directory (the tunes, the
// push sound, the title picture): name itself when it is there, else the same name in the data
// folder when it is there, else name, so that a failure names the file as it was asked for.
std::string CurrentOrDataFile(const std::string& name);
