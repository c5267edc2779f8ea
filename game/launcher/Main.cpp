// Program entry. Until the game window exists, this plays a short headless demo
// of the puzzle core and prints the board as text.
#include <cstdio>
#include <string>

#include "game/core/HeadlessSession.h"
#include "game/core/Keys.h"

namespace {
char CellGlyph(const TMap& map, int col, int row) {
  int object = map.GetCell(ObjectLayer, col, row);
  if (object == 1) return '@';
  if (object != 0) return 'o';
  if (map.GetCell(HeightLayer, col, row) > 0) return '#';
  return " ,=.~_xPT"[map.GetCell(FloorLayer, col, row) % 9];
}

void PrintBoard(const TMap& map) {
  for (int row = 0; row < BoardSize; ++row) {
    std::string line;
    for (int col = 0; col < BoardSize; ++col) line += CellGlyph(map, col, row);
    std::printf("  %s\n", line.c_str());
  }
}
}  // namespace

int main() {
  THeadlessSession session;
  session.Start();
  std::printf("Tobrelle (headless demo): level %u, stage %d\n", session.Map().Level,
              session.Map().NextStage - 1);
  PrintBoard(session.Map());
  const int walk[] = {vk::Up, vk::Right, vk::Down, vk::Left};
  for (int key : walk) {
    session.Host().Hold(key);
    session.RunFrames(12);
    session.Host().Release(key);
  }
  session.RunFrames(10);
  TPerson* figure = session.Figure();
  std::printf("After a short walk the figure stands on (%d, %d):\n", figure->Col, figure->Row);
  PrintBoard(session.Map());
  return 0;
}
