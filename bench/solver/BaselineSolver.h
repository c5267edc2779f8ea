// The solver as it stood before the bit-board search, kept as the benchmark's peer.
#pragma once

#include "game/core/Solver.h"

namespace baseline {

// Same contract as ::Solve: fewest pushes, then fewest steps.
TSolveResult Solve(const TSolverBoard& board, const TSolverLimits& limits = {});

}  // namespace baseline
