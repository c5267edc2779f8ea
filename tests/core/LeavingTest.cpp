// Leaving the editor: the question before a board's edits that were not stored are lost, on each
// way out of the game window, and how it chains with the question about an unsolvable board.
#include <algorithm>
#include <functional>
#include <string>

#include "TestStages.h"
#include "game/core/Hint.h"
#include "game/core/Leaving.h"
#include "game/core/Texts.h"
#include "game/objects/Board.h"
#include "game/objects/HangulMenu.h"

namespace {

// A walled room with a solution: storing it asks nothing more.
const std::vector<std::string_view> Room = {
    "#######",  //
    "#P....#",  //
    "#.....#",  //
    "#..o..#",  //
    "#..@..#",  //
    "#######",
};
// No goal: storing it asks whether an unsolvable board is stored all the same.
const std::vector<std::string_view> NoGoal = {"@.o"};

class LeavingTest : public GameTest {
 protected:
  void Edit(const std::vector<std::string_view>& stage) {
    session.Reset();
    Game().Options.EditMode = 1;
    SetStage(stage);
    Play();
    Frames(1);
  }
  // Cell (2, 2) one level up, with the pointer on it; the pointer then goes off the board and
  // off any menu, whose items it would point at.
  void RaiseCell() {
    TPoint box = CellBoxOrigin(Game(), 2, 2);
    Host().MovePointer({box.X + 30, box.Y + 14});
    Host().Press(vk::Add);
    Frames(1);
    Host().MovePointer({-100, -100});
    ASSERT_EQ(Map().GetCell(HeightLayer, 2, 2), 1);
  }
  // Presses a key in the menu that is open, one frame each.
  void Keys(std::initializer_list<int> keys) {
    for (int key : keys) {
      Host().Press(key);
      Frames(1);
    }
  }
  // "흘흘.. 편집을 끝내자.", the edit menu's fifth item.
  void ChooseEndItem() { Keys({vk::Escape, vk::Down, vk::Down, vk::Down, vk::Down, vk::Return}); }
  // A way out: true when the game ended at once.
  bool WayOut(bool endItem) {
    if (!endItem) return session.CloseWindow();
    ChooseEndItem();
    return !session.Running();
  }
  bool Closed() { return !session.Running(); }
  int StoredHeight() { return Map().Stages[1].Height[CellIndex(2, 2)]; }
  bool LeaveQuestionOpen() {
    return Game().Leaving == lvAsks && session.System().GameState == gsMenu && session.System().Menu;
  }
  std::vector<std::string> FrameTexts() {
    Host().Printed.clear();
    Frames(1);
    std::vector<std::string> texts;
    for (const auto& printed : Host().Printed) texts.push_back(printed.Text);
    return texts;
  }
  static bool Has(const std::vector<std::string>& texts, const std::string& utf8) {
    return std::find(texts.begin(), texts.end(), Wansung(utf8)) != texts.end();
  }
};

TEST_F(LeavingTest, EachWayOutAsksOnlyWhenTheBoardHasEditsAndDoesWhatTheAnswerSays) {
  struct Answer {
    const char* name;
    std::initializer_list<int> keys;
    bool closes;
    int stored;  // the stage's height at (2, 2) afterwards
  };
  const Answer answers[] = {
      {"store and leave (the default: Return alone)", {vk::Return}, true, 1},
      {"leave without storing", {vk::Down, vk::Return}, true, 0},
      {"stay (Escape)", {vk::Escape}, false, 0},
      {"stay (the right button)", {vk::RButton}, false, 0},
      {"stay (the third item)", {vk::Down, vk::Down, vk::Return}, false, 0},
  };
  for (bool endItem : {false, true}) {
    SCOPED_TRACE(endItem ? "the menu's end item" : "F12 or the close box");
    {
      SCOPED_TRACE("unchanged: nothing asked");
      Edit(Room);
      EXPECT_TRUE(WayOut(endItem));
      EXPECT_EQ(Game().Leaving, lvNone);
    }
    {
      SCOPED_TRACE("changed and stored: nothing asked");
      Edit(Room);
      RaiseCell();
      Keys({vk::Escape, vk::Down, vk::Down, vk::Down, vk::Return});  // "< 이번 판 저장 하자 >"
      ASSERT_EQ(StoredHeight(), 1);
      EXPECT_TRUE(WayOut(endItem));
    }
    for (const Answer& answer : answers) {
      SCOPED_TRACE(answer.name);
      Edit(Room);
      RaiseCell();
      ASSERT_FALSE(WayOut(endItem)) << "asked first";
      ASSERT_TRUE(LeaveQuestionOpen());
      EXPECT_EQ(StoredHeight(), 0) << "nothing stored before the answer";
      Keys(answer.keys);
      EXPECT_EQ(Closed(), answer.closes);
      EXPECT_EQ(StoredHeight(), answer.stored);
      if (answer.closes) continue;
      EXPECT_EQ(session.System().GameState, gsPlay) << "back in the editor";
      EXPECT_EQ(Map().GetCell(HeightLayer, 2, 2), 1) << "the edit is still on the board";
      EXPECT_FALSE(WayOut(endItem)) << "and the next way out asks again";
      EXPECT_TRUE(LeaveQuestionOpen());
    }
  }
}

TEST_F(LeavingTest, TheQuestionShowsItsTextAndStoringIsTheDefault) {
  Edit(Room);
  RaiseCell();
  ASSERT_FALSE(session.CloseWindow());
  const THangulMenu& menu = *session.System().Menu;
  ASSERT_EQ(menu.ItemCount, 3);
  EXPECT_EQ(menu.Selected, 1);
  EXPECT_EQ(menu.GetItem(1), Wansung("저장하고 끝내자"));
  EXPECT_EQ(menu.GetItem(2), Wansung("저장하지 않고 끝내자"));
  EXPECT_EQ(menu.GetItem(3), Wansung("계속 편집하자"));
  std::vector<std::string> texts = FrameTexts();
  EXPECT_TRUE(Has(texts, "저장하지 않은 편집이 있어요. 어떻게 할까요?"));
  EXPECT_TRUE(Has(texts, "저장하고 끝내자"));
  EXPECT_FALSE(session.CloseWindow()) << "F12 again keeps the question";
  EXPECT_TRUE(LeaveQuestionOpen());
  EXPECT_EQ(session.System().Menu->ItemCount, 3);
}

// "Store and leave" goes the store item's way: a board without a solution is asked about first,
// and only a board that was stored lets the window close.
TEST_F(LeavingTest, StoringAnUnsolvableBoardToLeaveAsksAboutItFirst) {
  struct Case {
    const char* name;
    std::initializer_list<int> keys;  // the answer to the store question
    bool closes;
    int stored;
  };
  const Case cases[] = {
      {"stored all the same: the window closes", {vk::Down, vk::Return}, true, 1},
      {"not stored: she stays in the editor", {vk::Return}, false, 0},
      {"cancelled: she stays", {vk::Escape}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Edit(NoGoal);
    RaiseCell();
    ASSERT_FALSE(session.CloseWindow());
    Keys({vk::Return});  // store and leave
    ASSERT_FALSE(Closed());
    ASSERT_EQ(Game().Hint.Check, ecStoreAsks) << "the store question";
    EXPECT_TRUE(Has(FrameTexts(), "풀 수 없는 판이에요. 그래도 저장할까요?"));
    Keys(c.keys);
    EXPECT_EQ(Closed(), c.closes);
    EXPECT_EQ(StoredHeight(), c.stored);
    if (!c.closes) {
      EXPECT_EQ(Game().Leaving, lvNone);
    }
  }
}

// A store that waits for the search beside the frames closes the window once it has stored; an
// edit made meanwhile gives the leaving up.
TEST_F(LeavingTest, AStoreThatWaitsForItsSearchClosesWhenItHasStored) {
  for (bool editedMeanwhile : {false, true}) {
    SCOPED_TRACE(editedMeanwhile ? "edited while it waited" : "left alone");
    Edit(Room);
    RaiseCell();
    THintState& hint = Game().Hint;  // what a board too large for the quick search leaves
    hint.Check = ecStoreWaits;
    hint.Checked = BoardOfGame(Game());
    Game().Leaving = lvStoring;
    if (editedMeanwhile) {
      TPoint box = CellBoxOrigin(Game(), 3, 3);
      Host().MovePointer({box.X + 30, box.Y + 14});
      Host().Press(vk::Add);
      Frames(2);
      EXPECT_FALSE(Closed());
      EXPECT_EQ(Game().Leaving, lvNone);
      EXPECT_EQ(StoredHeight(), 0);
      continue;
    }
    hint.Answer = TAnalysis{};  // the search ran out of its budget: stored all the same
    Frames(1);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(StoredHeight(), 1);
  }
}

// The question takes the place of whatever menu was open; a store question open then is given up.
TEST_F(LeavingTest, AWayOutWhileAMenuIsOpenAsksInItsPlace) {
  Edit(Room);
  RaiseCell();
  Keys({vk::Escape});  // the edit menu
  ASSERT_EQ(session.System().GameState, gsMenu);
  ASSERT_FALSE(session.CloseWindow());
  EXPECT_TRUE(LeaveQuestionOpen());
  EXPECT_EQ(session.System().Menu->ItemCount, 3);
  Keys({vk::Escape});
  EXPECT_EQ(session.System().GameState, gsPlay);

  Edit(NoGoal);
  RaiseCell();
  Keys({vk::Escape, vk::Down, vk::Down, vk::Down, vk::Return});  // store: the question about it
  ASSERT_EQ(Game().Hint.Check, ecStoreAsks);
  ASSERT_FALSE(session.CloseWindow());
  EXPECT_TRUE(LeaveQuestionOpen());
  EXPECT_NE(Game().Hint.Check, ecStoreAsks);
  Keys({vk::Down, vk::Return});  // leave without storing
  EXPECT_TRUE(Closed());
  EXPECT_EQ(StoredHeight(), 0);
}

TEST_F(LeavingTest, WhatCountsAsAnEditToLose) {
  struct Case {
    const char* name;
    bool editMode;
    std::vector<std::string_view> stage;
    std::function<void()> act;
    bool asks;
  };
  const Case cases[] = {
      {"a stage made without a figure, which loading gave one", true, {"..T"}, [] {}, false},
      {"an edit taken back", true, Room,
       [this] {
         RaiseCell();
         Keys({vk::Back});
       },
       false},
      {"an edit", true, Room, [this] { RaiseCell(); }, true},
      {"a walk of the figure: storing would move her", true, Room, [this] { Tap(vk::Down); }, true},
      {"a board changed in play", false, Room, [this] { Tap(vk::Down); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session.Reset();
    Game().Options.EditMode = c.editMode;
    SetStage(c.stage);
    Play();
    Frames(1);
    c.act();
    for (int i = 0; i < 20 && session.AnyMoving(); ++i) Frames(1);
    EXPECT_EQ(HasUnstoredEdits(Game()), c.asks);
    EXPECT_EQ(session.CloseWindow(), !c.asks);
  }
}

// When no one can answer (the program is ending), the edits are stored without the check.
TEST_F(LeavingTest, StoringBeforeLeavingStoresWithoutAsking) {
  Edit(NoGoal);
  RaiseCell();
  ASSERT_FALSE(session.CloseWindow());  // the question open: no one answers it
  StoreBeforeLeaving(Game());
  EXPECT_EQ(StoredHeight(), 1);
  EXPECT_FALSE(HasUnstoredEdits(Game()));
  EXPECT_EQ(Game().Leaving, lvNone);
}

}  // namespace
