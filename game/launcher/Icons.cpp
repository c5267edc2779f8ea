// Tool-bar images and the window icon, painted with a few shapes each.
#include "game/launcher/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace {

QColor Tint(QColor colour, bool hot) { return hot ? colour.lighter(130) : colour; }

void DrawStart(QPainter& p, bool hot) {
  p.setBrush(Tint(QColor(40, 150, 60), hot));
  p.setPen(QPen(QColor(20, 80, 30), 1));
  p.drawPolygon(QPolygonF({QPointF(4, 2), QPointF(14, 8), QPointF(4, 14)}));
}

void DrawEdit(QPainter& p, bool hot) {
  p.setPen(QPen(QColor(60, 60, 60), 1));
  p.setBrush(Tint(QColor(230, 180, 40), hot));
  p.drawPolygon(QPolygonF({QPointF(11, 1), QPointF(15, 5), QPointF(6, 14), QPointF(2, 10)}));
  p.setBrush(QColor(240, 210, 170));
  p.drawPolygon(QPolygonF({QPointF(2, 10), QPointF(6, 14), QPointF(1, 15)}));
}

void DrawHelp(QPainter& p, bool hot) {
  p.setPen(QPen(QColor(20, 50, 120), 1));
  p.setBrush(Tint(QColor(50, 100, 200), hot));
  p.drawEllipse(QRectF(1, 1, 14, 14));
  QFont font = p.font();
  font.setPixelSize(12);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRectF(1, 1, 14, 14), Qt::AlignCenter, QStringLiteral("?"));
}

void DrawExit(QPainter& p, bool hot) {
  p.setPen(QPen(QColor(90, 50, 20), 1));
  p.setBrush(Tint(QColor(160, 100, 50), hot));
  p.drawRect(QRectF(2, 1, 8, 14));
  p.setPen(QPen(Tint(QColor(200, 40, 40), hot), 2));
  p.drawLine(QPointF(9, 8), QPointF(15, 8));
  p.drawLine(QPointF(12, 5), QPointF(15, 8));
  p.drawLine(QPointF(12, 11), QPointF(15, 8));
}

void DrawDivider(QPainter& p, bool) {
  p.setPen(QColor(160, 160, 160));
  p.drawLine(7, 1, 7, 14);
  p.setPen(Qt::white);
  p.drawLine(8, 1, 8, 14);
}

QPixmap Picture(int n, bool hot) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  switch (n) {
    case 0: DrawStart(p, hot); break;
    case 1: DrawEdit(p, hot); break;
    case 2: DrawHelp(p, hot); break;
    case 3: DrawExit(p, hot); break;
    default: DrawDivider(p, hot); break;
  }
  return pixmap;
}

}  // namespace

QIcon ToolBarIcon(int n) {
  QIcon icon;
  icon.addPixmap(Picture(n, false), QIcon::Normal);
  icon.addPixmap(Picture(n, true), QIcon::Active);
  return icon;
}

QIcon LauncherIcon() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(30, 70, 30), 1));
  p.setBrush(QColor(80, 170, 70));
  p.drawPolygon(QPolygonF({QPointF(16, 16), QPointF(31, 23), QPointF(16, 30), QPointF(1, 23)}));
  p.setPen(QPen(QColor(50, 50, 55), 1));
  p.setBrush(QColor(170, 170, 175));
  p.drawPolygon(QPolygonF({QPointF(16, 3), QPointF(27, 8), QPointF(16, 13), QPointF(5, 8)}));
  p.setBrush(QColor(120, 120, 128));
  p.drawPolygon(QPolygonF({QPointF(5, 8), QPointF(16, 13), QPointF(16, 25), QPointF(5, 20)}));
  p.setBrush(QColor(95, 95, 102));
  p.drawPolygon(QPolygonF({QPointF(16, 13), QPointF(27, 8), QPointF(27, 20), QPointF(16, 25)}));
  return QIcon(pixmap);
}
