// The later levels' stages, their measures and the checks of the whole game.
#include "Levels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "Ideas.h"
#include "Teaching.h"

namespace stagegen {


namespace {

// Measures every stage once, then judges and prints the results. MeasureLevels solves, grades and
// audits the drawings into one flat list, and LevelFaults and LevelTable work out a stage's level
// from its index in that list. The list's order therefore matters, and so does its length: 5 * 15
// = 75 entries mean the first level is included, while a list of another length is numbered from
// level 2.
constexpr int StagesPerLevel = 15;

TLevelStage Measured(const std::string& idea, const TOldStage& stage) {
  TSolverBoard board = SolverBoardOf(stage);
  return {idea, stage, GradeStage(board), NeededRules(stage), AuditStage(board)};
}

int MedianInsight(const std::vector<TLevelStage>& stages, std::size_t first) {
  std::vector<int> values;
  for (std::size_t i = first; i < first + StagesPerLevel && i < stages.size(); ++i) values.push_back(stages[i].Grade.Insight);
  std::sort(values.begin(), values.end());
  // Takes the lower middle value, so the median is an insight some stage really has: 15 values
  // give index 7, and 4 values give index 1.
  return values.empty() ? 0 : values[(values.size() - 1) / 2];
}

std::vector<double> Ranks(const std::vector<int>& values) {
  std::vector<std::size_t> order(values.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
  std::vector<double> ranks(values.size());
  for (std::size_t i = 0; i < order.size();) {
    std::size_t j = i;
    while (j < order.size() && values[order[j]] == values[order[i]]) ++j;
    // Ranks count from 0, and the tied run [i, j) shares the mean of its positions: for values 5,
    // 3, 5, 9 the two fives hold positions 1 and 2, so i = 1, j = 3 and both get (1 + 3 - 1) / 2 =
    // 1.5. Ties may thus leave the unstable sort in any order.
    for (std::size_t k = i; k < j; ++k) ranks[order[k]] = (static_cast<double>(i + j) - 1) / 2;
    i = j;
  }
  return ranks;
}

}  // namespace

std::vector<TLevelStage> MeasureLevels(bool withFirst) {
  std::vector<TLevelStage> stages;
  if (withFirst)
    for (const TLessonStage& lesson : FirstLevel()) stages.push_back(Measured(lesson.Idea, StageFromRows(lesson.Rows)));
  for (const TGrownKept& kept : LaterStages()) stages.push_back(Measured(kept.Idea, StageFromRows(kept.Rows)));
  return stages;
}

std::vector<std::string> LevelFaults(const std::vector<TLevelStage>& stages) {
  std::vector<std::string> faults;
  bool withFirst = stages.size() == 5 * StagesPerLevel;
  std::size_t laterFrom = withFirst ? StagesPerLevel : 0;
  if (stages.size() != 5 * StagesPerLevel && stages.size() != 4 * StagesPerLevel)
    faults.push_back("the levels hold " + std::to_string(stages.size()) + " stages");
  // Without the first level, index 0 becomes n = 15, which prints as level 2 stage 1.
  auto where = [&](std::size_t i) {
    std::size_t n = i + (withFirst ? 0 : StagesPerLevel);
    return "level " + std::to_string(n / StagesPerLevel + 1) + " stage " + std::to_string(n % StagesPerLevel + 1) +
           " (" + stages[i].Idea + ")";
  };
  std::map<std::string, int> uses;
  // The limits on ideas are for the whole game, so the first level's ideas are counted even when
  // its stages were not measured.
  if (!withFirst)
    for (const TLessonStage& lesson : FirstLevel()) ++uses[lesson.Idea];
  int longStages = 0;
  for (std::size_t i = 0; i < stages.size(); ++i) {
    const TLevelStage& s = stages[i];
    std::size_t level = (i + (withFirst ? 0 : StagesPerLevel)) / StagesPerLevel;  // 0 for the first
    ++uses[s.Idea];
    TRuleSet rules = IdeaNamed(s.Idea).Rules;
    // Extra needed rules are fine; only an absent one is a fault. With rules 6, a stage needing 14
    // passes (14 & 6 = 6) and one needing 2 fails.
    if ((s.Needed & rules) != rules)
      faults.push_back(where(i) + " needs " + RuleNames(s.Needed) + ", not all of " + RuleNames(rules));
    for (const std::string& line : AuditLines(s.Audit)) faults.push_back(where(i) + ": " + line);
    if (!s.Audit.Clean() && AuditLines(s.Audit).empty()) faults.push_back(where(i) + ": the audit is not clean");
    // `level` counts from 0, so 3 and 4 are the levels printed as 4 and 5.
    if (level >= 3 && s.Grade.Blocks > HardLevelMaxBlocks)
      faults.push_back(where(i) + " has " + std::to_string(s.Grade.Blocks) + " blocks");
    longStages += s.Grade.Pushes > LongStagePushes;
    // Doubling avoids an integer division: of 10 pushes, 5 forced ones pass and 6 are a fault.
    if (level >= 1 && 2 * s.Grade.Forced > s.Grade.Pushes)
      faults.push_back(where(i) + ": " + std::to_string(s.Grade.Forced) + " of its " + std::to_string(s.Grade.Pushes) +
                       " pushes are forced");
    // The first of the later stages has no stage before it, or only one of the first level, so it
    // is not compared; equal insight is allowed.
    if (i > laterFrom && stages[i].Grade.Insight < stages[i - 1].Grade.Insight)
      faults.push_back(where(i) + ": insight " + std::to_string(s.Grade.Insight) + " after " +
                       std::to_string(stages[i - 1].Grade.Insight));
  }
  if (withFirst && MedianInsight(stages, StagesPerLevel) <= MedianInsight(stages, 0))
    faults.push_back("level 2's median insight is not above level 1's");
  if (withFirst && InsightPushCorrelation(stages) > MaxInsightPushCorrelation) {
    char line[120];
    std::snprintf(line, sizeof line, "insight ranks with pushes at %.2f, above %.2f", InsightPushCorrelation(stages),
                  MaxInsightPushCorrelation);
    faults.push_back(line);
  }
  if (longStages > MaxLongStages)
    faults.push_back(std::to_string(longStages) + " stages of more than " + std::to_string(LongStagePushes) + " pushes");
  for (const auto& [idea, count] : uses)
    if (count > MaxIdeaUses) faults.push_back("idea " + idea + " is used by " + std::to_string(count) + " stages");
  if (static_cast<int>(uses.size()) < MinDistinctIdeas)
    faults.push_back("only " + std::to_string(uses.size()) + " distinct ideas");
  return faults;
}

// This is Pearson's formula applied to the ranks, so only the order of the values counts, not how
// far apart they lie.
double InsightPushCorrelation(const std::vector<TLevelStage>& stages) {
  std::vector<int> insight, pushes;
  for (const TLevelStage& s : stages) insight.push_back(s.Grade.Insight), pushes.push_back(s.Grade.Pushes);
  std::vector<double> a = Ranks(insight), b = Ranks(pushes);
  double n = static_cast<double>(a.size()), ma = 0, mb = 0;
  for (std::size_t i = 0; i < a.size(); ++i) ma += a[i] / n, mb += b[i] / n;
  double sab = 0, saa = 0, sbb = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    sab += (a[i] - ma) * (b[i] - mb), saa += (a[i] - ma) * (a[i] - ma), sbb += (b[i] - mb) * (b[i] - mb);
  // An empty list, or one where all insights or all pushes are equal, leaves a sum of squares at
  // 0; answering 0 avoids dividing by it.
  return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0;
}

std::string LevelTable(const std::vector<TLevelStage>& stages) {
  std::string text;
  bool withFirst = stages.size() == 5 * StagesPerLevel;
  char line[200];
  for (std::size_t i = 0; i < stages.size(); ++i) {
    std::size_t n = i + (withFirst ? 0 : StagesPerLevel);
    // The header goes before the first stage of each level; n / StagesPerLevel is 1 for level 2,
    // which gives IQ 100 + 10 = 110.
    if (n % StagesPerLevel == 0) {
      std::snprintf(line, sizeof line, "\nLevel %zu (IQ %zu)\nstage idea                 pushes blocks decisions traps forced insight audit\n",
                    n / StagesPerLevel + 1, 100 + 10 * (n / StagesPerLevel));
      text += line;
    }
    const TGrade& g = stages[i].Grade;
    std::snprintf(line, sizeof line, "%5zu %-20s %6d %6d %9d %5d %6d %7d %s\n", n % StagesPerLevel + 1,
                  stages[i].Idea.c_str(), g.Pushes, g.Blocks, g.Decisions, g.Traps, g.Forced, g.Insight,
                  stages[i].Audit.Clean() ? "clean" : "faults");
    text += line;
  }
  std::snprintf(line, sizeof line, "\nrank correlation of insight with pushes: %.2f\n", InsightPushCorrelation(stages));
  return text + line;
}

}  // namespace stagegen
