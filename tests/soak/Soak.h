// The soak: many games on the headless host with random keys, pointer and editor input, checking
// after every frame that the objects and the board agree and, over the run, that memory stays flat.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

struct TSoakOptions {
  long Frames = 100000;
  std::uint64_t Seed = 1;
  // Where the built-in level files ("Stage1.Map".."Stage5.Map") and "AutoSol.Txt" are copied from
  // when present; a level without its file plays random boards, and without a solution file the
  // soak writes one of random command lines so that the solution command still plays something.
  std::string DataDir;
  // Heap growth (bytes) allowed between the first and the second half of the run.
  long AllowedGrowth = 256 * 1024;
  // Progress line every this many frames (0: none).
  long ReportEvery = 0;
};

struct TSoakResult {
  long Frames = 0;
  long Games = 0;
  std::set<std::pair<unsigned, int>> StagesPlayed;  // (level, stage) seen on the board in play
  std::map<std::string, long> Commands;             // menu commands and special keys issued
  long HeapFirstHalf = 0;                           // peak heap in use over the first half of the run (bytes)
  long HeapSecondHalf = 0;                          // peak heap in use over the second half
  long PeakRssKiB = 0;
  bool BuiltinStageFiles = false;  // whether the five level files were there
  std::string Fault;               // "" when every check held
};

// Runs the soak in a scratch folder of its own (the move log is written there).
TSoakResult RunSoak(const TSoakOptions& options);

// One line per figure of the result.
std::string DescribeSoak(const TSoakOptions& options, const TSoakResult& result, double seconds);
