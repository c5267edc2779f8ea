// The board view's geometry: the cells the view visits and their foot points.
#include "game/core/ViewFrame.h"

bool FootPointInView(const TViewFrame& view, int col, int row, TPoint& foot) {
  bool visited = false;
  VisitView(view, {}, [&](int c, int r, int x, int y) {
    if (c != col || r != row) return;
    visited = true;
    foot = {x, y};
  });
  return visited;
}
