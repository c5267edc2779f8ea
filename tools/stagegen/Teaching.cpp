// The first level's stages, drawn by hand, and the check of their teaching order.
#include "Teaching.h"

#include <bit>
#include <stdexcept>

#include "Ideas.h"

namespace stagegen {

// clang-format off
const std::vector<TLessonStage>& FirstLevel() {
  // Built on the first call and shared from then on; the rows are views of string literals, so
  // they stay valid for the whole run. The order matters, since CheckTeachingOrder judges each
  // stage by those before it. An idea may appear twice, as "bridge" does. StageFromRows centres
  // each drawing, so the 13 sea rows of "end-of-world" are needed: with its 4 island rows they
  // fill all 17 board rows and hold the island at the bottom edge.
  static const std::vector<TLessonStage> stages = {
      {"walk-home",
       {"######",
        "#@...#",
        "####.#",
        "#T...#",
        "######"}},
      {"push-home",
       {"######",
        "#@o.P#",
        "######"}},
      {"wall-turn",
       {"######",
        "#....#",
        "#@o..#",
        "#....#",
        "#...P#",
        "######"}},
      {"bridge",
       {"#####",
        "#.@.#",
        "#.o.#",
        "#~~~#",
        "#T..#",
        "#####"}},
      {"backstop",
       {"#######",
        "#.....#",
        "#@o..o#",
        "#.....#",
        "#...P.#",
        "#######"}},
      {"overboard",
       {"#####",
        "#@o.~",
        "###.#",
        "###T#"}},
      {"no-entry",
       {"#######",
        "#@.x.T#",
        "#..x..#",
        "#.....#",
        "#######"}},
      {"over-the-mark",  // the marked cell the block slides over also bars the girl's short way round
       {"#######",
        "#.....#",
        "#.ox.P#",
        "#.#@###",
        "#.#.###",
        "#...###",
        "#######"}},
      {"flush",
       {"#####",
        "#@oT#",
        "#####"}},
      {"paved",
       {"#######",
        "#..@..#",
        "#..o..#",
        "#.o~.P#",
        "#.....#",
        "#######"}},
      {"end-of-world",  // the island lies against the board's bottom edge, all of it in view
       {"~~~", "~~~", "~~~", "~~~", "~~~", "~~~", "~~~", "~~~", "~~~", "~~~", "~~~", "~~~", "~~~",
        ".@.",
        ".o.",
        "...",
        "..P"}},
      // What `stagegen --grow IDEA SEED 1 400` grew, by rising insight.
      {"bridge",  // seed 4 of stepping-stones: the way to the water turns at a wall first
       {"~~~~#~~###",
        "....#.T#.#",
        "~....~~..#",
        "~~#..@.o.#",
        "~#.......#",
        "~###.#.#~~",
        "~~~~#~~#~~"}},
      {"two-walls",  // seed 2
       {"~~##~~~~~~~",
        "~#.######~~",
        "~#.....P###",
        "~#...o....~",
        "##...@..##~",
        "~.......#~~",
        "~##.####~~~"}},
      {"far-side",  // seed 3
       {"~~~.#~#~",
        "###.##.#",
        "~P...o.#",
        "....#..~",
        "#.o@~..#",
        "##~~~##~"}},
      {"sacrifice",  // seed 4
       {"~~~#~~~~~",
        "~~~#.~~#~",
        "~~~~.@..~",
        "#..o..#.#",
        "#.o...P##",
        "~~.#...#~",
        "~~.....#~",
        "~##..#~#~",
        "~~##.~~~~"}},
  };
  return stages;
}
// clang-format on

TRuleSet TaughtRules() { return static_cast<TRuleSet>((1u << RuleCount) - 1); }

// One pass in list order, with `taught` gathering the rules of the stages already seen, so moving
// a stage can change what counts as new in others. The first broken rule throws and no partial
// result is returned.
std::vector<TLessonCheck> CheckTeachingOrder(const std::vector<TLessonStage>& stages) {
  std::vector<TLessonCheck> checks;
  TRuleSet taught = 0;
  for (std::size_t i = 0; i < stages.size(); ++i) {
    const TLessonStage& lesson = stages[i];
    // The needed rules are measured from the drawing, not taken from the idea. A drawing that
    // cannot be read throws std::invalid_argument from here.
    TLessonCheck check{lesson.Idea, NeededRules(StageFromRows(lesson.Rows)), 0};
    // With taught 0011 and needed 0110, new is 0100.
    check.New = check.Needed & ~taught;
    std::string where = "stage " + std::to_string(i + 1) + " (" + lesson.Idea + ")";
    const TIdea& idea = IdeaNamed(lesson.Idea);
    // Rules beyond the idea's own are allowed: needed 0111 passes for idea 0101, needed 0011 does
    // not.
    if ((check.Needed & idea.Rules) != idea.Rules)
      throw std::runtime_error(where + " needs " + RuleNames(check.Needed) + ", not all of its idea's " +
                               RuleNames(idea.Rules));
    // No new rule is fine too: such a stage only combines earlier ones.
    if (std::popcount(static_cast<unsigned>(check.New)) > 1)
      throw std::runtime_error(where + " is the first to need " + RuleNames(check.New) +
                               ": more than one rule not met before");
    // Must follow the computing of New, which would otherwise come out empty for every stage.
    taught |= check.Needed;
    checks.push_back(check);
  }
  if ((taught & TaughtRules()) != TaughtRules())
    throw std::runtime_error("no stage of the first level needs " + RuleNames(TaughtRules() & ~taught));
  return checks;
}

// Numbers stages from 1, as the check's error messages do; no checks give an empty text.
std::string TeachingReport(const std::vector<TLessonCheck>& checks) {
  std::string text;
  for (std::size_t i = 0; i < checks.size(); ++i)
    text += std::to_string(i + 1) + " " + checks[i].Idea + ": needs " + RuleNames(checks[i].Needed) + "; new " +
            RuleNames(checks[i].New) + "\n";
  return text;
}

}  // namespace stagegen
