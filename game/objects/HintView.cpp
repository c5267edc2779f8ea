// The hint's marks and texts, the empty stage's notice, and the editor's store and leave questions
// and its notice.
#include "game/objects/HintView.h"

#include <string>
#include <utility>
#include <vector>

#include "game/core/CMap.h"
#include "game/core/Game.h"
#include "game/core/GameHost.h"
#include "game/core/Hint.h"
#include "game/core/Leaving.h"
#include "game/core/Texts.h"
#include "game/objects/Board.h"
#include "game/objects/HangulMenu.h"
#include "game/objects/Sprites.h"

namespace {
constexpr std::uint32_t WarningColour = 0x005A78FF;  // RGB(255, 120, 90)
constexpr std::uint32_t AdviceColour = 0x00A0F0FF;   // RGB(255, 240, 160)
constexpr int TextTop = 48;                          // under the caption bar

TPoint operator-(TPoint a, TPoint b) { return {a.X - b.X, a.Y - b.Y}; }

// A line of text centred across the screen at y. The long dash, which the fonts do not hold,
// is drawn as two overlapping hyphens.
void PrintCentred(TGame& game, int y, const std::string& utf8, std::uint32_t colour) {
  const std::string dash = "—";
  std::string::size_type at = utf8.find(dash);
  std::string before = Wansung(utf8.substr(0, at));
  std::string after = at == std::string::npos ? std::string() : Wansung(utf8.substr(at + dash.size()));
  int width = 8 * static_cast<int>(before.size() + after.size()) + (at == std::string::npos ? 0 : 16);
  int x = (game.ScreenWidth - width) / 2;
  TGameHost& host = *game.Host;
  host.PrintText(x, y, before, true, colour);
  if (at == std::string::npos) return;
  x += 8 * static_cast<int>(before.size());
  host.PrintText(x + 1, y, "-", true, colour);
  host.PrintText(x + 7, y, "-", true, colour);
  host.PrintText(x + 16, y, after, true, colour);
}

// The width of one UTF-8 character on the screen, by its lead byte: 8 pixels an ASCII one, 16
// any other (a Hangul syllable is two Wansung bytes; one Wansung lacks becomes "?", narrower).
int CharacterWidth(unsigned char lead) { return lead < 0x80 ? 8 : 16; }

// A line cut into pieces no wider than `width` pixels, never inside a character.
std::vector<std::string> Fitted(const std::string& utf8, int width) {
  std::vector<std::string> pieces;
  std::string piece;
  int used = 0;
  for (std::size_t at = 0; at < utf8.size();) {
    std::size_t after = at + 1;
    while (after < utf8.size() && (static_cast<unsigned char>(utf8[after]) & 0xC0) == 0x80) ++after;
    const int w = CharacterWidth(static_cast<unsigned char>(utf8[at]));
    if (!piece.empty() && used + w > width) {
      pieces.push_back(std::move(piece));
      piece.clear();
      used = 0;
    }
    piece.append(utf8, at, after - at);
    used += w;
    at = after;
  }
  if (!piece.empty()) pieces.push_back(std::move(piece));
  return pieces;
}

constexpr int NoticeTop = TextTop + 24;  // under the hint's line
constexpr int NoticeLineHeight = 20;
}  // namespace

void DrawNotice(TGame& game) {
  if (!game.Notice.Shown()) return;
  if (game.System.GameState != gsPlay && game.System.GameState != gsMenu) return;
  int y = NoticeTop;
  for (const std::string& line : game.Notice.Lines)
    for (const std::string& piece : Fitted(line, game.ScreenWidth - 16)) {
      PrintCentred(game, y, piece, WarningColour);
      y += NoticeLineHeight;
    }
}

void DrawHintMarks(TGame& game) {
  const THintState& hint = game.Hint;
  if (!hint.Shown || game.Options.EditMode) return;
  const TCharacter* block = game.System.Character(hint.MarkBlock);
  const TPerson* figure = game.System.Player();
  if (!block || !figure) return;
  TPoint scroll = WalkOffset(*figure);
  const TMap& map = game.Map;
  TGameHost& host = *game.Host;
  for (int cell : hint.MarkPath) {
    int col = cell % BoardSize, row = cell / BoardSize;
    int lift = map.GetCell(FloorLayer, col, row) == fkWater ? -13 : 13 * map.GetCell(HeightLayer, col, row);
    TPoint box = CellBoxOrigin(game, col, row) - scroll - TPoint{0, lift};
    host.DrawSprite(box.X, box.Y, true, sheet::FlatBox, sheet::Surface);
  }
  int height = map.GetCell(HeightLayer, block->Col, block->Row);
  TPoint box = CellBoxOrigin(game, block->Col, block->Row) - scroll - TPoint{0, 13 * (height + 1)};
  host.DrawSprite(box.X, box.Y, true, sheet::WireBox, sheet::Surface);
}

void DrawHintTexts(TGame& game) {
  const THintState& hint = game.Hint;
  if (game.Options.EditMode) {
    const bool menuOpen = game.System.GameState == gsMenu && game.System.Menu;
    if (game.Leaving == lvAsks && menuOpen)
      PrintCentred(game, game.System.Menu->MenuTop - 30, leavetext::Question, WarningColour);
    switch (hint.Check) {
      case ecNone: break;
      case ecRunning:
      case ecStoreWaits: PrintCentred(game, TextTop, hinttext::Searching(hint.Searched), AdviceColour); break;
      case ecShown:
        if (!hint.Answer) break;
        if (hint.Answer->Status == ssSolved)
          PrintCentred(game, TextTop, hinttext::Solved(hint.Answer->Pushes, hint.Answer->Steps), AdviceColour);
        else if (hint.Answer->Status == ssNoSolution)
          PrintCentred(game, TextTop, hinttext::NoSolution, WarningColour);
        else
          PrintCentred(game, TextTop, hinttext::OutOfBudget, WarningColour);
        break;
      case ecStoreAsks:
        if (menuOpen) PrintCentred(game, game.System.Menu->MenuTop - 30, hinttext::StoreQuestion, WarningColour);
        break;
      case ecStored: PrintCentred(game, TextTop, hinttext::Stored, AdviceColour); break;
    }
    return;
  }
  if (game.System.GameState != gsPlay && game.System.GameState != gsMenu) return;
  if (game.Map.EmptyStage)
    PrintCentred(game, TextTop, hinttext::EmptyStage, AdviceColour);
  else if (PositionLost(game))
    PrintCentred(game, TextTop, hinttext::Lost, WarningColour);
  else if (hint.NoHint)
    PrintCentred(game, TextTop, hinttext::NoHint, AdviceColour);
  else if (hint.Shown && hint.Answer)
    PrintCentred(game, TextTop, hinttext::PushesLeft(hint.Answer->Pushes), AdviceColour);
  else if (hint.Wanted)
    PrintCentred(game, TextTop, hinttext::Searching(hint.Searched), AdviceColour);
}

void OpenStoreQuestion(TGame& game) {
  game.System.GameState = gsMenu;
  game.System.Menu = std::make_unique<THangulMenu>(game.ScreenWidth, game.ScreenHeight);
  game.System.Menu->AddItem(0, Wansung(hinttext::StoreNo));
  game.System.Menu->AddItem(0, Wansung(hinttext::StoreYes));
}

void OpenLeaveQuestion(TGame& game) {
  game.System.GameState = gsMenu;
  game.System.Menu = std::make_unique<THangulMenu>(game.ScreenWidth, game.ScreenHeight);
  game.System.Menu->AddItem(0, Wansung(leavetext::StoreAndLeave));  // the first, highlighted: the default
  game.System.Menu->AddItem(0, Wansung(leavetext::Leave));
  game.System.Menu->AddItem(0, Wansung(leavetext::Stay));
}
