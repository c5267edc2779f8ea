// The first frame as the audit reckons it (game/core/ViewFrame.h) against the renderer's own
// drawing of boards drawn here and of shipped stage sets: the same pictures in the same places, so
// the two cannot drift.
#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "TestStages.h"

#include "game/core/Audit.h"
#include "game/core/Solver.h"
#include "game/core/ViewFrame.h"
#include "game/objects/Sprites.h"
#include "tests/common/DrawnStages.h"

namespace {

using TBox = std::tuple<int, int, int, int>;  // left, top, right, bottom

TBox BoxOf(const TRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }

class FirstFrameTest : public GameTest {
 protected:
  // The rectangles the renderer's sprite copies of `is` land on, as the host places a foot point.
  template <class TIs>
  std::multiset<TBox> Drawn(TIs is) {
    std::multiset<TBox> boxes;
    for (const auto& sprite : Host().Sprites) {
      if (!is(sprite.Source) || sprite.Exact) continue;
      TPoint size{sprite.Source.Right - sprite.Source.Left, sprite.Source.Bottom - sprite.Source.Top};
      boxes.insert(BoxOf(PictureAt({sprite.X, sprite.Y}, size)));
    }
    return boxes;
  }
};

// Rooms filling most of the board, with blocks, marked floor, water and grass walls: some of what
// the audit looks at lies outside the first frame.
const std::vector<std::string_view> TallRoom = {
    "~~~~~~~~~~~~~~~~~",
    "~~~~~########~~~~",
    "~~~###...x..##~~~",
    "~~~#...#o@...#~~~",
    "~~##...;.x...#~~~",
    "~~#....x...o.#~~~",
    "~~#.T.~...;~x#~~~",
    "~~#.#o...~.o.#~~~",
    "~~##..#..;.~.#~~~",
    "~~#..o~~~..o.#~~~",
    "~~#...#.#....#~~~",
    "~~#....;..oo.#~~~",
    "~~#.....#..o.#~~~",
    "~~##.....#.o.#~~~",
    "~~~#......#o.#~~~",
    "~~~###########~~~",
    "~~~~~~~~~~~~~~~~~"
};
const std::vector<std::string_view> GrassWalledField = {
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~;;;;;;;;;~~~~~",
    "~~;~.@.....~;;~~~",
    "~~;o#.;oo.oo.;~~~",
    "~~;~x.~..#o~.;~~~",
    "~~;o.oo.o~o.#;~~~",
    "~~;..#.#..oo.;~~~",
    "~~;...oo~.~o;;~~~",
    "~~;...;.x~.o.;~~~",
    "~~;;..x.~ooo.;~~~",
    "~~~;.~.T..oo.;~~~",
    "~~~;;;;;;;;;;;~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~"
};
const std::vector<std::string_view> WideRoom = {
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~###############~",
    "~#.o..#~.o.....#~",
    "~#.o@.o~o...#.o#~",
    "~#;~oox;.x~..xo#~",
    "~#...~~.~o~...~#~",
    "~#...#o.~.~.oo~#~",
    "~#...#.oox..#~.#~",
    "~#..~oo~o.#xTo~#~",
    "~##..#..#....#.#~",
    "~~##############~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~"
};

TEST_F(FirstFrameTest, TheCoreGeometryPlacesGoalsAndBlocksWhereTheRendererDrawsThem) {
  // Drawn boards, or a stage of a stage set beside the program (the stacked terraces and cliffs).
  const struct {
    const char* Name;
    const std::vector<std::string_view>* Rows;
    const char* File;
    int Stage;
    bool LeavesSomethingOut;
  } stages[] = {{"the small corridor", &drawn::CorridorToTheToilet, nullptr, 1, false},
                {"the tall room", &TallRoom, nullptr, 1, true},
                {"the grass-walled field", &GrassWalledField, nullptr, 1, true},
                {"the wide room", &WideRoom, nullptr, 1, true},
                {"Cliffs stage 1", nullptr, "sets/Cliffs.mdf", 1, false},
                {"Terraces stage 9", nullptr, "sets/Terraces.mdf", 9, false}};
  for (const auto& s : stages) {
    SCOPED_TRACE(s.Name);
    session.Reset();
    if (s.Rows)
      SetStage(*s.Rows, s.Stage);
    else
      ASSERT_TRUE(Map().LoadStageFile(std::string(DATA_DIR) + "/" + s.File));
    TSolverBoard board = BoardOfStage(session, s.Stage);
    Play(s.Stage);
    Host().RecordSprites = true;
    Host().Sprites.clear();
    Frames(1);
    ASSERT_EQ(At(1), (TPoint{board.Figure % BoardSize, board.Figure / BoardSize}));

    const TViewFrame view = ViewAround(At(1), false);
    std::multiset<TBox> blocks, toilets, piles;
    std::set<TBox> shown;  // of the things the audit looks at, those drawn whole on the surface
    auto expect = [&](std::multiset<TBox>& into, int cell, TRect (*picture)(TPoint, int)) {
      TPoint foot;
      if (!FootPointInView(view, cell % BoardSize, cell / BoardSize, foot)) return;
      TRect box = picture(foot, board.Height[static_cast<std::size_t>(cell)]);
      into.insert(BoxOf(box));
    };
    for (int cell : board.Blocks) expect(blocks, cell, BlockPicture);
    for (int cell = 0; cell < CellCount; ++cell) {
      if (board.Floor[static_cast<std::size_t>(cell)] == fkToilet) expect(toilets, cell, ToiletPicture);
      if (board.Floor[static_cast<std::size_t>(cell)] == fkPile) expect(piles, cell, PilePicture);
    }
    ASSERT_FALSE(toilets.empty() && piles.empty());
    EXPECT_EQ(Drawn([](const TRect& r) { return r == sheet::Block; }), blocks);
    EXPECT_EQ(Drawn([](const TRect& r) { return r == sheet::Toilet; }), toilets);
    EXPECT_EQ(Drawn([](const TRect& r) {
                for (int m = 0; m < 5; ++m)
                  if (r == sheet::Pile(m)) return true;
                return false;
              }),
              piles);

    // What the audit finds off screen is what the renderer did not draw whole on 640 x 480.
    std::size_t goals = 0, whole = 0;
    for (const auto* drawn : {&blocks, &toilets, &piles})
      for (const TBox& b : *drawn) {
        ++goals;
        auto [l, t, r, bottom] = b;
        if (l >= 0 && t >= 0 && r <= 640 && bottom <= 480) ++whole;
      }
    std::size_t things = board.Blocks.size();
    for (int cell = 0; cell < CellCount; ++cell) {
      auto kind = board.Floor[static_cast<std::size_t>(cell)];
      things += kind == fkToilet || kind == fkPile;
    }
    TAuditLimits limits;
    limits.Solver.MaxPositions = 1;  // only the first frame is wanted here
    limits.MaxPositions = 1;
    EXPECT_EQ(AuditStage(board, limits).OffScreen.size(), things - whole);
    EXPECT_LE(whole, goals);
    if (s.LeavesSomethingOut) {
      EXPECT_GT(things, whole);
    }
  }
}

}  // namespace
