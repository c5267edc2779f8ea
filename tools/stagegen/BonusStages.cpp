// The bonus sets' stages: each drawing with the idea it is built around. Rows are
// "floor|heights|objects" (tools/stagegen/Terraces.h); the sea lies all around. The stages after
// the teaching ones were found by "stagegen --hunt-bonus KIND FIRST COUNT" (the seed beside each)
// and drawn here as they came out of its pruning.
#include "Bonus.h"

namespace stagegen {

// Holds the bonus stages as plain data: one plan for Shores.mdf and then one for Drops.mdf, each
// with its teaching drawings ahead of its longer list of hunted stages. Nothing is parsed, solved
// or scored here, so a mistyped row compiles without complaint and can only show up once the
// drawings are turned into boards. List order carries meaning, since Bonus.h asks for the teaching
// stages as written and the others by rising insight; a new or redrawn stage has to go where its
// score puts it, not simply at the end. The table is built on the first call, and later calls hand
// back the same one.
const std::vector<TBonusPlan>& BonusPlans() {
  // Braces fill the fields by position: file name, teaching, stages, and inside a drawing the
  // idea, then its rows. Rows are string_views that own no text, so they must keep pointing at
  // literals; a view of a temporary string would dangle. The parts of a row line up by column: in
  // "--~T|1111|@o.." column 1 has floor '-', height 1 and block 'o', and one push to the right
  // sinks that block in the '~' of column 2, opening the way to 'T'. Adjacent literals join, which
  // the long ideas rely on, but a comma lost between two rows would silently merge them into one.
  static const std::vector<TBonusPlan> plans = {
      {"Shores.mdf",
       {
           {"Stepping down is for good: the figure walks off the terrace to the toilet below.",
            {",,,...|111000|@.....", ",,,..T|111000|......"}},
           {"A block pushed off the terrace slides down a level and on along the ground onto the pile.",
            {",,.....|1100000|.......", ",,....P|1100000|@o.....", ",,.....|1100000|......."}},
           {"The water on the terrace is the sea's: a block pushed into it sinks and makes the way to the toilet.",
            {"--~T|1111|@o.."}},
       },
       {
           // kind 0, seed 83100
           {"Two blocks on the cliff go over into the sea and one drops into the gap of the terrace before "
            "the last can slide along the shore onto the pile.",
            {"~P---|00000|..oo.", "=T-==|11011|...oo", "==-==|11011|....@", "---~-|00000|.....", "~~-~-|00000|....."}},
           // kind 0, seed 105906
           {"Three blocks are thrown into the sea, each off its own edge of the terrace, before the last "
            "drops onto the pile.",
            {"_P_~_|00000|.....", "_,,,,|01111|.o.@.", "_,,~,|01111|..o.o", "~~,,,|00111|..o..", "~~,~,|00111|....."}},
           // kind 0, seed 67464
           {"The pile stands beyond a pool on the terrace: one block goes into the sea to make room, the next "
            "fills the pool, the third crosses it onto the pile.",
            {"-----|00000|.....", "-----|00000|.....", "...--|11100|@.o..", "..~-.|11100|oo...", "-.P~~|01100|....."}},
           // kind 0, seed 94751
           {"The pile lies in the middle of a terrace ringed by low cobbles: two blocks go into the sea, one off "
            "the rim and one sent across the whole terrace, to open the figure's way round to the block above "
            "the pile, which she pushes down onto it.",
            {"~~=x~|00000|.....", "=___~|01110|..o..", "=___=|01110|o....", "=_P_=|01110|.@...", "=___=|01110|.o...",
             "=====|00000|....."}},
           // kind 0, seed 7777
           {"A block standing on the sea's edge stops the block dropped from the terrace right in line with "
            "the pile, once a first block is sunk in the sea out of the way.",
            {"~P~--|00000|.....", "--___|00111|.....", "~-___|00111|o..o.", "--__~|00110|..o..", "-~__~|00110|...@."}},
           // kind 0, seed 246204
           {"A block slid along the terrace stops against another right above the pile and goes down onto it, "
            "once a third has filled the bay so that the figure can get round.",
            {"....~~|111100|......", ".....~|111111|o.....", "~...~~|111100|.o.@o.", "__.P~~|001100|......"}},
           // kind 0, seed 261653
           {"Both levels at work: a block from the terrace into the sea, one dropped to the ground, one sunk in "
            "the far bay from the ground, so that the dropped one can be lined up with the pile.",
            {",,,,,|00000|.....", "----,|11110|..o..", "----,|11110|.@.o.", ",P,,,|00000|.....", ",,,,,|00000|.....",
             ",,,,,|00000|...o.", ",,--~|00110|.....", ",,T-~|00110|....."}},
           // kind 0, seed 115812
           {"Two blocks go over the low cliff into the sea so that the figure can get behind the third and "
            "send it along the terrace onto the pile at its corner.",
            {".,~--|00111|.....", ",,--T|00111|.....", ",,,,,|00000|.....", "----P|11110|.....", "----,|11110|.....",
             "-.--,|11110|...@o", "----,|11110|..oo.", ",,~~~|00000|...o."}},
           // kind 0, seed 219605
           {"The toilet stands on a rock in the sea: once a first block is thrown into the sea, a block slid "
            "along the terrace against the last one and turned down into the sea beside the rock builds the "
            "only step to it.",
            {"____~~T|0000000|.......", "__,,,,P|0011111|....@..", "__,,,,~|0011110|..oo..o", "__.,,,~|0011111|.......",
             "___,~~~|0001000|.......", "____~~~|0000000|......."}},
           // kind 0, seed 5093
           {"The block that ends on the pile is the one at the far edge; the others are stopped against it or "
            "sunk in the bay, in the only order that keeps its line free.",
            {"...~~~|111000|......", "P..~~~|111000|......", ".....=|111110|......", ".....=|111110|o@.oo.",
             "~~...=|001110|...o..", "~~~==.|000000|......"}},
           // kind 0, seed 43666
           {"On the wide terrace the pile can be reached from one side only: two blocks go into the sea, a third "
            "is parked against a fourth as a stopper, and the block halted against it in turn is in line with "
            "the pile.",
            {"==~_~|11000|.o...", "==~==|11111|.o...", "=====|11111|o@...", "===P=|11111|.....", "~====|01111|o.o..",
             "._._~|00000|.....", "____~|00000|....."}},
           // kind 0, seed 161257
           {"Seven pushes along the low shore: a block from the ledge fills the inner pool, and the others serve "
            "as stoppers and are sunk in the sea in turn until the way to the pile is open.",
            {"~~--~~~|0000000|.......", "---x---|0000000|..o....", "-.~--==|0000011|.....o@", "-----==|0000011|...o.oo",
             "--P-~~~|0000000|......."}},
       }},
      {"Drops.mdf",
       {
           {"Stepping down is for good: the figure leaves the terrace once, at the right place, for the toilet.",
            {"--...|11000|@....", "--..T|11000|....."}},
           {"A block in the way slides down the step and into the toilet, which swallows it; then the toilet "
            "is free.",
            {",,,T|1100|@o.."}},
           {"A pile on the terrace: the block is pushed along the high level onto it.", {"===P|1111|@o.."}},
           {"The toilet on the terrace lies beyond a pool; a block sunk there is the bridge.",
            {"__~T|1111|@o..", "____|0000|...."}},
       },
       {
           // kind 1, seed 28458
           {"Two blocks are dropped into the sea at the terrace's foot to clear the lane, and the third slides "
            "down and along onto the pile.",
            {",P,~~~|000000|......", "==,,,,|110000|......", "==,=,,|110100|@o....", "==,~~~|110000|oo....",
             "==~~~~|110000|......"}},
           // kind 1, seed 161883
           {"The block is first pushed onto the marked cell, where the figure cannot follow, against the block "
            "beyond it; that one goes into the sea, and from its place she sends the first back down the "
            "terrace onto the pile.",
            {"---~~|00000|.....", "-____|01111|.....", "P__x_|01111|..o.o", "-____|01111|.....", "-____|01111|..@.."}},
           // kind 1, seed 43392
           {"The toilet below swallows the block that would stand at its door, and a last block sunk in the sea "
            "opens the way down to it.",
            {"======|000000|......", "======|001000|......", "=-x-=~|011110|.o.o..", "--~-==|111100|o@....",
             "~~~-==|000100|......", "~~~T==|000000|......", "~~~===|000000|......"}},
           // kind 1, seed 256535
           {"Three blocks leave over three edges into the sea before one slides down the terrace step onto the "
            "pile.",
            {"~___~~~|1111000|.......", "____...|1111000|.......", "____...|1111000|o......", "____P..|1111000|oo.....",
             "~___..~|0111000|.@o...."}},
           // kind 1, seed 173455
           {"No stopper is needed, the pile stops a block by itself: one block is thrown into the sea and the "
            "next sent down the step out of the way, so that the figure can push the third down onto the pile.",
            {"=~~~|1000|....", "_~~~|0000|....", "=___|1000|....", "==P~|1100|oo..", "==__|1100|o@.."}},
           // kind 1, seed 76732
           {"Two blocks around the figure go into the sea so that she can get behind the third and send it "
            "down to the pile at the end of the upper row.",
            {"~--~~|01100|.....", "~--=P|01100|.o...", "---.=|11100|o@...", "---==|11100|.o...", "===~~|00000|....."}},
           // kind 1, seed 241554
           {"Two blocks in the way go into the sea, one slid along the low ground and one over the cliff, before "
            "the third can run the length of the terrace and down onto the pile.",
            {"~~.--=|000001|....o.", "~~~___|000111|..o.o@", "~~-___|000111|...o..", "_T-___|110111|......",
             "__-_~~|110100|......", "---P~~|000000|......"}},
           // kind 1, seed 67054
           {"Three blocks into the sea, and one stopped on the terrace by its neighbour before it is sent down "
            "onto the pile.",
            {",--..,|011110|.oo...", "~----,|011110|o..oo.", ",----,|011110|....@.", ",P~~~~|000000|......"}},
           // kind 1, seed 103273
           {"A block pushed one cell on the terrace, against a third, becomes the one in line with the pile at "
            "the end of the row, once the one in the way is in the sea.",
            {"~~-=~|00010|.....", ".~..~|10110|.o...", "....P|11110|o@...", "....-|11110|.o...", "....~|11110|....."}},
           // kind 1, seed 66606
           {"The pile is right beside the last block, one push away once the figure can stand behind it: "
            "the two blocks around her leave, one into the sea and one down onto the lawn.",
            {",,,,,|00000|.....", ",__,,|01100|.o@..", "x__P,|01100|.oo..", ",.,,,|00000|.....", ",,,,,|00000|.....",
             ",=,,,|01000|.....", "~,,,,|00000|....."}},
           // kind 1, seed 114480
           {"Two blocks dropped from the terrace onto the ground each open the figure's way before the third "
            "can run the length of the terrace and down onto the pile.",
            {"----_=|111101|..o...", "--x-_P|111100|@o.o..", "_..___|000000|......", "___=__|000100|......"}},
       }},
  };
  // Hands out a reference to the one static table, so nothing is copied and it stays valid after
  // the call, until static objects are destroyed at program exit. Being const, it can be read from
  // several threads at once, and its first construction is guarded by the language. A caller that
  // wants to change or reorder stages needs its own copy; the row views in such a copy still refer
  // to the same literals, which live as long as the program.
  return plans;
}

}  // namespace stagegen
