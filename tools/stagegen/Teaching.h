// The first level's teaching curve: each rule of the game first met alone, in a small stage that
// needs it and nothing not yet shown, before any stage puts it together with others.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Rules.h"
#include "StageText.h"

namespace stagegen {

// A stage of the first level: its idea (a name of the catalogue) and its drawing.
struct TLessonStage {
  const char* Idea;
  std::vector<std::string_view> Rows;
};

// The first level, stage 1 first: the teaching stages, then the first that combine what they taught.
const std::vector<TLessonStage>& FirstLevel();

// The rules the game teaches, each of which some stage of the first level must be the first to need.
TRuleSet TaughtRules();

// What the order check found at one stage: the rules it needs, and those no stage before it needed.
struct TLessonCheck {
  std::string Idea;
  TRuleSet Needed = 0;
  TRuleSet New = 0;
};

// Measures every stage's needed rules (NeededRules) in order. Throws std::runtime_error when a
// stage needs two or more rules that no earlier stage needed (a rule not met alone first), when a
// stage does not need the rules of its idea, or when a rule of TaughtRules is never needed.
std::vector<TLessonCheck> CheckTeachingOrder(const std::vector<TLessonStage>& stages);

// One line per stage: "n idea: needs ...; new ...".
std::string TeachingReport(const std::vector<TLessonCheck>& checks);

}  // namespace stagegen
