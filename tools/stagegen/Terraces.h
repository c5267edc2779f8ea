// The terrace sets: stage-set files of two levels, where the figure starts on a raised terrace,
// steps down for good, and blocks slide down from the terraces onto the ground below.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Random.h"
#include "game/core/Grade.h"
#include "game/core/StageDrawing.h"

namespace stagegen {

// Reads a two-level drawing: each row is "floor|heights|objects", the floor in the characters of
// StageDrawing.h, a height digit ("0" or "1") per cell ("#" and ";" are raised whatever the digit
// says), and per cell "@" (the figure), "o" (a block) or "." (nothing), so that objects may stand
// on any floor. The drawing lies in the middle of the board with the sea around it. Throws
// std::invalid_argument on a row without its three parts, parts of different lengths, a height
// other than 0 or 1, or an unknown character.
TDrawnBoard TerraceFromRows(const std::vector<std::string_view>& rows);

// The stage as "floor|heights" rows of its used part (the sea around it left out).
std::vector<std::string> RowsOfTerrace(const TDrawnBoard& board);

// What a random terrace stage is made of; each range is [low, high].
struct TTerraceRecipe {
  int Width[2];     // inner columns, without the outer wall
  int Height[2];    // inner rows
  int Terraces[2];  // raised rectangles, the figure on the first
  int TerraceSide[2];
  int HighBlocks[2];  // blocks on the terraces
  int LowBlocks[2];   // blocks on the ground
  int Pillars[2];     // raised single cells on the ground
  int Water[2];       // water cells on the ground
  int Marked[2];      // marked floor cells, on either level
  int HighGoal;       // percent: the goal lies on a terrace
  int ToiletGoal;     // percent: the goal is a toilet (else a pile)
};

const std::vector<TTerraceRecipe>& TerraceRecipes();

// Builds one random terrace stage from the recipe (not yet checked).
TDrawnBoard RandomTerrace(const TTerraceRecipe& recipe, TRandom& random);

// A terrace stage solved, graded, and with its robust command string.
struct TTerraceStage {
  std::string Name;  // "hand: ..." or "terrace recipe/seed"; a bonus stage's idea
  std::string Idea;  // what the player must see, in one sentence
  TDrawnBoard Board;
  TGrade Grade;
  std::string Commands;
  int Drops = 0;  // pushes of the solution that end a level lower than they began
};

// The grading limits every terrace stage is measured with (those of `mirelon-tool grade`).
TGradeLimits TerraceGradeLimits();

// Solves, grades and checks a terrace stage; empty when it has no solution whose line fits a
// solution line, or when its solution does not clear it at every walk frame.
std::optional<TTerraceStage> EvaluateTerrace(std::string name, const TDrawnBoard& board);

// The terrace sets, each of 15 stages ordered by rising difficulty. Throws std::runtime_error
// when a stage fails its checks, two stages of a set score alike, or a set misses a feature
// (a pile and a toilet on each level, a block slid down in most solutions, every floor kind).
struct TTerraceSet {
  std::string FileName;  // "....mdf"; the solutions go to the same name with ".Txt"
  std::vector<TTerraceStage> Stages;
};
std::vector<TTerraceSet> BuildTerraceSets();

// Writes every set and its solution file ("[0]" and 15 lines, CR LF) into `directory`.
void WriteTerraceSets(const std::string& directory, const std::vector<TTerraceSet>& sets);

// Prints the seeds FIRST .. FIRST + COUNT - 1 of a recipe that give a stage worth keeping.
void HuntTerraces(int recipe, std::uint64_t first, int count);

}  // namespace stagegen
