// The idea-first stage search: a stage starts from an idea of the catalogue (its core drawing, or
// a small board holding the pieces it asks for), the search changes one cell at a time and keeps
// the boards on which every rule of the idea is needed and the insight score does not fall, then
// takes away every piece the stage audit finds idle and makes the shape plain.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Ideas.h"
#include "StageText.h"
#include "game/core/Grade.h"

namespace stagegen {

struct TIdeaLimits {
  int MaxBlocks = 10;
  int MaxPushes = 25;
};

// A grown stage and what it was grown for.
struct TGrownStage {
  TOldStage Stage;
  TRuleSet Needed = 0;  // the rules it needs (of all of them)
  int Insight = 0;      // the cheap insight score the search climbed (IdeaScore)
  int Pushes = 0;
};

// The grade the search climbs by: GradeStage with small budgets (a few thousand random and careful
// runs, the exploration bounded), so that a round takes milliseconds on a small board.
TGrade QuickGrade(const TOldStage& stage);

// Whether the stage serves the idea: solvable within the limits, and needing every rule of it.
bool ServesIdea(const TOldStage& stage, const TIdea& idea, const TIdeaLimits& limits = {});

// The stage with the land the figure could never come to (even with every block out of its way;
// the sea is not crossed) drawn as sea.
TOldStage WithoutStrayLand(const TOldStage& stage);

// The stage with the land the audit finds never reached drawn as wall: nothing ever came there,
// so nothing the figure or a block can do changes.
TOldStage WithoutUnreached(const TOldStage& stage);

// The stage with every piece the audit finds idle (game/core/Audit.h) taken away.
TOldStage Pruned(const TOldStage& stage);

// The stage with a plainer shape: one cell at a time turned to sea, wall or ground where that
// shortens the borders between them, keeping the fewest pushes and the rules needed, and the
// insight score (QuickGrade) within a twentieth of the stage's own; the fewest steps may change
// (a wall taken away shortens a walk); pools and pieces are never touched.
TOldStage Tidied(const TOldStage& stage);

// The seed of the random choices of an idea's stage.
std::uint64_t IdeaSeed(const TIdea& idea, std::uint64_t seed);

// Grows a stage for the idea with the seed's random choices: `rounds` single changes, each kept
// when the stage still serves the idea (or, before it first does, comes nearer: fewer of the
// idea's rules unneeded) and its insight does not fall; then every piece the audit finds idle
// is taken away (Pruned), and the shape is made plain: land never reached walled, the borders
// shortened (Tidied), and what that left idle taken away again; a stage whose pruning costs a
// rule of its idea is not kept. Empty when no stage serving
// the idea was found. The same idea, seed and rounds give the same stage on every machine.
std::optional<TGrownStage> GrowIdea(const TIdea& idea, std::uint64_t seed, int rounds, const TIdeaLimits& limits = {});

// Prints, for seeds FIRST .. FIRST + COUNT - 1, the stage GrowIdea makes and its measures.
void HuntIdea(const TIdea& idea, std::uint64_t first, int count, int rounds);

}  // namespace stagegen
