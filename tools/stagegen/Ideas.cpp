// The catalogue of stage ideas. The first eleven teach one rule each (with at most the goal they
// clear by); the others use a rule where it surprises, or put two or three together. The
// ranges are where the search starts when an idea has no core drawn; the search then shapes the
// board until the idea's rules are all needed.
#include "Ideas.h"

#include <stdexcept>
#include <string>

namespace stagegen {

namespace {
// Fills a fixed table of stage ideas once, on first use, and finds a row in it by exact name. A
// row ties a rule mask and a goal to ranges and flags; LevelFaults (Levels.cpp) fetches the mask
// through IdeaNamed and checks it against the rules a stage was measured to need. The constants
// give each rule's bit a two-letter alias that rows combine with |: PG is 1 << 1 = 2 and WS is 1
// << 2 = 4, so PG | WS is 6. They must stay constant expressions, since | yields an int, which a
// braced row accepts for a 16-bit TRuleSet only as a constant that fits.
constexpr TRuleSet TW = RuleBit(ruToiletWalk), PG = RuleBit(ruPileGoal), WS = RuleBit(ruWallStop),
                   FF = RuleBit(ruFillFloor), BS = RuleBit(ruBlockStop), SL = RuleBit(ruSeaLoss),
                   MN = RuleBit(ruMarkedNoFigure), MS = RuleBit(ruMarkedSlide), TT = RuleBit(ruToiletTakes),
                   FS = RuleBit(ruFilledSlide), ES = RuleBit(ruEdgeStop);
}  // namespace

// clang-format off
const std::vector<TIdea>& Ideas() {
  // Rows are filled by position: name, sentence, rules, goal, then the block, water, marked and
  // toilet ranges, Island, Edge and Core. The four ranges have one type, so swapped ones still
  // compile; "bridge" with {1, 1}, {1, 3}, {0, 0}, {0, 0} asks for one block, one to three inner
  // water cells, no marked floor and no extra toilet. Rules and fields are kept in step: igToilet
  // comes with TW and igPile with PG, FF or FS with at least one water cell, MN or MS with at
  // least one marked cell, SL with Island, ES with both Island and Edge.
  static const std::vector<TIdea> ideas = {
      // Teaching: one rule alone.
      {"walk-home", "Walk the girl onto the toilet.", TW, igToilet, {0, 0}, {0, 0}, {0, 0}, {0, 0}, false, false, {}},
      {"push-home", "Push the block straight onto the pile.", PG, igPile, {1, 1}, {0, 0}, {0, 0}, {0, 0}, false, false, {}},
      {"wall-turn", "A wall stops the slide, so the block can be pushed again from the side.", PG | WS, igPile, {1, 1}, {0, 0}, {0, 0}, {0, 0}, false, false, {}},
      {"bridge", "Sink a block in the water, then walk over it.", TW | FF, igToilet, {1, 1}, {1, 3}, {0, 0}, {0, 0}, false, false, {}},
      {"backstop", "One block stops the other in line with the pile.", PG | BS, igPile, {2, 2}, {0, 0}, {0, 0}, {0, 0}, false, false, {}},
      {"overboard", "The block in the way can only go into the sea.", TW | SL, igToilet, {1, 1}, {0, 0}, {0, 0}, {0, 0}, true, false, {}},
      {"no-entry", "The girl may not step on marked floor, so she must go round it.", TW | MN, igToilet, {0, 1}, {0, 0}, {2, 4}, {0, 0}, false, false, {}},
      {"over-the-mark", "A block slides over the marked floor the girl may not cross.", PG | MS, igPile, {1, 1}, {0, 0}, {1, 3}, {0, 0}, false, false, {}},
      {"flush", "The toilet swallows the block that stands in front of it.", TW | TT, igToilet, {1, 1}, {0, 0}, {0, 0}, {0, 0}, false, false, {}},
      {"paved", "A sunk block becomes a floor another block slides over.", PG | FS, igPile, {2, 2}, {1, 1}, {0, 0}, {0, 0}, false, false, {}},
      {"end-of-world", "Only the board's edge stops the block where it must go.", PG | ES, igPile, {1, 1}, {0, 0}, {0, 0}, {0, 0}, true, true, {}},
      // Two or three rules together.
      {"far-side", "Sink a block to cross, then push a block from the far side.", PG | FF, igPile, {2, 2}, {1, 2}, {0, 0}, {0, 0}, false, false, {}},
      {"stepping-stones", "Two pools must be filled, the nearer first.", TW | FF, igToilet, {2, 3}, {2, 4}, {0, 0}, {0, 0}, false, false, {}},
      {"sacrifice", "Of two blocks one must go to the sea so the other can pass.", PG | SL, igPile, {2, 2}, {0, 0}, {0, 0}, {0, 0}, true, false, {}},
      {"stopper-chain", "Each block stops the next, one after another, toward the pile.", PG | BS, igPile, {3, 3}, {0, 0}, {0, 0}, {0, 0}, false, false, {}},
      {"two-walls", "The block turns twice, each time at a wall.", PG | WS, igPile, {1, 2}, {0, 0}, {0, 0}, {0, 0}, false, false, {}},
      {"marked-lane", "Marked floor keeps the girl from the side she would push from.", PG | MN, igPile, {1, 2}, {0, 0}, {2, 4}, {0, 0}, false, false, {}},
      {"marked-stopper", "A block on marked floor is the stopper the girl cannot walk round.", PG | BS | MS, igPile, {2, 3}, {0, 0}, {2, 4}, {0, 0}, false, false, {}},
      {"flush-the-stopper", "A block stops another, then the toilet takes the stopper.", TW | BS | TT, igToilet, {2, 3}, {0, 0}, {0, 0}, {0, 0}, false, false, {}},
      {"fill-and-slide", "Fill the pool, walk over it and slide a block across it.", PG | FF | FS, igPile, {2, 3}, {1, 2}, {0, 0}, {0, 0}, false, false, {}},
      {"long-bridge", "A block slides over the filled cell and sinks in the next one.", TW | FF | FS, igToilet, {2, 3}, {2, 3}, {0, 0}, {0, 0}, false, false, {}},
      {"edge-and-water", "The board's edge stops a block beside the water it must fill.", TW | FF | ES, igToilet, {1, 2}, {1, 2}, {0, 0}, {0, 0}, true, true, {}},
      {"edge-stopper", "The edge stops the first block, and the first stops the second.", PG | BS | ES, igPile, {2, 2}, {0, 0}, {0, 0}, {0, 0}, true, true, {}},
      {"sea-gate", "Lose one block to the sea and keep the other as a stopper.", PG | SL | BS, igPile, {2, 3}, {0, 0}, {0, 0}, {0, 0}, true, false, {}},
      {"flush-and-fill", "One block for the toilet, one for the water: which is which?", TW | TT | FF, igToilet, {2, 2}, {1, 2}, {0, 0}, {0, 0}, false, false, {}},
      {"marked-bridge", "A block slides over marked floor into the water beyond, making a floor.", TW | MS | FF, igToilet, {1, 2}, {1, 2}, {1, 3}, {0, 0}, false, false, {}},
      {"round-the-marks", "The block the girl must reach lies behind marked floor: walk the long way.", PG | MN | WS, igPile, {1, 2}, {0, 0}, {2, 5}, {0, 0}, false, false, {}},
      {"double-duty", "A block first stops another, then goes onto the pile itself.", PG | BS | WS, igPile, {2, 2}, {0, 0}, {0, 0}, {0, 0}, false, false, {}},
      {"decoy-toilet", "A toilet beside the way would swallow the block the pile needs: stop it short.", PG | BS, igPile, {2, 3}, {0, 0}, {0, 0}, {1, 1}, false, false, {}},
      {"spare-block", "Of three blocks one is spare, and it must be thrown away first.", PG | SL | WS, igPile, {3, 3}, {0, 0}, {0, 0}, {0, 0}, true, false, {}},
      {"island-walk", "The island is reached over two sunk blocks, pushed from two sides.", TW | FF | WS, igToilet, {2, 3}, {2, 3}, {0, 0}, {0, 0}, true, false, {}},
      {"filled-stopper", "A block slides over filled water and stops against a block.", PG | FS | BS, igPile, {3, 3}, {1, 2}, {0, 0}, {0, 0}, false, false, {}},
      {"toilet-lane", "A toilet swallows the block that walls the girl in.", PG | TT | WS, igPile, {2, 3}, {0, 0}, {0, 0}, {1, 1}, false, false,
       // the girl's corner opens only into the toilet, beyond marked floor she may not cross
       {"########",
        "#@oxT###",
        "##.#####",
        "#......#",
        "#..o...#",
        "#......#",
        "#P.....#",
        "########"}},
      {"wrong-pool", "The pool that looks nearer is the one to leave open.", TW | FF | BS, igToilet, {2, 3}, {2, 4}, {0, 0}, {0, 0}, false, false, {}},
      {"edge-of-the-mark", "The edge stops a block that slid over marked floor.", PG | MS | ES, igPile, {1, 2}, {0, 0}, {1, 3}, {0, 0}, true, true, {}},
      {"narrow-door", "Two blocks crowd a door: the first must stop just past it.", PG | BS | WS, igPile, {2, 3}, {0, 0}, {0, 0}, {0, 0}, false, false, {}},
      {"sea-and-toilet", "One block to the sea, one to the toilet, and the way is open.", TW | SL | TT, igToilet, {2, 2}, {0, 0}, {0, 0}, {0, 0}, true, false, {}},
      {"marked-moat", "Marked floor rings the pile: only a slide can get there.", PG | MS | MN, igPile, {1, 2}, {0, 0}, {3, 6}, {0, 0}, false, false, {}},
      {"last-stone", "The last block is the floor to the toilet; the others only make way.", TW | FF | SL, igToilet, {2, 3}, {1, 1}, {0, 0}, {0, 0}, true, false, {}},
      {"filled-turn", "A block stops on filled water against a wall and turns there.", PG | FS | WS, igPile, {2, 2}, {1, 1}, {0, 0}, {0, 0}, false, false, {}},
      {"three-stops", "A block stops at a wall, a block and the edge, in that order.", PG | WS | BS | ES, igPile, {2, 2}, {0, 0}, {0, 0}, {0, 0}, true, true, {}},
  };
  // The table is a function-local static, built at the first call (by one thread only, if several
  // arrive together) and const from then on. References into it, the one IdeaNamed hands out
  // included, therefore stay valid until the program's static objects are destroyed, and no caller
  // has to copy a row. Name, Sentence and the Core rows point at string literals, which outlive
  // the table.
  return ideas;
}
// clang-format on

const TIdea& IdeaNamed(std::string_view name) {
  // Comparing a string_view with a const char* compares the characters, not the addresses, so a
  // name built at run time, such as TLevelStage::Idea, matches too. The match is exact and case
  // matters: "bridge" is found, "Bridge" is not. The scan returns the first hit, so a second row
  // of the same name could not be reached by name.
  for (const TIdea& idea : Ideas())
    if (name == idea.Name) return idea;
  // Returning a reference leaves no way to say "none", so an unknown or empty name ends here.
  // LevelFaults does not catch this: a stage kept under a name that is not in the catalogue ends
  // the whole check with an exception instead of adding a fault line, so renaming a row means
  // renaming it in the kept stages as well. The view is copied into a std::string so that it can
  // be joined to the literals.
  throw std::invalid_argument("no stage idea named \"" + std::string(name) + "\"");
}

}  // namespace stagegen
