// The in-game pop-up menu: items, layout, keys and pointer hover.
#include "game/objects/HangulMenu.h"

#include "game/core/Game.h"
#include "game/core/GameHost.h"
#include "game/core/Keys.h"
#include "game/core/MenuTable.h"
#include "game/core/Texts.h"
#include "game/core/View.h"

void THangulMenu::Clear() {
  MenuLeft = 100;
  MenuTop = 100;
  RowPitch = 20;
  ItemCount = 0;
  Selected = 1;
}

void THangulMenu::AddItem(int index, const std::string& text) {
  if (index < 1 || index > ItemCount) {
    if (ItemCount >= MaxItems) return;
    index = ++ItemCount;
  }
  ItemText[index] = text;
  ItemWidth[index] = 8 * static_cast<std::int32_t>(text.size());
  ItemHeight[index] = 20;
  MenuLeft = (ScreenWidth - ItemWidth[index]) / 2;
  MenuTop = (ScreenHeight - ItemHeight[index] * ItemCount) / 2;
}

std::string THangulMenu::GetItem(int n) const { return n >= 1 && n <= ItemCount ? ItemText[n] : std::string(); }

void THangulMenu::Draw(TGameHost& host) const {
  for (int i = 1; i <= ItemCount; ++i) {
    std::uint32_t colour = i == Selected ? 0x0096FFC8u /* RGB(200,255,150) */
                                         : 0x00FF9B96u /* RGB(150,155,255) */;
    host.PrintText(MenuLeft, MenuTop + 20 * (i - 1), ItemText[i], true, colour);
  }
}

int THangulMenu::HandleInput(TGameHost& host) {
  enum { None, Cancel, Choose, Up, Down } key = None;
  auto pressed = [&host](int k) { return KeyPressed(host.KeyState(k)); };
  if (pressed(vk::Escape) || pressed(vk::RButton)) key = Cancel;
  if (pressed(vk::Return) || pressed(vk::LButton)) key = Choose;
  if (pressed(vk::Up)) key = Up;
  if (pressed(vk::Down)) key = Down;

  int result = -1;
  if (key == Choose) result = Selected;
  if (key == Cancel) result = 0;
  if (key == Up && Selected > 1) --Selected;
  if (key == Down && Selected < ItemCount) ++Selected;

  TPoint p = host.GetCursorPoint();
  for (int i = 1; i <= ItemCount; ++i) {
    int top = MenuTop + RowPitch * (i - 1);
    if (MenuLeft <= p.X && p.X <= MenuLeft + ItemWidth[i] && top <= p.Y && p.Y < top + ItemHeight[i]) Selected = i;
  }
  return result;
}

void AddMenuItems(THangulMenu& menu, const TMenuTable& table) {
  for (const TMenuEntry& entry : table) menu.AddItem(0, Wansung(entry.Text));
}

void AddPlayItems(THangulMenu& menu) { AddMenuItems(menu, PlayMenu); }

void AddEditItems(THangulMenu& menu) { AddMenuItems(menu, EditMenu); }

int MenuInput(TGame& game) { return game.System.Menu ? game.System.Menu->HandleInput(*game.Host) : 0; }

void DrawMenu(TGame& game) {
  if (game.System.Menu) game.System.Menu->Draw(*game.Host);
}
