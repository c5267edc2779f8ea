// The in-game pop-up menu: a vertical list of Korean items over the board.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/core/MenuTable.h"

class TGameHost;

class THangulMenu {
 public:
  static constexpr int MaxItems = 10;

  // A menu laid out on a screen of the given size.
  explicit THangulMenu(int screenWidth = 640, int screenHeight = 480)
      : ScreenWidth(screenWidth), ScreenHeight(screenHeight) {
    Clear();
  }
  // Empties the menu and puts it at (100, 100).
  void Clear();
  // Replaces item `index`, or appends when index is outside 1..ItemCount; an
  // eleventh item is ignored. Re-centres the menu on the item written.
  void AddItem(int index, const std::string& text);
  // The text of item n, or "" outside 1..ItemCount.
  std::string GetItem(int n) const;
  // Prints every item, the selected one highlighted.
  void Draw(TGameHost& host) const;
  // -1 while open, 0 for cancel, or the number of the chosen item.
  int HandleInput(TGameHost& host);

  std::int32_t ScreenWidth = 640;
  std::int32_t ScreenHeight = 480;
  std::int32_t MenuLeft = 100;
  std::int32_t MenuTop = 100;
  std::int32_t RowPitch = 20;
  std::int32_t ItemCount = 0;
  std::int32_t Selected = 1;
  std::array<std::int32_t, MaxItems + 1> ItemWidth{};
  std::array<std::int32_t, MaxItems + 1> ItemHeight{};
  std::array<std::string, MaxItems + 1> ItemText;
};

// The items of a menu table, in Wansung.
void AddMenuItems(THangulMenu& menu, const TMenuTable& table);
// The five items of the play menu, or of the editor menu.
void AddPlayItems(THangulMenu& menu);
void AddEditItems(THangulMenu& menu);
