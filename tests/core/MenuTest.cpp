// The in-game menu: layout, keys and pointer hover.
#include "TestStages.h"

#include "game/objects/HangulMenu.h"

namespace {

// Checks a menu on its own, without a running game: each test starts with the five play items,
// sends keys or pointer positions through a simulated host and reads the answer of HandleInput.
// That answer is -1 while the menu stays open, 0 for cancel, or the number of the chosen item,
// counted from 1. Keys are judged first and the pointer moves Selected afterwards.
class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override { AddPlayItems(menu); }
  // Presses the keys, then asks the menu for its answer.
  int Input(std::initializer_list<int> keys) {
    // HandleInput uses up the presses, so keys from one call do not leak into the next.
    for (int key : keys) session.Host().Press(key);
    return menu.HandleInput(session.Host());
  }
  THeadlessSession session;
  THangulMenu menu;
};

TEST_F(MenuTest, LayoutFollowsTheLastItemAndTheScreen) {
  // The menu is centred by the last item's width and five rows of 20: (640 - 176) / 2 = 232 and
  // (480 - 100) / 2 = 190.
  EXPECT_EQ(menu.MenuLeft, 232);
  EXPECT_EQ(menu.MenuTop, 190);
  EXPECT_EQ(menu.ItemWidth[5], 176);
  THangulMenu high(800, 600);
  AddPlayItems(high);
  EXPECT_EQ(high.MenuLeft, 312);
  EXPECT_EQ(high.MenuTop, 250);
  THangulMenu edit(800, 600);
  AddEditItems(edit);
  EXPECT_EQ(edit.MenuLeft, 316);
  EXPECT_EQ(edit.ItemWidth[5], 168);
}

TEST_F(MenuTest, AddItemReplacesOrAppendsUpToTen) {
  menu.AddItem(2, "xy");
  EXPECT_EQ(menu.GetItem(2), "xy");
  EXPECT_EQ(menu.ItemCount, 5);
  // Index 0 appends. Five items are there, so five of the eight calls fill the list to ten and the
  // last three are dropped.
  for (int i = 0; i < 8; ++i) menu.AddItem(0, "z");
  EXPECT_EQ(menu.ItemCount, 10);
  EXPECT_EQ(menu.GetItem(11), "");
  EXPECT_EQ(menu.GetItem(0), "");
}

// Arrows come before Return or a left click, and these before Escape or a right click. An arrow
// therefore turns a simultaneous Return into a mere move.
TEST_F(MenuTest, KeysChooseCancelAndMoveWithTheirPriorities) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    int result;
    int selected;
  };
  const Case cases[] = {
      {"nothing", {}, -1, 2},
      {"return chooses", {vk::Return}, 2, 2},
      {"left click chooses", {vk::LButton}, 2, 2},
      {"escape cancels", {vk::Escape}, 0, 2},
      {"right button cancels", {vk::RButton}, 0, 2},
      {"escape and return choose", {vk::Escape, vk::Return}, 2, 2},
      {"down with return moves", {vk::Down, vk::Return}, -1, 3},
      {"up", {vk::Up}, -1, 1},
      {"up and down: down wins", {vk::Up, vk::Down}, -1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    menu.Selected = 2;
    for (int key : c.keys) session.Host().Press(key);
    EXPECT_EQ(menu.HandleInput(session.Host()), c.result);
    EXPECT_EQ(menu.Selected, c.selected);
  }
  // The highlight stops at both ends and does not wrap round.
  menu.Selected = 1;
  EXPECT_EQ(Input({vk::Up}), -1);
  EXPECT_EQ(menu.Selected, 1);
  menu.Selected = 5;
  EXPECT_EQ(Input({vk::Down}), -1);
  EXPECT_EQ(menu.Selected, 5);
}

TEST_F(MenuTest, HoverSelectsAfterTheResultIsFixed) {
  // Item 3 spans y 230..249 and x 232..232 + its width.
  session.Host().MovePointer({240, 235});
  EXPECT_EQ(Input({}), -1);
  EXPECT_EQ(menu.Selected, 3);
  EXPECT_EQ(Input({vk::Down}), -1);
  EXPECT_EQ(menu.Selected, 3) << "the hover sets the highlight back";
  session.Host().MovePointer({240, 275});  // item 5
  EXPECT_EQ(Input({vk::LButton}), 3) << "the click returns the item highlighted before the hover";
  EXPECT_EQ(menu.Selected, 5);
  // The edge column is inside, the row below the item is not.
  session.Host().MovePointer({232 + menu.ItemWidth[1], 190});
  Input({});
  EXPECT_EQ(menu.Selected, 1);
  menu.Selected = 4;
  // Item 5 covers y 270 to 289, so 290 is the first row below it and the highlight stays at 4.
  session.Host().MovePointer({240, 190 + 20 * 5});
  Input({});
  EXPECT_EQ(menu.Selected, 4);
}

TEST_F(MenuTest, DrawPrintsEveryItemWithTheSelectedOneHighlighted) {
  menu.Selected = 2;
  menu.Draw(session.Host());
  const auto& printed = session.Host().Printed;
  ASSERT_EQ(printed.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(printed[i].X, 232);
    EXPECT_EQ(printed[i].Y, 190 + 20 * i);
    EXPECT_TRUE(printed[i].Outline);
    // The list counts from 0 and the items from 1, so entry 1 is the selected item 2.
    EXPECT_EQ(printed[i].Colour, i == 1 ? 0x0096FFC8u : 0x00FF9B96u);
  }
}

}  // namespace
