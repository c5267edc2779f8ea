// What the stage generator asks of a solved stage.
#include "Generator.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "game/core/HeadlessSession.h"

namespace stagegen {

TFeatures FeaturesOf(const TCandidate& candidate) {
  TFeatures features;
  std::vector<int> moved;  // cells of blocks moved so far, where they are now
  for (const TPushOutcome& push : PlanOutcomes(SolverBoardOf(candidate.Stage), candidate.Result)) {
    auto it = std::find(moved.begin(), moved.end(), push.From);
    if (it == moved.end()) {
      ++features.BlocksPushed;
      it = moved.insert(moved.end(), push.To);
    } else {
      ++features.Reused;
      *it = push.To;
    }
    if (push.End != seRests) moved.erase(it);  // sunk, taken or on the pile: gone
    features.Sinks += push.End == seSinks;
    features.Taken += push.End == seTaken;
    features.Stopped += push.StoppedByBlock;
  }
  return features;
}

std::vector<int> FailingOnGame(const TOldStage& stage, const std::string& commands) {
  THeadlessSession session;
  auto record = OldRecord(stage);
  std::copy(record.begin(), record.end(), session.Map().OldStages.begin());
  session.Map().ConvertOldSet();
  return FailingWalkFrames(session, 1, commands);
}

void Check(bool condition, const std::string& message) {
  if (!condition) throw std::runtime_error(message);
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  Check(static_cast<bool>(file), path + ": cannot be written");
}

std::string ShapeKey(const TOldStage& stage) {
  int top = BoardSize, bottom = -1, left = BoardSize, right = -1;
  for (int r = 0; r < BoardSize; ++r)
    for (int c = 0; c < BoardSize; ++c)
      if (stage.Cells[static_cast<std::size_t>(CellIndex(c, r))] != ocWater) {
        top = std::min(top, r), bottom = std::max(bottom, r);
        left = std::min(left, c), right = std::max(right, c);
      }
  if (bottom < 0) return {};
  int w = right - left + 1, h = bottom - top + 1;
  std::string best;
  for (int t = 0; t < 8; ++t) {
    bool swap = t & 4;
    int ow = swap ? h : w, oh = swap ? w : h;
    std::string key = std::to_string(ow) + "x" + std::to_string(oh) + ":";
    for (int r = 0; r < oh; ++r)
      for (int c = 0; c < ow; ++c) {
        int x = swap ? r : c, y = swap ? c : r;
        if (t & 1) x = w - 1 - x;
        if (t & 2) y = h - 1 - y;
        key += static_cast<char>('A' + stage.Cells[static_cast<std::size_t>(CellIndex(left + x, top + y))]);
      }
    if (best.empty() || key < best) best = key;
  }
  return best;
}

}  // namespace stagegen
