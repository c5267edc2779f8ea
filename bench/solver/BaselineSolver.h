// The solver as it stood before the bit-board search, kept as the benchmark's peer.
#pragma once

#include "game/core/Solver.h"

namespace baseline {

// Same contract as ::Solve: fewest pushes, then fewest steps. It had no memory budget: it kept
// at most `maxKept` positions (its default, 4 million) and reads only the limits' positions and
// cancel.
TSolveResult Solve(const TSolverBoard& board, const TSolverLimits& limits = {}, std::size_t maxKept = 4'000'000);

}  // namespace baseline
