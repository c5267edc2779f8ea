// The catalogue of stage ideas: what a player must see to clear a stage, each a rule of the game
// used in a way that surprises, or two or three of them together. Every stage of the levels
// starts from one of them (IdeaGen.h); docs/stage-ideas.md lists them one a line.
#pragma once

#include <string_view>
#include <vector>

#include "Rules.h"

namespace stagegen {

enum TIdeaGoal : std::uint8_t { igPile, igToilet };

struct TIdea {
  const char* Name;      // short and unique, as the tables print it
  const char* Sentence;  // what the player must see, in one sentence
  TRuleSet Rules;        // the rules it uses: the stage must need every one of them
  TIdeaGoal Goal;
  // What the search starts from when there is no core: blocks, inner water cells, marked cells
  // and extra toilets (each a [low, high] range), and whether the board lies in the sea (else
  // within walls) and reaches the board's edge.
  int Blocks[2];
  int Water[2];
  int Marked[2];
  int Toilets[2];
  bool Island;
  bool Edge;
  // A small hand-drawn start in the characters of the stage drawings, or empty.
  std::vector<std::string_view> Core;
};

// Every idea, the teaching ones (one rule alone each) first.
const std::vector<TIdea>& Ideas();

// The idea named `name`; throws std::invalid_argument for an unknown name.
const TIdea& IdeaNamed(std::string_view name);

}  // namespace stagegen
